// The cold sequence's drawings, in one fixed 1000 × 560 frame that the overlay
// stretches over the play area, so every path stays a constant string.

export interface CrackPath {
  d: string;
  /** ms after the crack stage begins */
  delay: number;
  width: number;
}

/** From the centre (500, 280) outwards; the last six branch off the first four. */
export const crackPaths: readonly CrackPath[] = [
  { d: 'M500 280 L438 228 L352 198 L264 134 L162 96 L48 24', delay: 0, width: 3.4 },
  { d: 'M500 280 L578 232 L662 178 L774 148 L882 76 L978 34', delay: 45, width: 3.4 },
  { d: 'M500 280 L556 336 L648 378 L742 446 L868 486 L972 544', delay: 95, width: 3.2 },
  { d: 'M500 280 L418 334 L334 398 L218 438 L118 504 L26 542', delay: 135, width: 3.2 },
  { d: 'M500 280 L492 186 L518 112 L488 18', delay: 175, width: 2.6 },
  { d: 'M500 280 L514 374 L484 456 L516 552', delay: 205, width: 2.6 },
  { d: 'M500 280 L386 286 L278 262 L154 294 L12 276', delay: 235, width: 2.5 },
  { d: 'M500 280 L618 286 L734 268 L856 302 L990 282', delay: 265, width: 2.5 },
  { d: 'M352 198 L312 126 L292 52', delay: 290, width: 1.8 },
  { d: 'M662 178 L706 96 L738 22', delay: 315, width: 1.8 },
  { d: 'M648 378 L692 468 L712 548', delay: 335, width: 1.8 },
  { d: 'M334 398 L286 482 L262 552', delay: 355, width: 1.8 },
  { d: 'M418 334 L344 338 L272 368', delay: 375, width: 1.5 },
  { d: 'M578 232 L646 236 L712 212', delay: 395, width: 1.5 },
];

export interface IceShard {
  points: string;
  /** flight offset and final turn, fed to hs-shard-fly as --sx, --sy, --sr */
  sx: string;
  sy: string;
  sr: string;
  delay: number;
}

/** Eight triangles around the centre, then six larger outer pieces. */
export const iceShards: readonly IceShard[] = [
  { points: '500,280 438,228 492,186', sx: '-48px', sy: '-210px', sr: '-32deg', delay: 0 },
  { points: '500,280 492,186 578,232', sx: '56px', sy: '-215px', sr: '28deg', delay: 15 },
  { points: '500,280 578,232 618,286', sx: '230px', sy: '-92px', sr: '41deg', delay: 25 },
  { points: '500,280 618,286 556,336', sx: '238px', sy: '88px', sr: '-36deg', delay: 10 },
  { points: '500,280 556,336 514,374', sx: '72px', sy: '212px', sr: '34deg', delay: 30 },
  { points: '500,280 514,374 418,334', sx: '-66px', sy: '216px', sr: '-29deg', delay: 20 },
  { points: '500,280 418,334 386,286', sx: '-236px', sy: '96px', sr: '38deg', delay: 5 },
  { points: '500,280 386,286 438,228', sx: '-228px', sy: '-88px', sr: '-44deg', delay: 18 },
  { points: '352,198 264,134 312,126 438,228', sx: '-260px', sy: '-210px', sr: '-52deg', delay: 35 },
  { points: '662,178 706,96 774,148 578,232', sx: '268px', sy: '-204px', sr: '48deg', delay: 40 },
  { points: '648,378 742,446 692,468 556,336', sx: '264px', sy: '202px', sr: '-46deg', delay: 45 },
  { points: '334,398 218,438 286,482 418,334', sx: '-262px', sy: '206px', sr: '50deg', delay: 38 },
  { points: '162,96 48,24 264,134 154,294', sx: '-310px', sy: '-150px', sr: '-60deg', delay: 55 },
  { points: '882,76 978,34 856,302 774,148', sx: '312px', sy: '-148px', sr: '58deg', delay: 50 },
];

/** Frost feathers growing from the four corners. */
export const frostFeathers: readonly string[] = [
  'M0 0 L150 58 M62 24 L98 4 M96 38 L78 82 M0 0 L68 134 M34 66 L8 108',
  'M1000 0 L848 62 M932 26 L896 6 M904 40 L922 86 M1000 0 L934 132',
  'M0 560 L156 502 M72 534 L112 554 M102 522 L84 478 M0 560 L66 432',
  'M1000 560 L846 498 M928 532 L890 554 M898 520 L918 476 M1000 560 L930 430',
];

/** The sequence's beats, in ms after the trigger. */
export const freezeTimeline = { crack: 680, shatter: 1360, end: 3150 } as const;
