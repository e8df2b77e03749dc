// Which input the person last used: `data-input` on the document is "keys" after a key press and
// "pointer" after a press of the pointer. The court is focused as the overlay comes up; its ring
// shows once the keyboard is used, so a pointer player never sees it.
const MODIFIERS = new Set(['Shift', 'Control', 'Alt', 'Meta']);

export function followInputMode(): void {
  const set = (mode: 'keys' | 'pointer') => {
    if (document.documentElement.dataset.input !== mode) document.documentElement.dataset.input = mode;
  };
  window.addEventListener('keydown', (e) => MODIFIERS.has(e.key) || set('keys'), true);
  window.addEventListener('pointerdown', () => set('pointer'), true);
}
