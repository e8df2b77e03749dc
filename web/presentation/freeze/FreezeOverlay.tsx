import { useEffect, useRef, useState, type CSSProperties } from 'react';
import { soundEngine } from '../sound/SoundEngine';
import coldSticker from './cold-sticker.png';
import { crackPaths, freezeTimeline, frostFeathers, iceShards } from './iceArt';

export type FreezeStage = 'idle' | 'freeze' | 'crack' | 'shatter';
export type FreezeCue = 'freeze' | 'crack' | 'shatter';

export interface FreezeOverlayProps {
  /** 0: never triggered; every new value replays the sequence from the start */
  triggerId: number;
  onShatter: () => void;
  playCue?: (cue: FreezeCue) => void;
}

const playShared = (cue: FreezeCue) => soundEngine.play(cue);

/** Frost, cracks, then shards with "COLD" and the sticker; never blocks input. */
export function FreezeOverlay({ triggerId, onShatter, playCue = playShared }: FreezeOverlayProps) {
  const [stage, setStage] = useState<FreezeStage>('idle');
  // The shatter moment must reach the court's current burst, not the one of the trigger's render.
  const onShatterRef = useRef(onShatter);
  onShatterRef.current = onShatter;
  const playRef = useRef(playCue);
  playRef.current = playCue;

  useEffect(() => {
    if (!triggerId) return;
    // The sticker is a file of its own: fetched as the frost comes, ready when the ice breaks.
    preloadSticker();
    const play = (cue: FreezeCue) => playRef.current(cue);
    setStage('freeze');
    play('freeze');
    const timers = [
      setTimeout(() => {
        setStage('crack');
        play('crack');
      }, freezeTimeline.crack),
      setTimeout(() => {
        setStage('shatter');
        play('shatter');
        onShatterRef.current();
      }, freezeTimeline.shatter),
      setTimeout(() => setStage('idle'), freezeTimeline.end),
    ];
    return () => timers.forEach(clearTimeout);
  }, [triggerId]);

  if (stage === 'idle') return null;
  return <FreezeLayers key={triggerId} stage={stage} />;
}

let sticker: HTMLImageElement | undefined;
function preloadSticker() {
  if (sticker) return;
  sticker = new Image();
  sticker.src = coldSticker;
}

/** What one stage of the sequence shows; remounted per trigger so every animation starts over. */
export function FreezeLayers({ stage }: { stage: Exclude<FreezeStage, 'idle'> }) {
  return (
    <div
      data-stage={stage}
      aria-hidden="true"
      className="pointer-events-none absolute inset-0 overflow-hidden select-none"
      style={{ zIndex: 15 }}
    >
      {stage !== 'shatter' && <Frost />}
      {stage === 'crack' && <Cracks />}
      {stage === 'shatter' && <Shatter />}
    </div>
  );
}

const frame = { viewBox: '0 0 1000 560', preserveAspectRatio: 'none' } as const;

function Frost() {
  return (
    <div
      className="absolute inset-0"
      style={{
        animation: 'hs-frost-in .58s cubic-bezier(.16,1,.3,1) both',
        backdropFilter: 'blur(2.4px) saturate(1.25)',
        WebkitBackdropFilter: 'blur(2.4px) saturate(1.25)',
        background:
          'radial-gradient(circle at 50% 50%, rgba(165,232,255,.16) 0%, rgba(92,198,255,.32) 56%, rgba(28,118,186,.52) 100%)',
        boxShadow: 'inset 0 0 110px 36px rgba(152,229,255,.55), inset 0 0 28px 6px rgba(255,255,255,.45)',
      }}
    >
      <svg {...frame} className="absolute inset-0 h-full w-full" aria-hidden="true">
        <defs>
          <linearGradient id="hs-ice-sheen" x1="0" y1="0" x2="1" y2="1">
            <stop offset="0%" stopColor="#ffffff" stopOpacity={0.45} />
            <stop offset="48%" stopColor="#8fe2ff" stopOpacity={0.1} />
            <stop offset="100%" stopColor="#d9f7ff" stopOpacity={0.38} />
          </linearGradient>
        </defs>
        <rect width="1000" height="560" fill="url(#hs-ice-sheen)" />
        <g stroke="#e8fbff" strokeWidth={2.2} strokeLinecap="round" fill="none" opacity={0.72}>
          {frostFeathers.map((d) => (
            <path key={d} d={d} />
          ))}
        </g>
      </svg>
    </div>
  );
}

function Cracks() {
  const draw = (delay: number): CSSProperties => ({
    strokeDasharray: 620,
    animation: `hs-crack-draw 300ms ease-out ${delay}ms both`,
  });
  return (
    <svg {...frame} className="absolute inset-0 h-full w-full" aria-hidden="true" data-part="cracks">
      <g fill="none" strokeLinecap="round" strokeLinejoin="round">
        {crackPaths.map((c) => (
          <g key={c.d}>
            <path d={c.d} stroke="#5cd2ff" strokeOpacity={0.45} strokeWidth={c.width * 2.4} style={draw(c.delay)} />
            <path d={c.d} stroke="#ffffff" strokeWidth={c.width} style={draw(c.delay)} />
          </g>
        ))}
      </g>
      <circle
        className="hs-flash"
        cx="500"
        cy="280"
        r="34"
        fill="#e8fcff"
        opacity={0.7}
        style={{
          filter: 'blur(14px)',
          transformBox: 'fill-box',
          transformOrigin: 'center',
          animation: 'hs-ice-pulse .35s ease-in-out infinite',
        }}
      />
    </svg>
  );
}

function Shatter() {
  return (
    <>
      <div
        className="hs-flash absolute inset-0 bg-cyan-100/45"
        style={{ animation: 'hs-shard-fly .35s ease-out forwards' }}
      />
      <svg {...frame} className="absolute inset-0 h-full w-full" aria-hidden="true" data-part="shards">
        {iceShards.map((s) => (
          <polygon
            key={s.points}
            className="hs-shard"
            points={s.points}
            fill="rgba(182, 238, 255, 0.72)"
            stroke="#ffffff"
            strokeWidth={2}
            style={
              {
                transformOrigin: '500px 280px',
                '--sx': s.sx,
                '--sy': s.sy,
                '--sr': s.sr,
                animation: `hs-shard-fly 920ms cubic-bezier(.12,.82,.24,1) ${s.delay}ms forwards`,
              } as CSSProperties
            }
          />
        ))}
      </svg>
      <ColdTitle />
    </>
  );
}

function ColdTitle() {
  return (
    <div className="absolute inset-0 flex items-center justify-center gap-[14px] px-4 sm:gap-5">
      {/* The glow sits on a wrapper: the slam's brightness keyframes would otherwise replace it. */}
      <span style={{ filter: 'drop-shadow(0 8px 0 rgba(7,22,42,.88)) drop-shadow(0 0 34px rgba(111,211,255,.95))' }}>
        <span
          className="hs-calm-fade display block"
          style={{
            fontSize: 'clamp(62px,11vw,118px)',
            lineHeight: 1,
            letterSpacing: '0.04em',
            backgroundImage: 'linear-gradient(180deg, #ffffff 0%, #c8f3ff 46%, #59c6ff 78%, #1c7fb8 100%)',
            WebkitBackgroundClip: 'text',
            backgroundClip: 'text',
            color: 'transparent',
            WebkitTextStroke: '2.5px rgba(8, 24, 44, 0.85)',
            animation: 'hs-cold-slam 1.75s cubic-bezier(.16,1,.3,1) forwards',
          }}
        >
          COLD
        </span>
      </span>
      <div
        className="hs-calm-fade relative rounded-[12px] bg-white p-1"
        style={{
          border: '3.5px solid #ffffff',
          boxShadow: '0 14px 30px rgba(0,0,0,.78), 0 0 32px rgba(111,211,255,.85)',
          // "both": hidden during its 60 ms delay instead of flashing in place.
          animation: 'hs-sticker-slap 1.75s cubic-bezier(.16,1,.3,1) 60ms both',
        }}
      >
        <img
          src={coldSticker}
          alt="Sticker COLD"
          draggable={false}
          className="block h-[72px] w-[90px] rounded-lg object-cover sm:h-[94px] sm:w-[116px]"
        />
        <span
          aria-hidden="true"
          className="absolute -top-[10px] -right-[10px] flex h-6 w-6 items-center justify-center rounded-full border-2 border-white bg-sky-500 text-[12px] text-white shadow-sm"
        >
          ❄️
        </span>
      </div>
    </div>
  );
}
