import { act, render, renderHook, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { ThemeProvider, useTheme } from './ThemeProvider.jsx';

const root = document.documentElement;

function Probe() {
  const { theme, setTheme } = useTheme();
  return (
    <button type="button" onClick={() => setTheme('dark')}>
      {theme}
    </button>
  );
}

beforeEach(() => {
  localStorage.clear();
  root.removeAttribute('data-theme');
});
afterEach(() => vi.restoreAllMocks());

describe('ThemeProvider at start', () => {
  test.each([
    ['nothing stored', null, 'system', null],
    ['system', 'system', 'system', null],
    ['light', 'light', 'light', 'light'],
    ['dark', 'dark', 'dark', 'dark'],
    ['an unknown value is written unchanged', 'sepia', 'sepia', 'sepia'],
  ])('%s', (_, stored, theme, attribute) => {
    if (stored !== null) localStorage.setItem('themePreference', stored);
    root.setAttribute('data-theme', 'leftover');
    render(<ThemeProvider><Probe /></ThemeProvider>);
    expect(screen.getByRole('button')).toHaveTextContent(theme);
    expect(root.getAttribute('data-theme')).toBe(attribute);
  });

  test('blocked storage falls back to the system theme', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('blocked');
    });
    render(<ThemeProvider><Probe /></ThemeProvider>);
    expect(screen.getByRole('button')).toHaveTextContent('system');
  });
});

test('setTheme stores first, then applies', () => {
  render(<ThemeProvider><Probe /></ThemeProvider>);
  act(() => screen.getByRole('button').click());
  expect(localStorage.getItem('themePreference')).toBe('dark');
  expect(root.getAttribute('data-theme')).toBe('dark');
  expect(screen.getByRole('button')).toHaveTextContent('dark');
});

test('useTheme outside the provider is a developer error', () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  expect(() => renderHook(() => useTheme())).toThrow('useTheme must be used within ThemeProvider');
});
