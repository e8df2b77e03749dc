import { describe, expect, it } from 'vitest';
import { clickRow, contextRows, explorerFiles, placeMenu, selectionStatus, type Selection } from './explorerModel';

const ids = ['a', 'b', 'c', 'd', 'e'];
const sel = (selected: string[], anchor: number): Selection => ({ selected: new Set(selected), anchor });
const names = (s: Selection) => [...s.selected].sort();

describe('row clicks', () => {
  it.each([
    ['plain click selects the row alone', sel(['a', 'c'], 0), 3, {}, ['d'], 3],
    ['ctrl adds an unselected row', sel(['a'], 0), 2, { ctrl: true }, ['a', 'c'], 2],
    ['ctrl takes a selected row out', sel(['a', 'c'], 2), 0, { ctrl: true }, ['c'], 0],
    ['shift adds the range from the anchor, downwards', sel(['a'], 1), 3, { shift: true }, ['a', 'b', 'c', 'd'], 3],
    ['shift adds the range from the anchor, upwards', sel(['e'], 4), 2, { shift: true }, ['c', 'd', 'e'], 2],
    ['ctrl wins over shift', sel(['a'], 0), 3, { ctrl: true, shift: true }, ['a', 'd'], 3],
  ])('%s', (_, start, index, keys, expected, anchor) => {
    const next = clickRow(start, index, { ctrl: false, shift: false, ...keys }, ids);
    expect(names(next)).toEqual(expected);
    expect(next.anchor).toBe(anchor);
  });

  it('shift after a ctrl-click extends from the ctrl-clicked row', () => {
    let s = sel(['a'], 0);
    s = clickRow(s, 3, { ctrl: true, shift: false }, ids);
    s = clickRow(s, 4, { ctrl: false, shift: true }, ids);
    expect(names(s)).toEqual(['a', 'd', 'e']);
  });
});

describe('right clicks', () => {
  it('act on the whole selection, in list order, when the row is part of a multiple selection', () => {
    const r = contextRows(sel(['d', 'b'], 3), 3, ids);
    expect(r.rows).toEqual(['b', 'd']);
    expect(r.anchor).toBe(3);
    expect(names(r)).toEqual(['b', 'd']);
  });

  it.each([
    ['an unselected row drops the others', sel(['a', 'b'], 1), 4],
    ['the single selected row', sel(['c'], 2), 2],
  ])('on %s act on that row alone', (_, start, index) => {
    const r = contextRows(start, index, ids);
    expect(r.rows).toEqual([ids[index]]);
    expect(names(r)).toEqual([ids[index]]);
    expect(r.anchor).toBe(index);
  });
});

describe('menu placement', () => {
  const box = { width: 800, height: 560 };
  it.each([
    ['inside stays at the pointer', { x: 100, y: 80 }, 1, { x: 100, y: 80 }],
    ['near the right edge is pulled back', { x: 780, y: 80 }, 1, { x: 800 - 250 - 8, y: 80 }],
    ['near the bottom with one row keeps 380 px of room', { x: 100, y: 500 }, 1, { x: 100, y: 560 - 380 - 8 }],
    ['near the bottom with several rows keeps 300 px of room', { x: 100, y: 500 }, 3, { x: 100, y: 560 - 300 - 8 }],
    ['at the top-left stays 6 px from the edges', { x: 1, y: 2 }, 2, { x: 6, y: 6 }],
  ])('%s', (_, pointer, rows, expected) => {
    expect(placeMenu(pointer, box, rows)).toEqual(expected);
  });

  it('a box smaller than the menu still keeps it 6 px from the top-left', () => {
    expect(placeMenu({ x: 100, y: 100 }, { width: 200, height: 200 }, 1)).toEqual({ x: 6, y: 6 });
  });
});

it('has 14 rows with unique ids and counts selections in French', () => {
  expect(new Set(explorerFiles.map((f) => f.id)).size).toBe(14);
  expect([0, 1, 2].map(selectionStatus)).toEqual(['', '1 sélectionné', '2 sélectionnés']);
});
