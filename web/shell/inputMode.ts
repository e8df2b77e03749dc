// Which input the person last used: `data-input` on the document is "keys" after a key press and
// "pointer" after a press of the pointer. The court is focused as the overlay comes up; its ring
// shows once the keyboard is used, so a pointer player never sees it.
// Escape leaves the court: a ring drawn as the overlay goes would be its last frame on screen.
const NOT_PLAYING = new Set(['Shift', 'Control', 'Alt', 'Meta', 'Escape']);

export function followInputMode(): void {
  const set = (mode: 'keys' | 'pointer') => {
    if (document.documentElement.dataset.input !== mode) document.documentElement.dataset.input = mode;
  };
  window.addEventListener('keydown', (e) => NOT_PLAYING.has(e.key) || set('keys'), true);
  window.addEventListener('pointerdown', () => set('pointer'), true);
}
