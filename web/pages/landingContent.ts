// Fixed copy of the product page.

export const sectionLinks = [
  { href: '#declenchement', label: 'Déclenchement' },
  { href: '#geste', label: 'Le geste' },
  { href: '#playbook', label: 'Playbook' },
  { href: '#roadmap', label: 'Roadmap' },
  { href: '#capot', label: 'Sous le capot' },
] as const;

export const orangeMarquee = [
  'Dunk it',
  'Delete it',
  'Swish ≤ 2 %',
  '2 swishs = COLD',
  'Air ball > 15 %',
  'Corbeille Windows',
  'Streak ×5',
  "Échap = rien n'est supprimé",
];

export const darkMarquee = [
  'C++20 natif · vue web du système',
  'React 19 · Vite',
  'Corbeille native Windows & Linux',
  'Overlay topmost transparent',
  'Verbe shell Windows',
  'Zéro télémétrie',
  'Léger & rapide',
];

export const platformChip = 'Windows 10 / 11 · Linux';

export const heroFigures = [
  { value: '1', unit: 'geste', line: 'Presser, tirer, relâcher : le tir et le test de timing ne font qu’un.' },
  { value: '0', unit: 'octet perdu', line: 'Un tir réussi part dans la corbeille, un air ball ne touche à rien.' },
  { value: '2%', unit: 'de fenêtre', line: 'L’écart maximal entre l’aiguille et la cible pour un swish parfait.' },
];

export const triggerCards = [
  {
    title: 'Additif, jamais substitué',
    accent: '#43e39b',
    text: 'Le verbe « Dunk it » s’ajoute au menu contextuel sans toucher aux entrées existantes : Supprimer reste Supprimer, et rien ne change si vous ne jouez pas.',
  },
  {
    title: 'Sélection multiple',
    accent: '#f6c453',
    text: 'Sélectionnez dix fichiers, lancez le verbe une fois : dix ballons attendent sur le terrain, dans l’ordre de la sélection. Les dossiers aussi.',
  },
  {
    title: 'Raccourci clavier',
    accent: '#6fd3ff',
    text: 'Le menu contextuel se pilote aussi au clavier : touche Menu, flèches, Entrée. Sur le terrain, Échap referme tout sans rien supprimer.',
  },
];

export const playbookSteps = [
  {
    n: '01',
    tag: 'Shell',
    title: 'Clic droit → « Dunk it »',
    text: 'Dans l’Explorateur (ou votre gestionnaire de fichiers sous Linux), le verbe apparaît sur les fichiers comme sur les dossiers.',
  },
  {
    n: '02',
    tag: 'Overlay',
    title: 'Fenêtre transparente, toujours dessus',
    text: 'Une seule fenêtre sans bordure couvre l’écran : votre bureau reste visible autour et à travers le terrain.',
  },
  {
    n: '03',
    tag: 'Mise en place',
    title: 'Les fichiers deviennent des ballons',
    text: 'Chaque élément sélectionné reçoit son ballon, avec son nom, son badge d’extension et sa taille.',
  },
  {
    n: '04',
    tag: 'Le geste',
    title: 'Tirer, viser, relâcher',
    text: 'Pressez le ballon, tirez vers le bas pour charger la puissance, relâchez quand l’aiguille croise la cible.',
  },
  {
    n: '05',
    tag: 'Résolution',
    title: 'Corbeille réelle, ou rien du tout',
    text: 'Un panier envoie ce fichier-là dans la corbeille native. Un raté ne touche à rien : le ballon revient.',
  },
  {
    n: '06',
    tag: 'Fin de session',
    title: 'L’overlay se referme, le toast tombe',
    text: 'File vide : le résumé s’affiche avec le score et le temps de jeu. Échap, et le bureau revient.',
  },
];

export const seasons = [
  {
    code: 'V1',
    name: 'Rookie',
    subtitle: 'MVP · version 1 jouable',
    color: '#eec491',
    progress: 100,
    status: 'Livré',
    features: [
      'Verbe « Dunk it » sur fichiers et dossiers',
      'Overlay transparent plein écran, toujours dessus',
      'Jauge de timing : swish, rebond, raté, air ball',
      'Corbeille native uniquement, jamais de purge',
      'Résumé de session et statistiques locales',
    ],
  },
  {
    code: 'V2',
    name: 'All-Star',
    subtitle: 'Confort et fun',
    color: '#ea5a24',
    progress: 82,
    status: 'Jouable dans la démo',
    features: [
      'Modes COLD et GLOW sur les séries',
      'Camp d’entraînement en cinq niveaux',
      'Sons synthétisés, aucun fichier audio',
      'Trois niveaux de difficulté',
    ],
  },
  {
    code: 'V3',
    name: 'Hall of Fame',
    subtitle: 'Optionnel, plus ambitieux',
    color: '#6fd3ff',
    progress: 18,
    status: 'Au tableau',
    features: [
      'Thèmes de terrain personnalisés',
      'Statistiques par type de fichier',
      'Défis hebdomadaires hors ligne',
      'Ralenti du dernier swish',
    ],
  },
];

/** Where an excerpt lives: a system's name (when it differs by system) and the place. */
export interface ExcerptPlace {
  system?: string;
  path: string;
}

export interface CodeExcerpt {
  tab: string;
  places: ExcerptPlace[];
  language: string;
  text: string;
}

/** Where the verb's entries and the program sit in the registry excerpt: any folder the user chose. */
export const sampleExePath = 'C:\\Program Files\\Hoopsweep\\hoopsweep.exe';

const regEscaped = (text: string) => text.replace(/[\\"]/g, (c) => `\\${c}`);
const verbExport = (key: string) => `[HKEY_CURRENT_USER\\${key}]
@="Dunk it 🏀"
"Icon"="${regEscaped(sampleExePath)}"

[HKEY_CURRENT_USER\\${key}\\command]
@="${regEscaped(`"${sampleExePath}" "%1"`)}"`;

// What the program really writes and runs, copied from it (a test keeps each one true).
export const codeExcerpts: CodeExcerpt[] = [
  {
    tab: 'settings.json',
    places: [
      { system: 'Windows', path: '%APPDATA%\\Hoopsweep\\settings.json' },
      { system: 'Linux', path: '~/.config/Hoopsweep/settings.json' },
    ],
    language: 'json',
    text: `
{"is_installed":true,"is_onboarded":true}`,
  },
  {
    tab: 'Registre',
    places: [{ system: 'Windows', path: 'HKEY_CURRENT_USER\\Software\\Classes · sortie de reg export' }],
    language: 'reg',
    text: `
Windows Registry Editor Version 5.00

${verbExport('Software\\Classes\\*\\shell\\Hoopsweep')}

${verbExport('Software\\Classes\\Directory\\shell\\Hoopsweep')}`,
  },
  {
    tab: 'recycle_bin.cpp',
    places: [{ path: 'host/src/platform/win32/recycle_bin.cpp' }],
    language: 'cpp',
    text: `
HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD flags, IShellItem*) override {
    // Without this flag the shell is about to destroy the item for good.
    if (!(flags & TSF_DELETE_RECYCLE_IF_POSSIBLE)) {
        vetoed = true;
        return HRESULT_FROM_WIN32(ERROR_CANCELLED);
    }
    return S_OK;
}`,
  },
  {
    tab: 'Statistiques',
    places: [{ path: 'stockage local de la page · clé hoopsweep.stats.v1' }],
    language: 'json',
    text: `
{"totalDunks":12,"bestStreak":4,"sessions":3}`,
  },
];

export const techRows = [
  {
    category: 'Architecture',
    tech: 'C++20 natif + vue web du système',
    line: 'Le programme natif héberge une page : un seul exécutable avec WebView2 sous Windows, un lanceur et sa bibliothèque avec WebKitGTK sous Linux.',
  },
  {
    category: 'Interface & rendu',
    tech: 'React 19 · TypeScript · Tailwind',
    line: 'Une page unique construite par Vite, intégrée au programme, servie depuis la mémoire.',
  },
  {
    category: 'Intégration Explorer',
    tech: 'Verbe shell HKCU · actions Linux',
    line: 'Registre de l’utilisateur sous Windows ; scripts et actions des gestionnaires de fichiers sous Linux.',
  },
  {
    category: 'Corbeille & fichiers',
    tech: 'Corbeille native',
    line: 'Corbeille Windows, ou Trash freedesktop sous Linux. Aucun chemin de suppression définitive.',
  },
  {
    category: 'Audio',
    tech: 'Web Audio synthétisé',
    line: 'Chaque son est généré à la volée : l’application n’embarque aucun fichier audio.',
  },
  {
    category: 'Processus & tray',
    tech: 'Instance unique · zone de notification',
    line: 'Les clics suivants rejoignent la première instance, qui vit discrètement dans le tray.',
  },
  {
    category: 'Distribution',
    tech: 'Exécutable Windows · paquet Debian',
    line: 'Page, polices et icône embarquées, aucune requête réseau. Rien d’autre à installer sous Windows ; sous Linux, apt installe GTK et WebKitGTK avec le paquet.',
  },
];

/** The weight is the Windows executable's real size from the build (none before a Windows build). */
export function requirements(weight: string | null) {
  return [
    { term: 'Système', value: 'Windows 10 / 11 · x64' },
    { term: 'Runtime', value: 'Aucun à installer : vue web du système' },
    { term: 'Poids', value: weight ? `${weight} · hors ligne` : 'Un seul exécutable · hors ligne' },
    { term: 'Permissions', value: 'Aucune élévation requise' },
    { term: 'Réseau', value: 'Jamais. Zéro télémétrie.' },
    { term: 'Désinstallation', value: 'Verbes shell retirés proprement' },
  ];
}

export const downloadLine = (weight: string | null) =>
  weight ? `${weight} · Exécutable Windows x64 (.exe)` : 'Exécutable Windows x64 (.exe)';

export const footerChips = ['C++20', 'WebView2', 'WebKitGTK', 'React 19', 'TypeScript', 'Web Audio'];

/** Where the download button points; set at build time, defaults to the release file beside the page. */
export const downloadUrl: string = import.meta.env.VITE_DOWNLOAD_URL ?? './releases/latest/Hoopsweep.exe';
