import { useEffect, useState } from 'react';
import { BrandMark } from '../session/BrandMark';
import { useDunk } from '../session/DunkProvider';
import { sectionLinks } from './landingContent';
import { scrollToCourt, scrollToId } from './scroll';
import { ScrollProgressBar } from './ScrollProgressBar';
import { Wordmark } from './Wordmark';

function SpeakerIcon({ on }: { on: boolean }) {
  return (
    <svg
      width="18"
      height="18"
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth="2"
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
    >
      <path d="M4 9h4l5-4v14l-5-4H4z" />
      {on ? (
        <>
          <path d="M16.5 8.5a5 5 0 0 1 0 7" />
          <path d="M19 6a8.5 8.5 0 0 1 0 12" />
        </>
      ) : (
        <path d="M17 9l5 6M22 9l-5 6" />
      )}
    </svg>
  );
}

function BurgerIcon({ open }: { open: boolean }) {
  return (
    <svg
      width="16"
      height="16"
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth="2.4"
      strokeLinecap="round"
      aria-hidden="true"
    >
      {open ? <path d="M6 6l12 12M18 6L6 18" /> : <path d="M4 7h16M4 12h16M4 17h16" />}
    </svg>
  );
}

export function SiteHeader() {
  const { queue, soundOn, toggleSound } = useDunk();
  const [scrolled, setScrolled] = useState(false);
  const [menuOpen, setMenuOpen] = useState(false);

  useEffect(() => {
    const onScroll = () => setScrolled(window.scrollY > 24);
    onScroll();
    window.addEventListener('scroll', onScroll, { passive: true });
    return () => window.removeEventListener('scroll', onScroll);
  }, []);

  const go = (href: string) => {
    setMenuOpen(false);
    scrollToId(href.slice(1));
  };

  return (
    <header
      // Scrolls to the court keep it clear of this header.
      data-sticky-header=""
      className={`sticky top-0 z-50 transition-colors duration-300 ${
        scrolled ? 'border-b border-arena-700/70 bg-arena-950/88 backdrop-blur-xl' : 'border-b border-transparent'
      }`}
    >
      <div className="mx-auto flex h-16 max-w-[1240px] items-center justify-between gap-4 px-4 sm:px-6">
        <button
          type="button"
          onClick={() => scrollToId('top')}
          className="group flex shrink-0 items-center gap-2 sm:gap-2.5"
          aria-label="Hoopsweep, haut de page"
        >
          <span className="transition-transform duration-500 group-hover:rotate-[18deg]">
            <BrandMark />
          </span>
          <Wordmark />
        </button>

        <nav className="hidden items-center gap-7 lg:flex" aria-label="Sections">
          {sectionLinks.map((l) => (
            <button
              key={l.href}
              type="button"
              onClick={() => go(l.href)}
              className="group relative py-1 text-[13px] font-medium text-chalk-dim transition-colors hover:text-chalk"
            >
              {l.label}
              <span className="absolute inset-x-0 -bottom-0.5 h-[2px] origin-left scale-x-0 bg-dunk-500 transition-transform duration-300 group-hover:scale-x-100" />
            </button>
          ))}
        </nav>

        <div className="flex items-center gap-1.5 sm:gap-2">
          {queue.length > 0 && (
            <button
              type="button"
              onClick={scrollToCourt}
              className="hidden items-center gap-2 rounded-full border border-arena-700 bg-arena-850/80 px-3 py-1.5 text-xs font-semibold text-chalk hover:border-swish/60 sm:flex"
              data-testid="queue-button"
            >
              <span className="relative flex h-2 w-2">
                <span className="absolute inline-flex h-full w-full animate-ping rounded-full bg-swish opacity-70" />
                <span className="relative inline-flex h-2 w-2 rounded-full bg-swish" />
              </span>
              <span className="tnum">{queue.length}</span> au tir
            </button>
          )}
          <button
            type="button"
            onClick={toggleSound}
            aria-label={soundOn ? 'Couper le son' : 'Activer le son'}
            className="flex h-9 w-9 items-center justify-center rounded-lg border border-arena-700 bg-arena-850/80 text-chalk-dim hover:text-chalk"
          >
            <SpeakerIcon on={soundOn} />
          </button>
          <button
            type="button"
            onClick={() => scrollToId('telecharger')}
            className="display rounded-lg bg-dunk-500 px-3 py-2.5 text-[15px] sm:px-4 text-white shadow-lg shadow-dunk-500/20 hover:bg-dunk-400"
          >
            Télécharger
          </button>
          <button
            type="button"
            onClick={() => setMenuOpen((o) => !o)}
            aria-expanded={menuOpen}
            aria-label="Menu"
            className="flex h-9 min-w-9 items-center justify-center gap-1.5 rounded-lg border border-arena-700 bg-arena-850/80 px-2.5 text-xs font-semibold text-chalk lg:hidden"
          >
            <BurgerIcon open={menuOpen} />
            <span className="hidden sm:inline">Menu</span>
          </button>
        </div>
      </div>

      {menuOpen && (
        <nav className="border-t border-arena-700/70 bg-arena-950/95 backdrop-blur-xl lg:hidden" aria-label="Sections">
          <div className="mx-auto flex max-w-[1240px] flex-col px-4 py-2 sm:px-6">
            {sectionLinks.map((l) => (
              <button
                key={l.href}
                type="button"
                onClick={() => go(l.href)}
                className="border-b border-arena-800 py-3 text-left text-sm font-medium text-chalk-dim last:border-0 hover:text-chalk"
              >
                {l.label}
              </button>
            ))}
          </div>
        </nav>
      )}
      <ScrollProgressBar />
    </header>
  );
}
