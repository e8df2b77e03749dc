// A small highlighter for the read-only code excerpts: enough to colour JSON, a registry export,
// C++ and SQL, not a parser.

export type TokenKind = 'comment' | 'key' | 'string' | 'number' | 'keyword' | 'word' | 'plain';

export interface Token {
  kind: TokenKind;
  text: string;
}

const keywords = new Set([
  'CREATE',
  'TABLE',
  'INDEX',
  'ON',
  'INTEGER',
  'TEXT',
  'REAL',
  'PRIMARY',
  'KEY',
  'NOT',
  'DEFAULT',
  'CHECK',
  'IN',
  'public',
  'static',
  'void',
  'using',
  'if',
  'else',
  'return',
  'class',
  'string',
  'true',
  'false',
  'null',
]);

/** Where a line comment starts: `//` in any excerpt, `;` only in a registry export, `--` only in SQL. */
function commentAt(line: string, i: number, language: string): boolean {
  if (line.startsWith('//', i)) return true;
  if (language === 'reg') return line[i] === ';';
  if (language === 'sql') return line.startsWith('--', i);
  return false;
}

const isWordStart = (c: string) => /[A-Za-z_]/.test(c);
const isWordChar = (c: string) => /[A-Za-z0-9_]/.test(c);
const isDigit = (c: string) => c >= '0' && c <= '9';

export function tokenizeLine(line: string, language: string): Token[] {
  const out: Token[] = [];
  const push = (kind: TokenKind, text: string) => {
    const last = out[out.length - 1];
    if (kind === 'plain' && last?.kind === 'plain') last.text += text;
    else out.push({ kind, text });
  };
  const keyAware = language === 'json' || language === 'reg';
  let i = 0;
  while (i < line.length) {
    const c = line[i];
    if (commentAt(line, i, language)) {
      push('comment', line.slice(i));
      break;
    }
    if (c === '"') {
      let j = i + 1;
      while (j < line.length && line[j] !== '"') j += line[j] === '\\' ? 2 : 1;
      j = Math.min(j + 1, line.length);
      const text = line.slice(i, j);
      const next = line.slice(j).trimStart()[0];
      push(keyAware && next === ':' ? 'key' : 'string', text);
      i = j;
      continue;
    }
    if (isDigit(c)) {
      let j = i + 1;
      while (j < line.length && (isDigit(line[j]) || (line[j] === '.' && isDigit(line[j + 1] ?? '')))) j++;
      push('number', line.slice(i, j));
      i = j;
      continue;
    }
    if (isWordStart(c)) {
      let j = i + 1;
      while (j < line.length && isWordChar(line[j])) j++;
      const word = line.slice(i, j);
      push(keywords.has(word) ? 'keyword' : 'word', word);
      i = j;
      continue;
    }
    push('plain', c);
    i++;
  }
  return out;
}

/** Drops one leading line break, then splits into lines. */
export function codeLines(text: string): string[] {
  const body = text.startsWith('\r\n') ? text.slice(2) : text.startsWith('\n') ? text.slice(1) : text;
  return body.split(/\r?\n/);
}
