import { render, screen } from '@testing-library/react';
import { MemoryRouter, useLocation } from 'react-router';
import { afterEach, describe, expect, test } from 'vitest';
import { AuthProvider } from './session/AuthProvider.jsx';
import { ThemeProvider } from './theme/ThemeProvider.jsx';
import { NotificationsProvider } from './notifications/NotificationsProvider.jsx';
import { AppRoutes } from './AppRoutes.jsx';

function Location() {
  const location = useLocation();
  return <output data-testid="location">{location.pathname}</output>;
}

function renderAt(path) {
  // The screens need what App puts around them (the theme, the unread marks).
  render(
    <ThemeProvider>
      <MemoryRouter initialEntries={[path]}>
        <AuthProvider>
          <NotificationsProvider>
            <AppRoutes />
            <Location />
          </NotificationsProvider>
        </AuthProvider>
      </MemoryRouter>
    </ThemeProvider>,
  );
  return screen.getByTestId('location').textContent;
}

afterEach(() => localStorage.clear());

describe('routes', () => {
  test.each([
    ['/ without a session', '/', false, '/login'],
    ['an unknown path without a session', '/nope', false, '/login'],
    ['a guarded path without a session', '/settings', false, '/login'],
    ['/ with a session', '/', true, '/rooms'],
    ['an unknown path with a session', '/nope', true, '/rooms'],
    ['a room id that is not decimal', '/rooms/abc', true, '/rooms'],
    ['a room id with a sign', '/rooms/-1', true, '/rooms'],
    ['a room id with trailing letters', '/rooms/12x', true, '/rooms'],
    ['a decimal room id', '/rooms/12', true, '/rooms/12'],
    ['the largest exact room id', '/rooms/9007199254740991', true, '/rooms/9007199254740991'],
    ['a room id no number holds exactly', '/rooms/9007199254740993', true, '/rooms'],
    ['a room id of twenty digits', '/rooms/12345678901234567890', true, '/rooms'],
    ['the settings', '/settings', true, '/settings'],
    ['the login screen with a session', '/login', true, '/login'],
    ['letter case is ignored', '/SETTINGS', true, '/SETTINGS'],
  ])('%s', (_, path, signedIn, expected) => {
    if (signedIn) localStorage.setItem('user', JSON.stringify({ id: 1, email: 'a@b.c', displayName: 'A' }));
    expect(renderAt(path)).toBe(expected);
  });
});

// Without the check a stored user the screens cannot read blanks the window at every start.
test.each([
  ['a numeric display name', { id: 1, email: 'a@b.c', displayName: 42 }],
  ['an e-mail that is an object', { id: 1, email: {}, displayName: 'A' }],
])('a stored user with %s starts at the login screen', (_, user) => {
  localStorage.setItem('user', JSON.stringify(user));
  localStorage.setItem('accessToken', 'tok');
  expect(renderAt('/settings')).toBe('/login');
});
