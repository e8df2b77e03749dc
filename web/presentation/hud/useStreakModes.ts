import { useCallback, useRef, useState } from 'react';
import { modeStep, resetModes as freshModes, type ColorMode, type ModeState, type ShotResultLike } from '../../court/modes';

/**
 * The court's mode counters: a ref for the frame loop and the shot handlers,
 * state for drawing, and the trigger that replays the freeze overlay.
 */
export function useStreakModes() {
  const modesRef = useRef<ModeState>(freshModes());
  const [mode, setMode] = useState<ColorMode>('normal');
  const [sunsetMisses, setSunsetMisses] = useState(0);
  const [iceTrigger, setIceTrigger] = useState(0);

  const stepModes = useCallback((shot: ShotResultLike) => {
    const step = modeStep(modesRef.current, shot);
    modesRef.current = step.state;
    setMode(step.state.mode);
    setSunsetMisses(step.state.sunsetMisses);
    if (step.startedCold) setIceTrigger((n) => n + 1);
    return step;
  }, []);

  const resetModes = useCallback(() => {
    modesRef.current = freshModes();
    setMode('normal');
    setSunsetMisses(0);
  }, []);

  return { mode, sunsetMisses, iceTrigger, modesRef, stepModes, resetModes };
}
