// What the pages take from the rest of the page: session, notices, badges and sound. The court and
// the audio engine are still being built elsewhere; until they land, the court's place holds a plain
// card and cues go through the session's sound seam, which stays silent until an engine is connected.
import { useDunk } from '../session/DunkProvider';
import { sessionSound, type SoundCue } from '../session/soundSeam';

export { DunkProvider, useDunk } from '../session/DunkProvider';
export { ToastStack } from '../session/ToastStack';
export { BrandMark } from '../session/BrandMark';
export { makeFileItem } from '../session/demoFiles';
export { fileBadge, formatSize } from '../session/fileBadges';
export type { FileItem } from '../session/types';

export const soundEngine = {
  play(cue: SoundCue) {
    sessionSound().play(cue);
  },
  unlock() {},
};

/** Where the playable court goes until it lands. */
export function DunkCourt(_props: { transparent?: boolean }) {
  const { queue } = useDunk();
  return (
    <section id="dunker" className="relative z-10 mx-auto w-full max-w-[1240px] px-4 pb-14 sm:px-6">
      <div className="flex h-[clamp(400px,58vh,600px)] items-center justify-center rounded-[20px] border border-arena-700/80 bg-arena-900 text-chalk-dim">
        Terrain — {queue.length} ballon{queue.length > 1 ? 's' : ''} en attente
      </div>
    </section>
  );
}
