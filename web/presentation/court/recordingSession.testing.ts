// The real session for a page test, with the court's calls to it written down in order. Used
// from a test's mock of the session module:
//   vi.mock('…/session/DunkProvider', async (real) => recordingSession(await real(), (l) => log.push(l)));
import { useMemo } from 'react';
import type * as Session from '../../session/DunkProvider';
import type { DunkContextValue } from '../../session/DunkProvider';

export function recordingSession(real: typeof Session, note: (line: string) => void): typeof Session {
  return {
    ...real,
    useDunk(): DunkContextValue {
      const ctx = real.useDunk();
      return useMemo(
        () => ({
          ...ctx,
          registerShot: (file, r) => {
            note(`registerShot ${file.id} ${r.kind}`);
            ctx.registerShot(file, r);
          },
          skipActive: () => {
            note('skipActive');
            ctx.skipActive();
          },
          cancelSession: () => {
            note('cancelSession');
            ctx.cancelSession();
          },
          refill: (n?: number) => {
            note(`refill ${n}`);
            ctx.refill(n);
          },
          dismissSummary: () => {
            note('dismissSummary');
            ctx.dismissSummary();
          },
        }),
        [ctx],
      );
    },
  };
}
