export type ColorMode = 'normal' | 'ice' | 'sunset';
