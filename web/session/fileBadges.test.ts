import { describe, expect, it } from 'vitest';
import { fileBadge, fileBadges, formatSize } from './fileBadges';
import { demoFileRows } from './demoFiles';

describe('formatSize', () => {
  it.each([
    [0, '0 Ko'],
    [1023, '1023 Ko'],
    [1024, '1.0 Mo'],
    [1075, '1.0 Mo'],
    [1126.4, '1.1 Mo'],
    [1280, '1.3 Mo'], // 1.25 exactly: half up
    [1536, '1.5 Mo'],
    [1048575, '1024.0 Mo'],
    [1048576, '1.0 Go'],
    [5421000, '5.2 Go'],
  ])('%d KB -> %s', (kb, text) => {
    expect(formatSize(kb)).toBe(text);
  });

  it('writes every demo row as listed', () => {
    const shown = demoFileRows.map((r) => formatSize(r.sizeKb));
    expect(shown).toEqual([
      '842 Ko',
      '316 Ko',
      '8.2 Mo',
      '474.9 Mo',
      '246.0 Mo',
      '15.0 Mo',
      '2.2 Mo',
      '96 Ko',
      '9.6 Mo',
      '125.4 Mo',
      '4 Ko',
      '17.8 Mo',
      '5.2 Go',
      '40.2 Mo',
      '12 Ko',
      '27 Ko',
      '3 Ko',
      '1.4 Mo',
      '896.9 Mo',
      '334.1 Mo',
      '188 Ko',
      '7.1 Mo',
      '1.1 Go',
      '61 Ko',
    ]);
  });
});

describe('fileBadge', () => {
  it.each([
    ['docx', 'DOC'],
    ['DOCX', 'DOC'],
    ['json', '{}'],
    ['doc', 'FIL'],
    ['jpeg', 'FIL'],
    ['dir', 'FIL'],
    ['🏀', 'FIL'],
    ['', 'FIL'],
    [undefined, 'FIL'],
    ['constructor', 'FIL'],
  ])('%s -> %s', (ext, label) => {
    expect(fileBadge(ext).label).toBe(label);
  });

  it('has a badge of its own for every demo extension', () => {
    expect(Object.keys(fileBadges)).toHaveLength(16);
    for (const row of demoFileRows) expect(fileBadges[row.ext]).toBeDefined();
  });
});
