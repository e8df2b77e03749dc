import { act, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { BallGraphic } from './BallGraphic';
import { BinGraphic } from './BinGraphic';
import { HoopGraphic } from './HoopGraphic';

afterEach(() => vi.useRealTimers());

describe('HoopGraphic', () => {
  const hoop = (over: Partial<Parameters<typeof HoopGraphic>[0]> = {}) =>
    render(<HoopGraphic width={200} left={10} top={20} lit={false} netKey={0} {...over} />);

  it('scales the 240 × 300 frame to the given width and place', () => {
    const svg = hoop().getByTestId('hoop');
    expect(svg.getAttribute('viewBox')).toBe('0 0 240 300');
    expect([svg.getAttribute('width'), svg.getAttribute('height')]).toEqual(['200', '250']);
    expect([svg.style.left, svg.style.top]).toEqual(['10px', '20px']);
  });

  it('draws eleven twisted strands, the far ones thin and faint, and three rings', () => {
    const net = hoop().getByTestId('net');
    const paths = [...net.querySelectorAll('path')];
    expect(paths).toHaveLength(11);
    const back = paths.filter((p) => p.getAttribute('stroke-width') === '1.3');
    const front = paths.filter((p) => p.getAttribute('stroke-width') === '2.1');
    expect(back.length + front.length).toBe(11);
    expect(paths[0].getAttribute('stroke-width')).toBe('2.1'); // θ = 0, the near side
    expect(paths[7].getAttribute('stroke-width')).toBe('1.3'); // θ = 1.4π, the far side
    expect(back.every((p) => p.getAttribute('stroke-opacity') === '0.35')).toBe(true);
    expect(paths[0].getAttribute('d')).toMatch(/^M153 150 Q/);
    expect(net.querySelectorAll('ellipse')).toHaveLength(3);
  });

  it.each([
    ['normal', false, '6.5', ['1', '0']],
    ['normal', true, '8', ['0', '1']],
    ['ice', false, '8', ['']],
    ['sunset', false, '8', ['', '', '']],
  ] as const)(
    'in %s (lit %s) has a rim %s wide and its glow layers shown %j, the hoop unfiltered',
    (mode, lit, rimW, shown) => {
      const r = hoop({ colorMode: mode, lit });
      expect(r.getByTestId('hoop').style.filter).toBe('');
      expect(r.getByTestId('rim').getAttribute('stroke-width')).toBe(rimW);
      const glow = r.getByTestId('hoop-glow');
      expect(glow.getAttribute('data-mode')).toBe(mode);
      expect([...glow.querySelectorAll('canvas')].map((c) => c.style.opacity)).toEqual(shown);
    },
  );

  it('replays the net stretch for every new net key', () => {
    const r = hoop({ netKey: 1 });
    const first = r.getByTestId('net');
    r.rerender(<HoopGraphic width={200} left={10} top={20} lit netKey={1} />);
    expect(r.getByTestId('net')).toBe(first);
    r.rerender(<HoopGraphic width={200} left={10} top={20} lit netKey={2} />);
    expect(r.getByTestId('net')).not.toBe(first);
  });
});

describe('BallGraphic', () => {
  const file = { id: 'f1', name: 'rapport', ext: 'pdf', sizeKb: 842 };

  it('centres a 2r root on the translated point and shows the type label and name chip', () => {
    const r = render(<BallGraphic file={file} radius={31} aiming={false} />);
    const root = r.getByTestId('ball');
    expect([root.style.width, root.style.marginLeft, root.style.marginTop]).toEqual(['62px', '-31px', '-31px']);
    expect(root.textContent).toContain('PDF');
    expect(r.getByTestId('name-chip').textContent).toContain('rapport.pdf');
  });

  it('draws no label or chip without a file, yet shows the aim ring while aiming', () => {
    const r = render(<BallGraphic file={null} radius={31} aiming />);
    expect(r.queryByTestId('name-chip')).toBeNull();
    expect(r.getByTestId('ball').textContent).toBe('');
    expect(r.getByTestId('aim-ring').getAttribute('stroke')).toBe('#f6c453');
  });

  it.each([
    ['normal', false, 'transparent'],
    ['normal', true, '#f6c453'],
    ['sunset', false, 'transparent'],
    ['ice', false, '#d6f6ff'],
    ['ice', true, '#d6f6ff'],
  ] as const)('in %s with aiming %s the aim ring is %s', (mode, aiming, stroke) => {
    const r = render(<BallGraphic file={file} radius={31} aiming={aiming} colorMode={mode} />);
    expect(r.getByTestId('aim-ring').getAttribute('stroke')).toBe(stroke);
  });

  it('draws "sunset" exactly as "normal"', () => {
    const a = render(<BallGraphic file={file} radius={31} aiming={false} colorMode="sunset" />).container.innerHTML;
    const b = render(<BallGraphic file={file} radius={31} aiming={false} colorMode="normal" />).container.innerHTML;
    expect(a).toBe(b);
  });

  it.each([
    [19, '10px'],
    [40, '16.8px'],
  ])('a radius of %s gives a %s label', (radius, size) => {
    const r = render(<BallGraphic file={file} radius={radius} aiming={false} />);
    const label = [...r.getByTestId('ball').querySelectorAll('div')].find((d) => d.textContent === 'PDF')!;
    expect(label.style.fontSize).toBe(size);
  });

  it('pops the chip in again for every new file', () => {
    const r = render(<BallGraphic file={file} radius={31} aiming={false} />);
    const chip = r.getByTestId('name-chip');
    r.rerender(<BallGraphic file={{ ...file, id: 'f2' }} radius={31} aiming={false} />);
    expect(r.getByTestId('name-chip')).not.toBe(chip);
  });
});

describe('BinGraphic', () => {
  it.each([
    [0, '00'],
    [7, '07'],
    [123, '123'],
  ])('counts %s as %s', (count, text) => {
    expect(render(<BinGraphic x={0} y={0} count={count} kick={0} />).getByTestId('bin').textContent).toContain(text);
  });

  it('kicks the lid for 420 ms from the latest kick, and not for the start value 0', () => {
    vi.useFakeTimers();
    const r = render(<BinGraphic x={0} y={0} count={0} kick={0} />);
    const lid = () => r.getByTestId('bin-lid').style.transform;
    expect(lid()).toBe('rotate(0deg)');
    r.rerender(<BinGraphic x={0} y={0} count={1} kick={1} />);
    expect(lid()).toBe('rotate(-22deg) translateY(-3px)');
    act(() => vi.advanceTimersByTime(300));
    r.rerender(<BinGraphic x={0} y={0} count={2} kick={2} />);
    act(() => vi.advanceTimersByTime(419));
    expect(lid()).toBe('rotate(-22deg) translateY(-3px)');
    act(() => vi.advanceTimersByTime(1));
    expect(lid()).toBe('rotate(0deg)');
  });
});
