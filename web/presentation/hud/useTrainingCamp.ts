import { useCallback, useEffect, useRef, useState } from 'react';
import {
  countdownTick,
  initialLevelRun,
  levelStep as stepLevel,
  startLevel as startLevelRun,
  type LevelRun,
} from '../../court/levels';
import type { ShotResultLike } from '../../court/modes';

export interface TrainingCampOptions {
  isFreeMode: boolean;
  /** cues "swish" (goal met) and "error" (time up) */
  play: (cue: 'swish' | 'error') => void;
  /** every level start: modes back to normal, the shot back to idle */
  onLevelStart: () => void;
}

/** The running level of free mode, its countdown and the goal test after each shot. */
export function useTrainingCamp({ isFreeMode, play, onLevelStart }: TrainingCampOptions) {
  const runRef = useRef<LevelRun>(initialLevelRun(Date.now()));
  const [run, setRun] = useState<LevelRun>(runRef.current);
  const latest = useRef({ isFreeMode, play, onLevelStart });
  latest.current = { isFreeMode, play, onLevelStart };

  const commit = useCallback((next: LevelRun) => {
    runRef.current = next;
    setRun(next);
  }, []);

  const startLevel = useCallback(
    (index: number) => {
      const next = startLevelRun(runRef.current, index, Date.now());
      if (next === runRef.current) return;
      commit(next);
      latest.current.onLevelStart();
    },
    [commit],
  );

  useEffect(() => {
    if (isFreeMode) startLevel(0);
  }, [isFreeMode, startLevel]);

  // Renewed only when free mode or the level state changes: a restart while
  // already playing (the Escape road) keeps the running rhythm.
  useEffect(() => {
    if (!isFreeMode || run.state !== 'playing') return;
    const timer = setInterval(() => {
      const tick = countdownTick(runRef.current);
      if (tick.run === runRef.current) return;
      commit(tick.run);
      if (tick.failed) {
        clearInterval(timer);
        latest.current.play('error');
      }
    }, 1000);
    return () => clearInterval(timer);
  }, [isFreeMode, run.state, commit]);

  /** After each finished shot; true when it completed the level. */
  const levelStep = useCallback(
    (shot: ShotResultLike, startedCold: boolean) => {
      if (!latest.current.isFreeMode) return false;
      const step = stepLevel(runRef.current, shot, startedCold);
      if (step.run !== runRef.current) commit(step.run);
      if (step.completed) latest.current.play('swish');
      return step.completed;
    },
    [commit],
  );

  return { run, runRef, startLevel, levelStep };
}
