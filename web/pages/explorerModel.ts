// The mock Explorer's rows and its selection and menu rules, kept free of React so they can be tested alone.

export interface ExplorerRow {
  id: string;
  name: string;
  ext: string;
  sizeKb: number;
  modified: string;
}

const rows: Array<[string, string, number, string]> = [
  ['rapport_final_v12_DEFINITIF', 'docx', 842, '03/11/2024 18:42'],
  ['Copie de Copie de budget_2024', 'xlsx', 316, '28/10/2024 09:15'],
  ['photo_VACANCES_plage_raw_04217', 'jpg', 8421, '14/08/2024 12:03'],
  ['Screen Recording 2024-11-03', 'mp4', 486320, '03/11/2024 21:07'],
  ['node_modules_backup', 'zip', 251904, '17/09/2024 02:31'],
  ['Présentation_client_FINALE_v3', 'pptx', 15320, '30/10/2024 17:58'],
  ['scan_contrat_signé', 'pdf', 2214, '22/10/2024 11:24'],
  ['CV_moi_2019_ne_pas_jeter', 'docx', 96, '05/01/2019 20:11'],
  ['mix_master_take17_final_final', 'mp3', 9840, '19/10/2024 23:47'],
  ['PSD_logo_vectorisé_non_écrasé', 'psd', 128400, '02/06/2023 15:36'],
  ['thumbnail_cache_9f2b', 'tmp', 12, '04/11/2024 07:02'],
  ['Windows_11_ISO_fr-fr', 'iso', 5421000, '11/07/2024 10:44'],
  ['installeur_obsolete_2011', 'exe', 41200, '03/02/2011 16:20'],
  ['MOT_DE_PASSE_copie_locale', 'docx', 3, '29/10/2024 22:36'],
];

export const explorerFiles: readonly ExplorerRow[] = rows.map(([name, ext, sizeKb, modified]) => ({
  id: name,
  name,
  ext,
  sizeKb,
  modified,
}));

export interface Selection {
  selected: ReadonlySet<string>;
  anchor: number;
}

export interface ClickKeys {
  ctrl: boolean;
  shift: boolean;
}

/** A left click on the row at `index`, with the usual file-manager modifiers. */
export function clickRow(sel: Selection, index: number, keys: ClickKeys, ids: readonly string[]): Selection {
  const id = ids[index];
  let selected: Set<string>;
  if (keys.ctrl) {
    selected = new Set(sel.selected);
    if (selected.has(id)) selected.delete(id);
    else selected.add(id);
  } else if (keys.shift) {
    selected = new Set(sel.selected);
    const [from, to] = sel.anchor <= index ? [sel.anchor, index] : [index, sel.anchor];
    for (let i = Math.max(0, from); i <= to && i < ids.length; i++) selected.add(ids[i]);
  } else {
    selected = new Set([id]);
  }
  return { selected, anchor: index };
}

/** A right click: which rows the menu acts on (list order) and the selection that follows. */
export function contextRows(sel: Selection, index: number, ids: readonly string[]): Selection & { rows: string[] } {
  const id = ids[index];
  if (sel.selected.has(id) && sel.selected.size > 1) {
    return { ...sel, rows: ids.filter((r) => sel.selected.has(r)) };
  }
  return { selected: new Set([id]), anchor: index, rows: [id] };
}

export const MENU_WIDTH = 250;

/** Keeps the menu inside the mock's box; a one-row menu is taller (it lists more entries' room). */
export function placeMenu(
  pointer: { x: number; y: number },
  box: { width: number; height: number },
  rowCount: number,
): { x: number; y: number } {
  const h = rowCount > 1 ? 300 : 380;
  const x = Math.min(pointer.x, box.width - MENU_WIDTH - 8);
  const y = Math.min(pointer.y, box.height - h - 8);
  return { x: Math.max(6, x), y: Math.max(6, y) };
}

export function selectionStatus(count: number): string {
  return count > 0 ? `${count} sélectionné${count > 1 ? 's' : ''}` : '';
}
