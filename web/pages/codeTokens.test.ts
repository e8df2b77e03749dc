import { expect, it } from 'vitest';
import { codeLines, tokenizeLine } from './codeTokens';

const kinds = (line: string, lang: string) =>
  tokenizeLine(line, lang)
    .filter((t) => t.text.trim())
    .map((t) => `${t.kind}:${t.kind === 'plain' ? t.text.trim() : t.text}`);

it.each([
  ['json key and value', '  "sound": true,', 'json', ['key:"sound"', 'plain::', 'keyword:true', 'plain:,']],
  ['a string before a colon is only a key in json or reg', '"a": 1', 'cpp', ['string:"a"', 'plain::', 'number:1']],
  [
    'escaped quotes stay inside the string',
    '@="\\"C:\\\\x.exe\\" \\"%1\\""',
    'reg',
    ['plain:@=', 'string:"\\"C:\\\\x.exe\\" \\"%1\\""'],
  ],
  ['registry comment', '; verbe ajouté', 'reg', ['comment:; verbe ajouté']],
  [
    'sql keywords and a trailing comment',
    'id INTEGER PRIMARY KEY, -- clé',
    'sql',
    ['word:id', 'keyword:INTEGER', 'keyword:PRIMARY', 'keyword:KEY', 'plain:,', 'comment:-- clé'],
  ],
  [
    'cpp line comment after code; its semicolons are code',
    'return x; // fin',
    'cpp',
    ['keyword:return', 'word:x', 'plain:;', 'comment:// fin'],
  ],
  ['a semicolon or two dashes end nothing outside reg and sql', 'a--; b', 'json', ['word:a', 'plain:--;', 'word:b']],
  ['numbers with a decimal part', 'v = 3.25', 'cpp', ['word:v', 'plain:=', 'number:3.25']],
  ['an unterminated string runs to the end', '"abc', 'json', ['string:"abc']],
])('%s', (_, line, lang, expected) => {
  expect(kinds(line, lang)).toEqual(expected);
});

it('keeps whitespace so the line reads back unchanged', () => {
  const line = '  auto path = args.string_at("path");  ';
  expect(
    tokenizeLine(line, 'cpp')
      .map((t) => t.text)
      .join(''),
  ).toBe(line);
});

it('drops one leading line break and keeps empty lines', () => {
  expect(codeLines('\n\na\n\nb')).toEqual(['', 'a', '', 'b']);
});
