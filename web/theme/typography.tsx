// French typography for the copy as it is drawn: the stored texts keep plain spaces and
// hyphens; the page draws them with the non-breaking characters French wants, so that a line
// never starts with « : », « ! » or a lone « » » and a short hyphenated word never splits.
import { Children, cloneElement, isValidElement, type ReactElement, type ReactNode } from 'react';

const NBSP = '\u00a0';
/** The narrow one, before ; ! ? */
const NNBSP = '\u202f';
/** Glues a hyphen to the letter after it (the faces have no non-breaking hyphen glyph). */
const WORD_JOINER = '\u2060';

export function frenchText(text: string): string {
  return (
    text
      // Inside « »: a non-breaking space.
      .replace(/« +/g, `«${NBSP}`)
      .replace(/ +»/g, `${NBSP}»`)
      // Before the two-part punctuation: a non-breaking space when the copy has a space there.
      .replace(/ +:/g, `${NBSP}:`)
      .replace(/ +([;!?])/g, `${NNBSP}$1`)
      // A hyphen between two letters holds its word together (ci-dessous, Installez-le).
      .replace(/(\p{L})-(?=\p{L})/gu, `$1-${WORD_JOINER}`)
  );
}

/** Typesets every text in a tree of elements; elements themselves are kept as they are. */
export function typeset(node: ReactNode): ReactNode {
  if (typeof node === 'string') return frenchText(node);
  if (Array.isArray(node)) return Children.map(node, typeset);
  if (isValidElement<{ children?: ReactNode }>(node) && node.props.children !== undefined) {
    return cloneElement(node as ReactElement<{ children?: ReactNode }>, undefined, typeset(node.props.children));
  }
  return node;
}

/** Wraps copy written in place: `<Fr>Faites un clic droit… « Dunk it ».</Fr>`. */
export function Fr({ children }: { children: ReactNode }) {
  return <>{typeset(children)}</>;
}

/**
 * Display lines are stacked at a tight line height; an accented capital (after the display
 * face's upper-casing) needs its own room above the line, or it runs into the one before.
 */
export function hasRaisedAccent(line: string): boolean {
  return /[ÀÂÄÁÉÈÊËÎÏÍÔÖÓÙÛÜÚŸàâäáéèêëîïíôöóùûüúÿ]/.test(line);
}

/** One line of a stacked display title, with room above it when it carries an accent. */
export function DisplayLine({ text, className = '' }: { text: string; className?: string }) {
  const room = hasRaisedAccent(text) ? 'accent-room ' : '';
  return <span className={`block ${room}${className}`}>{frenchText(text)}</span>;
}
