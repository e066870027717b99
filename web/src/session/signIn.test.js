import { afterEach, beforeEach, describe, expect, test } from 'vitest';
import { DEFAULT_API_BASE_URL, DEFAULT_MQTT_URL } from '../api/builtinEndpoints.js';
import { apiClient, directoryClient } from '../api/clients.js';
import { getApiBaseUrl, getMqttUrl, setApiBaseUrl, setMqttUrl } from '../api/endpoints.js';
import { fakeAdapter } from '../test/fakeAdapter.js';
import { signIn } from './signIn.js';

const user = { id: 7, email: 'ann@example.com', displayName: 'Ann' };
const goodAnswer = { status: 200, data: { accessToken: 'tok-new', user } };

let directory;
let server;

function world({ directoryAnswer, signInAnswer = goodAnswer }) {
  directory = fakeAdapter(() => directoryAnswer);
  server = fakeAdapter(() => signInAnswer);
  directoryClient.defaults.adapter = directory.adapter;
  apiClient.defaults.adapter = server.adapter;
}

const storedSession = () => ['accessToken', 'user', 'serverUrl'].map((key) => localStorage.getItem(key));

beforeEach(() => {
  setApiBaseUrl(DEFAULT_API_BASE_URL);
  setMqttUrl(DEFAULT_MQTT_URL);
});

afterEach(() => {
  window.history.replaceState(null, '', '/');
  delete directoryClient.defaults.adapter;
  delete apiClient.defaults.adapter;
  localStorage.clear();
});

describe('the directory chooses the server', () => {
  test.each([
    ['an https server', { data: { serverUrl: 'https://b.example:8443' } }, 'https://b.example:8443'],
    ['http on loopback', { data: { serverUrl: 'http://127.0.0.1:5123' } }, 'http://127.0.0.1:5123'],
    ['http on localhost', { data: { serverUrl: 'http://localhost:5123' } }, 'http://localhost:5123'],
    ['404', { status: 404 }, DEFAULT_API_BASE_URL],
    ['500', { status: 500 }, DEFAULT_API_BASE_URL],
    ['no answer', 'network', DEFAULT_API_BASE_URL],
    ['no serverUrl', { data: { other: 1 } }, DEFAULT_API_BASE_URL],
    ['a serverUrl that is not text', { data: { serverUrl: 42 } }, DEFAULT_API_BASE_URL],
    ['plain http to another host', { data: { serverUrl: 'http://evil.example' } }, DEFAULT_API_BASE_URL],
    ['http to a host that only starts like loopback', { data: { serverUrl: 'http://127.0.0.1.evil.example' } }, DEFAULT_API_BASE_URL],
    ['a script URL', { data: { serverUrl: 'javascript:alert(1)' } }, DEFAULT_API_BASE_URL],
    ['a relative path', { data: { serverUrl: '/elsewhere' } }, DEFAULT_API_BASE_URL],
    ['an empty text', { data: { serverUrl: '' } }, DEFAULT_API_BASE_URL],
  ])('%s', async (_, directoryAnswer, expected) => {
    world({ directoryAnswer });
    await expect(signIn('ann@example.com', 'pw')).resolves.toEqual({ token: 'tok-new', user });
    expect(directory.requests[0].params).toEqual({ email: 'ann@example.com' });
    expect(server.requests[0].baseURL).toBe(expected);
    expect(getApiBaseUrl()).toBe(expected);
    expect(getMqttUrl()).toBe(expected === DEFAULT_API_BASE_URL ? DEFAULT_MQTT_URL : expected.replace(/^http/, 'ws') + '/mqtt');
    expect(storedSession()).toEqual(['tok-new', JSON.stringify(user), expected]);
  });

  test('a failed lookup after a sign-in elsewhere goes back to the default, not the earlier server', async () => {
    world({ directoryAnswer: { data: { serverUrl: 'https://b.example' } } });
    await signIn('ann@example.com', 'pw');
    world({ directoryAnswer: 'network' });
    await signIn('ann@example.com', 'pw');
    expect(getApiBaseUrl()).toBe(DEFAULT_API_BASE_URL);
    expect(localStorage.getItem('serverUrl')).toBe(DEFAULT_API_BASE_URL);
  });
});

describe('a sign-in that fails', () => {
  beforeEach(() => {
    // The login screen's path, where a 401 is the screen's own business.
    window.history.replaceState(null, '', '/login');
    setApiBaseUrl('https://previous.example');
    setMqttUrl('wss://previous.example/mqtt');
    localStorage.setItem('accessToken', 'tok-old');
  });

  test.each([
    ['401 from the server', { status: 401 }],
    ['no answer', 'network'],
    ['an answer without a token', { data: { user } }],
    ['an empty token', { data: { accessToken: '', user } }],
    ['a token that is not text', { data: { accessToken: 5, user } }],
    ['no user', { data: { accessToken: 'tok-new' } }],
    ['a null user', { data: { accessToken: 'tok-new', user: null } }],
    ['a user that is a list', { data: { accessToken: 'tok-new', user: [user] } }],
    // A user the screens cannot read would blank the window, then and at every start.
    ['a numeric display name', { data: { accessToken: 'tok-new', user: { ...user, displayName: 42 } } }],
    ['an e-mail that is not text', { data: { accessToken: 'tok-new', user: { ...user, email: null } } }],
    ['an id that is an object', { data: { accessToken: 'tok-new', user: { ...user, id: { n: 7 } } } }],
    ['a body that is not JSON', { data: '<html>' }],
  ])('%s: rejects, stores nothing and restores the endpoints', async (_, signInAnswer) => {
    world({ directoryAnswer: { data: { serverUrl: 'https://b.example' } }, signInAnswer });
    await expect(signIn('ann@example.com', 'pw')).rejects.toBeInstanceOf(Error);
    expect(storedSession()).toEqual(['tok-old', null, null]);
    expect(getApiBaseUrl()).toBe('https://previous.example');
    expect(getMqttUrl()).toBe('wss://previous.example/mqtt');
  });
});

test('the sign-in request never carries the token of an earlier session', async () => {
  localStorage.setItem('accessToken', 'tok-old');
  world({ directoryAnswer: { data: { serverUrl: 'https://b.example' } } });
  await signIn('ann@example.com', 'pw');
  expect(server.requests[0].headers.Authorization).toBeUndefined();
  expect(directory.requests[0].headers.Authorization).toBeUndefined();
  expect(JSON.parse(server.requests[0].data)).toEqual({ email: 'ann@example.com', password: 'pw' });
});
