import type { ReactNode } from 'react';

export interface CourtButtonProps {
  children: ReactNode;
  onClick: () => void;
  disabled?: boolean;
  danger?: boolean;
}

export function CourtButton({ children, onClick, disabled, danger }: CourtButtonProps) {
  const look = danger
    ? 'border-buzz/40 bg-buzz/10 text-buzz hover:border-buzz hover:bg-buzz/20'
    : 'border-arena-600 bg-arena-850 text-chalk-dim hover:border-dunk-500 hover:text-chalk';
  return (
    <button
      type="button"
      onClick={onClick}
      disabled={disabled}
      className={`rounded-md border px-3 py-2 text-[12px] font-semibold active:scale-[0.97] disabled:cursor-not-allowed disabled:opacity-35 ${look}`}
    >
      {children}
    </button>
  );
}
