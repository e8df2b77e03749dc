// Lint rules for the page: the TypeScript and hooks rules that catch real faults, and the one
// import direction the code keeps (the court's rules are plain functions of their inputs).
import js from '@eslint/js';
import reactHooks from 'eslint-plugin-react-hooks';
import tseslint from 'typescript-eslint';

export default tseslint.config(
  { ignores: ['dist/', 'node_modules/', 'e2e/screenshots/', 'presentation/freeze/drawColdSticker.mjs'] },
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
);
