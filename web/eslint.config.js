import js from '@eslint/js';
import importPlugin from 'eslint-plugin-import';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';

// The folders of src/ from the bottom up (docs/page-layout.md): a folder may import from its
// own layer and the layers below it, never from a layer above.
const LAYERS = [
  ['shell', 'api', 'format', 'schedule'],
  ['session', 'rooms', 'realtime', 'profile', 'files', 'avatar', 'theme', 'update'],
  ['routes'],
  ['notifications'],
  ['components'],
  ['screens'],
];
// The frame: App, the route table, the entry and the error boundary.
const FRAME = ['App.jsx', 'AppRoutes.jsx', 'main.jsx', 'PageErrorBoundary.jsx'];

const src = (name) => `./src/${name}`;

const upwardZones = LAYERS.flatMap((layer, index) => {
  const above = [...LAYERS.slice(index + 1).flat(), ...FRAME].map(src);
  return layer.map((folder) => ({
    target: src(folder),
    from: above,
    message: 'imports go down the layers of docs/page-layout.md, never up',
  }));
});

// The bottom layer's folders stand alone: the server access, the native bridge and the
// formatting know nothing else of the page.
const baseZones = LAYERS[0].map((folder) => ({
  target: src(folder),
  from: LAYERS[0].filter((other) => other !== folder).map(src),
  message: 'the bottom layer\'s folders stand alone',
}));

// Views reach the server and the native side only through their features' hooks and modules.
const viewZones = ['components', 'screens'].map((folder) => ({
  target: src(folder),
  from: [src('api'), src('shell')],
  except: ['./roomId.js'],
  message: 'views reach the server and the native side through their features',
}));

export default [
  { ignores: ['dist/', 'node_modules/'] },
  js.configs.recommended,
  {
    files: ['**/*.{js,jsx}'],
    languageOptions: {
      ecmaVersion: 'latest',
      sourceType: 'module',
      parserOptions: { ecmaFeatures: { jsx: true } },
      globals: { ...globals.browser },
    },
    // The core rule does not see a name used only as a JSX tag; components are capitalised.
    rules: { 'no-unused-vars': ['error', { varsIgnorePattern: '^[A-Z]', argsIgnorePattern: '^[A-Z]' }] },
  },
  {
    files: ['src/**/*.{js,jsx}'],
    plugins: { import: importPlugin, 'react-hooks': reactHooks },
    settings: { 'import/resolver': { node: { extensions: ['.js', '.jsx'] } } },
    rules: {
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'error',
      'import/no-unresolved': 'error',
      'import/no-cycle': 'error',
      'import/no-restricted-paths': ['error', { zones: [...upwardZones, ...baseZones, ...viewZones] }],
    },
  },
  {
    // Tests reach across the layers to put fakes under the screens.
    files: ['src/**/*.test.{js,jsx}', 'src/test/**'],
    languageOptions: { globals: { ...globals.node } },
    rules: { 'import/no-restricted-paths': 'off' },
  },
  {
    files: ['*.config.js', 'vite-plugins/**', 'e2e/**'],
    languageOptions: { globals: { ...globals.node } },
  },
];
