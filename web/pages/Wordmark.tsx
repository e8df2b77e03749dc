export function Wordmark({ className = '' }: { className?: string }) {
  return (
    <span className={`display text-[24px] text-chalk ${className}`}>
      Hoop<span className="text-dunk-500">sweep</span>
    </span>
  );
}
