// The session's handle on the page's one shared sound engine. The engine lives
// with the court's presentation; until it is connected, cues are silent.

export type SoundCue =
  | 'grab'
  | 'stretch'
  | 'release'
  | 'swish'
  | 'rim'
  | 'drop'
  | 'airball'
  | 'buzzer'
  | 'fire'
  | 'freeze'
  | 'crack'
  | 'shatter'
  | 'bin'
  | 'ui'
  | 'error';

/** What the session and its panels ask of the shared engine. */
export interface SessionSound {
  setEnabled(on: boolean): void;
  play(cue: SoundCue): void;
}

const silent: SessionSound = { setEnabled() {}, play() {} };
let engine: SessionSound = silent;

/** Points the session at the shared engine (called once at start-up). */
export function connectSound(shared: SessionSound): void {
  engine = shared;
}

export function sessionSound(): SessionSound {
  return engine;
}
