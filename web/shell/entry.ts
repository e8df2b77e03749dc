// Decides once, at start, which of the three roots the document shows.
import { isInsideHost } from './bridge';

export type RootKind = 'overlay' | 'demo' | 'landing';

export function chooseRoot(search: string, insideHost: boolean): RootKind {
  if (insideHost) return 'overlay';
  return search.includes('workflow=demo') ? 'demo' : 'landing';
}

export function currentRoot(): RootKind {
  return chooseRoot(window.location.search, isInsideHost());
}
