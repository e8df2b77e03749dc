// The product page's "Sous le capot" excerpts say what the program really writes and runs:
// each one is checked against the program's own sources, so that it cannot drift from them.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { emptyStats, STATS_KEY } from '../session/sessionModel';
import { codeLines } from './codeTokens';
import { codeExcerpts, sampleExePath } from './landingContent';

const repo = join(import.meta.dirname, '..', '..');
const source = (path: string) => readFileSync(join(repo, path), 'utf8');
const excerpt = (tab: string) => codeExcerpts.find((e) => e.tab === tab)!;
/** A C++ wide or narrow string literal's text, looked up by the constant's name. */
const cppConstant = (text: string, name: string) => {
  const literal = text.match(new RegExp(`${name}\\[?\\]? = L?"((?:[^"\\\\]|\\\\.)*)"`))?.[1];
  expect(literal, name).toBeDefined();
  return literal!.replace(/\\(.)/g, '$1');
};

describe('what the product page shows of the program', () => {
  it('the code excerpt is a passage of the source file it names, as it stands', () => {
    const code = excerpt('recycle_bin.cpp');
    const lines = codeLines(code.text);
    const file = source(code.places[0].path).split('\n');
    // Found where its first line is, at whatever indentation the file has it.
    const at = file.findIndex((l) => l.trim() === lines[0].trim());
    expect(at, 'first line').toBeGreaterThanOrEqual(0);
    const indent = file[at].length - file[at].trimStart().length;
    expect(file.slice(at, at + lines.length).map((l) => l.slice(indent))).toEqual(lines);
  });

  it("the registry export holds the program's verb keys, text and command, as reg export writes them", () => {
    const shell = source('host/src/platform/win32/shell.h');
    const verbText = cppConstant(source('host/src/platform/gtk/desktop_files.h'), 'kVerbText');
    const reg = (s: string) => s.replace(/[\\"]/g, (c) => `\\${c}`);
    const lines = codeLines(excerpt('Registre').text);
    expect(lines[0]).toBe('Windows Registry Editor Version 5.00');
    for (const key of [cppConstant(shell, 'kFileVerbKey'), cppConstant(shell, 'kFolderVerbKey')]) {
      const at = lines.indexOf(`[HKEY_CURRENT_USER\\${key}]`);
      expect(at, key).toBeGreaterThan(0);
      expect(lines.slice(at, at + 6)).toEqual([
        `[HKEY_CURRENT_USER\\${key}]`,
        `@="${verbText}"`,
        `"Icon"="${reg(sampleExePath)}"`,
        '',
        `[HKEY_CURRENT_USER\\${key}\\command]`,
        `@="${reg(`"${sampleExePath}" "%1"`)}"`,
      ]);
    }
    // The command is the one the program registers: the quoted program, then the quoted item.
    expect(source('host/src/platform/win32/shell_integration.cpp')).toContain('L"\\"" + path + L"\\" \\"%1\\""');
  });

  it('the settings file has the two members the program writes, at its real place', () => {
    const settings = excerpt('settings.json');
    const writer = source('host/src/settings.cpp');
    expect(Object.keys(JSON.parse(settings.text))).toEqual(['is_installed', 'is_onboarded']);
    for (const member of ['is_installed', 'is_onboarded']) expect(writer).toContain(`\\"${member}\\":`);
    expect(writer).toContain('base / "Hoopsweep"');
    expect(writer).toContain('"settings.json"');
    for (const place of settings.places) expect(place.path).toMatch(/[\\/]Hoopsweep[\\/]settings\.json$/);
  });

  it("the statistics are the page's own record, under its key", () => {
    const stats = excerpt('Statistiques');
    expect(Object.keys(JSON.parse(stats.text))).toEqual(Object.keys(emptyStats()));
    expect(stats.places[0].path).toContain(STATS_KEY);
  });
});
