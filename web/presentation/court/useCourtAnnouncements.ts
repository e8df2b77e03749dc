// What the court tells a screen reader through the page's live region, once per change and never
// per frame: each shot's result, then the file on the ball, the training camp's levels and its
// last seconds, and the colour modes.
import { useEffect, useRef } from 'react';
import { LOW_TIME_SECONDS, trainingLevels, type LevelRun } from '../../court/levels';
import type { ColorMode } from '../../court/modes';
import { isMade } from '../../court/scoring';
import {
  ballText,
  levelCompleteText,
  levelFailedText,
  levelStartText,
  lowTimeText,
  modeText,
  shotText,
} from '../../session/announcements';
import { announce } from '../../session/announcer';
import type { DunkContextValue } from '../../session/DunkProvider';
import type { FileItem } from '../../session/types';
import { levelFailureText, levelWords } from '../hud/levelWords';
import type { CourtBanner } from './useShotConductor';

export interface CourtAnnouncementsInput {
  banner: CourtBanner | null;
  active: FileItem | null;
  session: DunkContextValue;
  camp: { run: LevelRun; runRef: { current: LevelRun } };
  mode: ColorMode;
}

export function useCourtAnnouncements({ banner, active, session, camp, mode }: CourtAnnouncementsInput) {
  const latest = useRef({ banner, active, session });
  latest.current = { banner, active, session };

  // Each shot's end brings a banner of its own; the file is found where the shot sent it. Told
  // before the ball that follows, which changes in the same render.
  const bannerId = banner?.id;
  useEffect(() => {
    const { banner: b, session: s } = latest.current;
    if (!b) return;
    const file = s.isFreeMode ? null : ([...s.trashed, ...s.queue].find((f) => f.id === b.fileId) ?? null);
    announce(shotText({ kind: b.kind, made: isMade(b.kind), weak: b.weak, points: b.pts, file }));
  }, [bannerId]);

  const activeId = active?.id;
  useEffect(() => {
    const { active: file, session: s } = latest.current;
    // The practice ball is always the same one: its results say enough.
    if (!file || s.isFreeMode) return;
    announce(ballText(file, s.queue.length));
  }, [activeId]);

  const { run, runRef } = camp;
  const levelMoment = session.isFreeMode ? `${run.state}.${run.index}.${run.startedAt}` : null;
  useEffect(() => {
    if (levelMoment === null) return;
    const { state, index, failure } = runRef.current;
    const words = levelWords[index];
    if (!words) return;
    if (state === 'playing') {
      announce(levelStartText(words.title, words.description, trainingLevels[index].targetSeconds));
    } else if (state === 'complete') {
      announce(levelCompleteText(words.title, index + 1 < trainingLevels.length));
    } else {
      announce(levelFailedText(failure ? levelFailureText[failure] : ''));
    }
  }, [levelMoment, runRef]);

  const lowTime = session.isFreeMode && run.state === 'playing' && run.timeLeft === LOW_TIME_SECONDS;
  useEffect(() => {
    if (lowTime) announce(lowTimeText(LOW_TIME_SECONDS));
  }, [lowTime]);

  useEffect(() => {
    if (mode !== 'normal') announce(modeText(mode));
  }, [mode]);
}
