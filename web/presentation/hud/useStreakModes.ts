import { useCallback, useRef, useState } from 'react';
import {
  modeStep,
  resetModes as freshModes,
  type ColorMode,
  type ModeState,
  type ModeStep,
  type ShotResultLike,
} from '../../court/modes';

/**
 * The court's mode counters: a ref for the frame loop and the shot handlers,
 * state for drawing, and the trigger that replays the freeze overlay.
 */
export function useStreakModes() {
  const modesRef = useRef<ModeState>(freshModes());
  const [mode, setMode] = useState<ColorMode>('normal');
  const [sunsetMisses, setSunsetMisses] = useState(0);
  const [iceTrigger, setIceTrigger] = useState(0);

  /** Takes in a mode step worked out elsewhere (the end of a shot). */
  const commitModes = useCallback((step: ModeStep) => {
    modesRef.current = step.state;
    setMode(step.state.mode);
    setSunsetMisses(step.state.sunsetMisses);
    if (step.startedCold) setIceTrigger((n) => n + 1);
    return step;
  }, []);

  const stepModes = useCallback((shot: ShotResultLike) => commitModes(modeStep(modesRef.current, shot)), [commitModes]);

  const resetModes = useCallback(() => {
    modesRef.current = freshModes();
    setMode('normal');
    setSunsetMisses(0);
  }, []);

  return { mode, sunsetMisses, iceTrigger, modesRef, stepModes, commitModes, resetModes };
}
