import { codeLines, tokenizeLine, type TokenKind } from './codeTokens';

const tokenClass: Record<TokenKind, string> = {
  comment: 'text-arena-500 italic',
  key: 'text-ice',
  string: 'text-gold/90',
  number: 'text-swish',
  keyword: 'text-dunk-300 font-semibold',
  word: 'text-chalk/75',
  plain: 'text-chalk/75',
};

export function CodeViewer({ text, language }: { text: string; language: string }) {
  const lines = codeLines(text);
  return (
    <pre className="overflow-x-auto font-mono text-[12px] leading-[1.7]">
      <code>
        {lines.map((line, i) => (
          // A line longer than the viewer wraps under its own number instead of hiding past the edge.
          <div key={i} className="flex gap-4">
            <span className="w-5 shrink-0 text-right text-arena-600 select-none">{i + 1}</span>
            <span className="min-h-[1.7em] min-w-0 whitespace-pre-wrap wrap-anywhere">
              {tokenizeLine(line, language).map((t, j) => (
                <span key={j} className={tokenClass[t.kind]}>
                  {t.text}
                </span>
              ))}
            </span>
          </div>
        ))}
      </code>
    </pre>
  );
}
