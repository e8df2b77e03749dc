// The page and the host must name the same commands, arguments and events: the host's lists are
// read from its header as text and compared with the page's, both ways.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { COMMAND_ARGUMENTS, COMMAND_NAMES, EVENT_NAMES, HostEvents } from './hostApi';

const header = readFileSync(join(import.meta.dirname, '../../host/src/page_api.h'), 'utf8');

/** A string literal's text, or the value of the named constant. */
function valueOf(entry: string): string {
  const literal = /^"([^"]*)"$/.exec(entry);
  if (literal) return literal[1];
  const constant = new RegExp(`\\b${entry}\\s*=\\s*"([^"]*)"`).exec(header);
  if (!constant) throw new Error(`${entry} has no value in page_api.h`);
  return constant[1];
}

/** The entries of `std::array<…> name = { … };`, each a string literal or a named constant. */
function hostList(name: string): string[] {
  const body = new RegExp(`\\b${name}\\s*=\\s*\\{([^}]*)\\}`).exec(header)?.[1];
  if (body === undefined) throw new Error(`${name} not found in page_api.h`);
  return body
    .split(',')
    .map((entry) => entry.trim())
    .filter((entry) => entry !== '')
    .map(valueOf);
}

/** `kArguments`: each command's name with the members of its arguments, `{kName, {"a", "b"}}` a line. */
function hostArguments(): Record<string, string[]> {
  const body = /\bkArguments\s*=\s*\{\{([\s\S]*?)\}\};/.exec(header)?.[1];
  if (body === undefined) throw new Error('kArguments not found in page_api.h');
  const entries = [...body.matchAll(/\{\s*(\w+)\s*,\s*\{([^}]*)\}\s*\}/g)].map(([, command, members]) => [
    valueOf(command),
    [...members.matchAll(/"([^"]*)"/g)].map(([, member]) => member),
  ]);
  return Object.fromEntries(entries) as Record<string, string[]>;
}

describe('the page and the host speak the same names', () => {
  it.each([
    ['kCommands', COMMAND_NAMES as readonly string[]],
    ['kEvents', EVENT_NAMES as readonly string[]],
  ])('%s', (name, page) => {
    const host = hostList(name);
    expect(host.length).toBeGreaterThan(0);
    expect(new Set(host).size).toBe(host.length);
    expect(
      host.filter((n) => !page.includes(n)),
      'known to the host only',
    ).toEqual([]);
    expect(
      page.filter((n) => !host.includes(n)),
      'known to the page only',
    ).toEqual([]);
  });

  it('each command takes the same argument names', () => {
    const host = hostArguments();
    const sorted = (lists: Record<string, string[]>) =>
      Object.fromEntries(Object.entries(lists).map(([command, members]) => [command, [...members].sort()]));
    expect(Object.keys(host)).toEqual(hostList('kCommands'));
    expect(sorted(host)).toEqual(sorted(COMMAND_ARGUMENTS));
  });

  it('the event constants the components use are in the list', () => {
    expect([...EVENT_NAMES].sort()).toEqual(Object.values(HostEvents).sort());
  });
});
