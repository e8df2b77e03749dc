import { describe, expect, it } from 'vitest';
import { exeBytes, formatWeight } from './downloadWeight';

describe('the weight of the download', () => {
  it.each([
    [2_102_784, '2,0 Mo'],
    [9_332_736, '8,9 Mo'],
    [1_000_000, '1,0 Mo'],
  ])('%i bytes read %s (megabytes of 1024 × 1024, French comma)', (bytes, text) => {
    expect(formatWeight(bytes)).toBe(text);
  });

  it('is read from the figure the build wrote into the document, and is none without a sound one', () => {
    const doc = (content?: string) => {
      const d = document.implementation.createHTMLDocument();
      if (content !== undefined) d.head.innerHTML = `<meta name="hoopsweep-exe-bytes" content="${content}">`;
      return d;
    };
    expect([doc('2102784'), doc(), doc(''), doc('12 Mo'), doc('-5')].map((d) => exeBytes(d))).toEqual([
      2102784,
      null,
      null,
      null,
      null,
    ]);
  });
});
