import axios from 'axios';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { installSessionRules } from '../api/sessionRules.js';
import { fakeAdapter } from '../test/fakeAdapter.js';
import { endSessionWhenRefused, isOnLoginScreen } from './sessionEnd.js';

test.each([
  ['/login', true],
  ['/login/again', true],
  ['/LOGIN', true],
  ['/rooms', false],
  ['/rooms/4', false],
  ['/settings', false],
  ['/', false],
])('%s is the login screen: %s', (path, login) => {
  expect(isOnLoginScreen(path)).toBe(login);
});

describe('a refused session on a client with the session rules', () => {
  let loadLogin;
  let path;
  let stop;
  let client;

  beforeEach(() => {
    loadLogin = vi.fn();
    path = '/rooms';
    stop = endSessionWhenRefused({ currentPath: () => path, loadLogin });
    const network = fakeAdapter((config) => (config.url === '/api/me/rooms' ? { status: 401 } : { data: 'ok' }));
    client = installSessionRules(axios.create({ baseURL: 'https://a.example', adapter: network.adapter }));
    for (const [key, value] of Object.entries({
      accessToken: 'tok-1',
      user: '{"id":1}',
      serverUrl: 'https://a.example',
      themePreference: 'dark',
      expandedRoomIds: '[1]',
    })) {
      localStorage.setItem(key, value);
    }
  });

  afterEach(() => {
    stop();
    localStorage.clear();
  });

  test('removes the session keys, keeps the settings, loads the login page and still fails', async () => {
    await expect(client.get('/api/me/rooms')).rejects.toMatchObject({ response: { status: 401 } });
    expect(['accessToken', 'user', 'serverUrl'].map((key) => localStorage.getItem(key))).toEqual([null, null, null]);
    expect(localStorage.getItem('themePreference')).toBe('dark');
    expect(localStorage.getItem('expandedRoomIds')).toBe('[1]');
    expect(loadLogin).toHaveBeenCalledTimes(1);
  });

  test('leaves everything as it is while on the login path', async () => {
    path = '/login';
    await expect(client.get('/api/me/rooms')).rejects.toMatchObject({ response: { status: 401 } });
    expect(localStorage.getItem('accessToken')).toBe('tok-1');
    expect(loadLogin).not.toHaveBeenCalled();
  });

  test('ends nothing once stopped', async () => {
    stop();
    await expect(client.get('/api/me/rooms')).rejects.toMatchObject({ response: { status: 401 } });
    expect(localStorage.getItem('accessToken')).toBe('tok-1');
    expect(loadLogin).not.toHaveBeenCalled();
  });
});
