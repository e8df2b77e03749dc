// The weight the product page gives for the download: the real size of the Windows executable,
// which the page's build writes into the document (see vite.config.ts). A page built before any
// Windows build states no figure rather than a made-up one.

export const EXE_BYTES_META = 'hoopsweep-exe-bytes';

export function exeBytes(doc: Document = document): number | null {
  const content = doc.querySelector(`meta[name="${EXE_BYTES_META}"]`)?.getAttribute('content');
  const bytes = Number(content);
  return content && Number.isSafeInteger(bytes) && bytes > 0 ? bytes : null;
}

/** Megabytes of 1024 × 1024 bytes, one decimal, French comma: 9 332 736 bytes read "8,9 Mo". */
export function formatWeight(bytes: number): string {
  return `${(bytes / (1024 * 1024)).toFixed(1).replace('.', ',')} Mo`;
}

export function downloadWeight(doc?: Document): string | null {
  const bytes = exeBytes(doc);
  return bytes === null ? null : formatWeight(bytes);
}
