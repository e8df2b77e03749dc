import { Fr } from '../../theme/typography';

/** Opaque court with nothing to play: invites the visitor to load demo files. */
export function EmptyCourtPanel({ onLoad }: { onLoad: () => void }) {
  return (
    <div className="absolute inset-0 z-10 flex flex-col items-center justify-center gap-4 bg-arena-950/70 p-6 text-center backdrop-blur-[2px]">
      <h3 className="display text-[38px] leading-none text-chalk">Bureau vide</h3>
      <p className="max-w-[24rem] text-[14px] text-chalk-dim">
        <Fr>
          Faites un clic droit sur un fichier dans l'explorateur ci-dessous et choisissez
          <span className="text-dunk-400"> « Dunk it »</span> pour l'envoyer au terrain.
        </Fr>
      </p>
      <button
        type="button"
        onClick={onLoad}
        className="display rounded-lg bg-dunk-500 px-5 py-3 text-[21px] tracking-[0.025em] text-white hover:bg-dunk-400 active:scale-[0.98]"
      >
        Charger 5 fichiers
      </button>
    </div>
  );
}
