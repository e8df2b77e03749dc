import { afterEach, describe, expect, it, vi } from 'vitest';
import { demoFileRows, makeDemoFiles, makeFileItem, nextFileId } from './demoFiles';

afterEach(() => vi.restoreAllMocks());

describe('nextFileId', () => {
  it('differs within one millisecond and carries the time in base 36', () => {
    vi.spyOn(Date, 'now').mockReturnValue(1_700_000_000_000);
    const a = nextFileId();
    const b = nextFileId();
    expect(a).not.toBe(b);
    expect(a.startsWith(`f${(1_700_000_000_000).toString(36)}`)).toBe(true);
    expect(makeFileItem('x', 'pdf', 3)).toMatchObject({ name: 'x', ext: 'pdf', sizeKb: 3 });
  });
});

describe('makeDemoFiles', () => {
  it.each([0, -3])('gives nothing for a count of %d', (n) => {
    expect(makeDemoFiles(n)).toEqual([]);
  });

  it('draws distinct rows with their plain names', () => {
    const files = makeDemoFiles(5);
    const names = files.map((f) => f.name);
    expect(new Set(names).size).toBe(5);
    for (const f of files) {
      expect(demoFileRows.some((r) => r.name === f.name && r.ext === f.ext && r.sizeKb === f.sizeKb)).toBe(true);
    }
    expect(new Set(files.map((f) => f.id)).size).toBe(5);
  });

  it('numbers the repeats when the count exceeds the list', () => {
    const names = makeDemoFiles(30).map((f) => f.name);
    expect(names.filter((n) => n === 'utils').length).toBe(1);
    // 30 draws over 24 rows: six rows come twice, the rest once.
    const seconds = names.filter((n) => n.endsWith(' (2)'));
    expect(seconds).toHaveLength(6);
    expect(names.some((n) => n.endsWith(' (3)'))).toBe(false);
    expect(
      makeDemoFiles(48)
        .filter((f) => f.name.startsWith('utils'))
        .map((f) => f.name)
        .sort(),
    ).toEqual(['utils', 'utils (2)']);
  });

  it('leaves taken names out while the pool is big enough, then names the copy', () => {
    for (let round = 0; round < 20; round++) {
      expect(makeDemoFiles(23, ['utils']).map((f) => f.name)).not.toContain('utils');
    }
    const all = makeDemoFiles(24, ['utils', 'utils (2)']).map((f) => f.name);
    expect(all).toContain('utils (3)');
  });
});
