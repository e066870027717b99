import axios, { AxiosError } from 'axios';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { fakeAdapter } from '../test/fakeAdapter.js';
import { installSessionRules, refusesSession } from './sessionRules.js';

const answered = (status, method, url) =>
  new AxiosError('failed', AxiosError.ERR_BAD_REQUEST, { method, url }, {}, { status });

describe('the 401 rule', () => {
  test.each([
    ['401 to the room list', answered(401, 'get', '/api/me/rooms'), true],
    ['401 to the sign-in', answered(401, 'post', '/api/auth/login'), true],
    ['401 to the profile update', answered(401, 'put', '/api/me'), true],
    ['401 to the password change', answered(401, 'put', '/api/me/password'), false],
    ['401 to another method on the password path', answered(401, 'get', '/api/me/password'), true],
    ['403', answered(403, 'get', '/api/me/rooms/9/members'), false],
    ['500', answered(500, 'get', '/api/me/rooms'), false],
    ['network error', new AxiosError('Network Error', AxiosError.ERR_NETWORK, { url: '/api/me/rooms' }), false],
  ])('%s', (_, error, refuses) => {
    expect(refusesSession(error)).toBe(refuses);
  });
});

describe('the session rules on a client', () => {
  let announce;
  let network;
  let client;

  beforeEach(() => {
    announce = vi.fn();
    network = fakeAdapter((config) => (config.url === '/api/me/rooms' ? { status: 401 } : { data: 'ok' }));
    client = installSessionRules(axios.create({ baseURL: 'https://a.example', adapter: network.adapter }), { announce });
    localStorage.setItem('accessToken', 'tok-1');
  });

  afterEach(() => localStorage.clear());

  test('a refused session is announced before the caller hears of the failure', async () => {
    const failure = client.get('/api/me/rooms').catch((error) => {
      expect(announce).toHaveBeenCalledWith(error);
      return error;
    });
    expect(await failure).toMatchObject({ response: { status: 401 } });
    expect(announce).toHaveBeenCalledTimes(1);
    await client.get('/api/other');
    expect(announce).toHaveBeenCalledTimes(1);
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
