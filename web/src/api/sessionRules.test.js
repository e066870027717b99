import axios, { AxiosError } from 'axios';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { fakeAdapter } from '../test/fakeAdapter.js';
import { endsSessionOn, installSessionRules } from './sessionRules.js';

const answered = (status, method, url) =>
  new AxiosError('failed', AxiosError.ERR_BAD_REQUEST, { method, url }, {}, { status });

describe('the 401 rule', () => {
  test.each([
    ['401 on another screen', answered(401, 'get', '/api/me/rooms'), '/rooms', true],
    ['401 on a room screen', answered(401, 'get', '/api/rooms/4/messages'), '/rooms/4', true],
    ['401 to the profile update on settings', answered(401, 'put', '/api/me'), '/settings', true],
    ['401 on the login screen', answered(401, 'post', '/api/auth/login'), '/login', false],
    ['401 below the login path', answered(401, 'get', '/api/me/rooms'), '/login/again', false],
    ['401 on the login path in capitals', answered(401, 'post', '/api/auth/login'), '/LOGIN', false],
    ['401 to the password change', answered(401, 'put', '/api/me/password'), '/settings', false],
    ['401 to another method on the password path', answered(401, 'get', '/api/me/password'), '/settings', true],
    ['403 elsewhere', answered(403, 'get', '/api/me/rooms/9/members'), '/rooms', false],
    ['500 elsewhere', answered(500, 'get', '/api/me/rooms'), '/rooms', false],
    ['network error', new AxiosError('Network Error', AxiosError.ERR_NETWORK, { url: '/api/me/rooms' }), '/rooms', false],
  ])('%s', (_, error, path, ends) => {
    expect(endsSessionOn(error, path)).toBe(ends);
  });
});

describe('the session rules on a client', () => {
  let loadLogin;
  let path;
  let network;
  let client;

  beforeEach(() => {
    loadLogin = vi.fn();
    path = '/rooms';
    network = fakeAdapter((config) => (config.url === '/api/me/rooms' ? { status: 401 } : { data: 'ok' }));
    client = installSessionRules(axios.create({ baseURL: 'https://a.example', adapter: network.adapter }), {
      currentPath: () => path,
      loadLogin,
    });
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

  afterEach(() => localStorage.clear());

  test('a 401 removes the session keys, keeps the settings, loads the login page and still fails', async () => {
    await expect(client.get('/api/me/rooms')).rejects.toMatchObject({ response: { status: 401 } });
    expect(['accessToken', 'user', 'serverUrl'].map((key) => localStorage.getItem(key))).toEqual([null, null, null]);
    expect(localStorage.getItem('themePreference')).toBe('dark');
    expect(localStorage.getItem('expandedRoomIds')).toBe('[1]');
    expect(loadLogin).toHaveBeenCalledTimes(1);
  });

  test('a 401 while on the login path leaves everything as it is', async () => {
    path = '/login';
    await expect(client.get('/api/me/rooms')).rejects.toBeInstanceOf(AxiosError);
    expect(localStorage.getItem('accessToken')).toBe('tok-1');
    expect(loadLogin).not.toHaveBeenCalled();
  });

  test('every request carries the stored token, read at the moment it is sent', async () => {
    await client.get('/api/other');
    localStorage.setItem('accessToken', 'tok-2');
    await client.get('/api/other');
    expect(network.requests.map((config) => config.headers.Authorization)).toEqual(['Bearer tok-1', 'Bearer tok-2']);
  });

  test.each([
    ['no stored token', () => localStorage.removeItem('accessToken'), {}],
    ['an empty stored token', () => localStorage.setItem('accessToken', ''), {}],
    ['a request marked withoutToken', () => {}, { withoutToken: true }],
  ])('%s sends no Authorization header', async (_, arrange, options) => {
    arrange();
    await client.get('/api/other', options);
    expect(network.requests[0].headers.Authorization).toBeUndefined();
  });
});
