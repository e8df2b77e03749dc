// Lint rules for the page: the TypeScript and hooks rules that catch real faults, and the
// import directions the code keeps: the shell over the pages, the court's look, the session and the
// court's rules (plain functions of their inputs).
import js from '@eslint/js';
import reactHooks from 'eslint-plugin-react-hooks';
import tseslint from 'typescript-eslint';

export default tseslint.config(
  { ignores: ['dist/', 'node_modules/', 'e2e/screenshots/'] },
  js.configs.recommended,
  tseslint.configs.recommended,
  {
    files: ['**/*.{ts,tsx}'],
    languageOptions: {
      parserOptions: { projectService: true, tsconfigRootDir: import.meta.dirname },
    },
    plugins: { 'react-hooks': reactHooks },
    rules: {
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'error',
      '@typescript-eslint/no-floating-promises': [
        'error',
        // Tests drive React with the synchronous form of act.
        { allowForKnownSafeCalls: [{ from: 'package', name: 'act', package: 'react' }] },
      ],
      '@typescript-eslint/no-misused-promises': ['error', { checksVoidReturn: { attributes: false } }],
      eqeqeq: ['error', 'always', { null: 'ignore' }],
    },
  },
  {
    // Pure rules: geometry, scoring, flight, levels and modes import only one another; words,
    // colours, sound and React live in the layers above.
    files: ['court/**/*.ts'],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            { group: ['../*', '../**'], message: 'The court rules import only other court rules.' },
            { group: ['react', 'react-dom', 'react/*', 'react-dom/*'], message: 'The court rules hold no components.' },
          ],
        },
      ],
    },
  },
  {
    // The session: the game's state and its words, under the court's look and the shell. What it
    // needs of the program (the overlay, the bin) its parents hand down.
    files: ['session/**/*.{ts,tsx}'],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            { group: ['**/shell', '**/shell/**'], message: 'The session is handed what it needs of the shell.' },
            { group: ['**/presentation', '**/presentation/**'], message: 'The session draws nothing of the court.' },
            { group: ['**/pages', '**/pages/**'], message: 'The session knows no browser page.' },
          ],
        },
      ],
    },
  },
  {
    // The court's look: over the session and the rules, under the shell and the pages, which
    // hand it where it plays (the session's overlay).
    files: ['presentation/**/*.{ts,tsx}'],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            { group: ['**/shell', '**/shell/**'], message: 'The court is told where it plays, never asks the shell.' },
            { group: ['**/pages', '**/pages/**'], message: 'The court knows no browser page.' },
          ],
        },
      ],
    },
  },
);
