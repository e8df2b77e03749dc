import { describe, expect, it } from 'vitest';
import { itemName } from './wording';

describe('itemName', () => {
  // As the host describes each: a folder's extension is "dir", a file without one has none.
  it.each([
    [{ name: 'rapport', ext: 'pdf' }, '/d/rapport.pdf', 'rapport.pdf'],
    [{ name: 'Photos', ext: 'dir' }, '/d/Photos', 'Photos'],
    [{ name: 'Photos', ext: 'dir' }, undefined, 'Photos'],
    [{ name: 'archive.v2', ext: 'dir' }, '/d/archive.v2', 'archive.v2'],
    [{ name: 'liste', ext: 'dir' }, '/d/liste.dir', 'liste.dir'],
    [{ name: 'liste', ext: 'dir' }, 'C:\\d\\liste.dir', 'liste.dir'],
    [{ name: 'README', ext: '' }, '/d/README', 'README'],
    [{ name: '.bashrc', ext: '' }, '/home/u/.bashrc', '.bashrc'],
  ])('%o at %s reads %s', (file, path, name) => {
    expect(itemName(file, path)).toBe(name);
  });
});
