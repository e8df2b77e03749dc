import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FreezeOverlay } from './FreezeOverlay';
import coldSticker from './cold-sticker.png';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function setup(triggerId: number) {
  const cues: string[] = [];
  const onShatter = vi.fn();
  const view = render(<FreezeOverlay triggerId={triggerId} onShatter={onShatter} playCue={(c) => cues.push(c)} />);
  const stage = () => view.container.querySelector('[data-stage]')?.getAttribute('data-stage') ?? 'idle';
  const rerender = (id: number, shatter = onShatter) =>
    view.rerender(<FreezeOverlay triggerId={id} onShatter={shatter} playCue={(c) => cues.push(c)} />);
  return { cues, onShatter, stage, rerender, container: view.container };
}

const advance = (ms: number) => act(() => void vi.advanceTimersByTime(ms));

describe('FreezeOverlay', () => {
  it('shows and plays nothing while never triggered', () => {
    const s = setup(0);
    advance(4000);
    expect(s.container.innerHTML).toBe('');
    expect(s.cues).toEqual([]);
  });

  it('runs freeze, crack and shatter on its timeline, then disappears', () => {
    const s = setup(1);
    expect([s.stage(), s.cues]).toEqual(['freeze', ['freeze']]);
    advance(679);
    expect(s.stage()).toBe('freeze');
    advance(1);
    expect([s.stage(), s.cues]).toEqual(['crack', ['freeze', 'crack']]);
    expect(s.container.querySelectorAll('[data-part="cracks"] path')).toHaveLength(28);
    advance(679);
    expect(s.onShatter).not.toHaveBeenCalled();
    advance(1);
    expect([s.stage(), s.cues.at(-1), s.onShatter.mock.calls.length]).toEqual(['shatter', 'shatter', 1]);
    expect(s.container.querySelectorAll('[data-part="shards"] polygon')).toHaveLength(14);
    const img = s.container.querySelector('img')!;
    expect([img.alt, img.getAttribute('src')]).toEqual(['Sticker COLD', coldSticker]);
    advance(1789);
    expect(s.stage()).toBe('shatter');
    advance(1);
    expect(s.stage()).toBe('idle');
  });

  it('restarts on a new trigger: the first never shatters, the latest callback is called once', () => {
    const s = setup(1);
    advance(1000);
    expect(s.stage()).toBe('crack');
    const latest = vi.fn();
    s.rerender(2, latest);
    expect([s.stage(), s.cues.at(-1)]).toEqual(['freeze', 'freeze']);
    advance(1359);
    expect(s.onShatter).not.toHaveBeenCalled();
    expect(latest).not.toHaveBeenCalled();
    advance(1);
    expect(latest).toHaveBeenCalledTimes(1);
    advance(5000);
    expect(s.onShatter).not.toHaveBeenCalled();
    expect(latest).toHaveBeenCalledTimes(1);
    expect(s.cues).toEqual(['freeze', 'crack', 'freeze', 'crack', 'shatter']);
  });

  it('cancels its timers when unmounted', () => {
    const onShatter = vi.fn();
    const view = render(<FreezeOverlay triggerId={1} onShatter={onShatter} />);
    view.unmount();
    advance(4000);
    expect(onShatter).not.toHaveBeenCalled();
  });
});
