import { describe, expect, it } from 'vitest';
import { coalesced } from './coalesce';

function deferred() {
  let resolve!: () => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<void>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const settle = () => new Promise((r) => setTimeout(r, 0));

describe('coalesced', () => {
  it('runs once per burst, plus once after the run that was under way, even when a run fails', async () => {
    const runs: ReturnType<typeof deferred>[] = [];
    const request = coalesced(() => {
      const d = deferred();
      runs.push(d);
      return d.promise;
    });
    request();
    request();
    request();
    expect(runs).toHaveLength(1);
    runs[0].reject(new Error('gone'));
    await settle();
    expect(runs).toHaveLength(2);
    runs[1].resolve();
    await settle();
    expect(runs).toHaveLength(2);
    request();
    expect(runs).toHaveLength(3);
  });
});
