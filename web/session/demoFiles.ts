// Believable made-up files for the browser version of the court.
import type { FileItem } from './types';

let idCounter = 0;

/** "f" + time in base 36 + a page-wide counter, so ids made in one millisecond still differ. */
export function nextFileId(): string {
  return `f${Date.now().toString(36)}${(idCounter++).toString(36)}`;
}

export function makeFileItem(name: string, ext: string, sizeKb: number): FileItem {
  return { id: nextFileId(), name, ext, sizeKb };
}

export interface DemoFileRow {
  name: string;
  ext: string;
  sizeKb: number;
}

export const demoFileRows: readonly DemoFileRow[] = [
  { name: 'rapport_final_v12_DEFINITIF', ext: 'docx', sizeKb: 842 },
  { name: 'Copie de Copie de budget_2024', ext: 'xlsx', sizeKb: 316 },
  { name: 'photo_VACANCES_plage_raw_04217', ext: 'jpg', sizeKb: 8421 },
  { name: 'Screen Recording 2024-11-03', ext: 'mp4', sizeKb: 486320 },
  { name: 'node_modules_backup', ext: 'zip', sizeKb: 251904 },
  { name: 'Présentation_client_FINALE_v3', ext: 'pptx', sizeKb: 15320 },
  { name: 'scan_contrat_signé', ext: 'pdf', sizeKb: 2214 },
  { name: 'CV_moi_2019_ne_pas_jeter', ext: 'docx', sizeKb: 96 },
  { name: 'mix_master_take17_final_final', ext: 'mp3', sizeKb: 9840 },
  { name: 'PSD_logo_vectorisé_non_écrasé', ext: 'psd', sizeKb: 128400 },
  { name: 'todo_list_provisoire', ext: 'json', sizeKb: 4 },
  { name: 'debug_output_console', ext: 'log', sizeKb: 18230 },
  { name: 'Windows_11_ISO_fr-fr', ext: 'iso', sizeKb: 5421000 },
  { name: 'installeur_obsolete_2011', ext: 'exe', sizeKb: 41200 },
  { name: 'thumbnail_cache_9f2b', ext: 'tmp', sizeKb: 12 },
  { name: 'utils', ext: 'ts', sizeKb: 27 },
  { name: 'MOT_DE_PASSE_copie_locale', ext: 'docx', sizeKb: 3 },
  { name: 'capture_ecran_2023-04-11_093412', ext: 'png', sizeKb: 1440 },
  { name: 'montage_anniversaire_export', ext: 'mp4', sizeKb: 918400 },
  { name: 'archive_projet_terminé_2019', ext: 'zip', sizeKb: 342100 },
  { name: 'facture_fournisseur_00217', ext: 'pdf', sizeKb: 188 },
  { name: 'playlist_soiree_à_trier', ext: 'mp3', sizeKb: 7310 },
  { name: 'sauvegarde_JEU_SLOT2', ext: 'iso', sizeKb: 1204000 },
  { name: 'notes_vrac_idées_en_vrac', ext: 'docx', sizeKb: 61 },
];

function shuffled<T>(items: readonly T[]): T[] {
  const out = items.slice();
  for (let i = out.length - 1; i > 0; i--) {
    const j = Math.floor(Math.random() * (i + 1));
    [out[i], out[j]] = [out[j], out[i]];
  }
  return out;
}

function isCopyOf(candidate: string, name: string): boolean {
  return candidate === name || candidate.startsWith(`${name} (`);
}

/** `count` demo files, preferring rows not already queued; repeats are named "name (n)". */
export function makeDemoFiles(count: number, taken: readonly string[] = []): FileItem[] {
  if (count <= 0) return [];
  let pool = demoFileRows.filter((row) => !taken.includes(row.name));
  if (pool.length < count) pool = demoFileRows.slice();
  pool = shuffled(pool);

  const made: FileItem[] = [];
  for (let i = 0; i < count; i++) {
    const row = pool[i % pool.length];
    const copies =
      taken.filter((n) => isCopyOf(n, row.name)).length + made.filter((f) => isCopyOf(f.name, row.name)).length;
    made.push(makeFileItem(copies > 0 ? `${row.name} (${copies + 1})` : row.name, row.ext, row.sizeKb));
  }
  return made;
}
