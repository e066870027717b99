import { describe, expect, test } from 'vitest';
import { toMqttUrl } from './toMqttUrl.js';

describe('toMqttUrl', () => {
  test.each([
    ['https with host and port', 'https://chat.example.com:8443', 'wss://chat.example.com:8443/mqtt'],
    ['http becomes ws', 'http://127.0.0.1:4000', 'ws://127.0.0.1:4000/mqtt'],
    ['a path stays', 'https://example.com/base', 'wss://example.com/base/mqtt'],
    ['a trailing slash stays', 'https://example.com/', 'wss://example.com//mqtt'],
    ['only the leading scheme changes', 'https://http.example.com', 'wss://http.example.com/mqtt'],
    ['no http prefix only gains the path', 'example.com', 'example.com/mqtt'],
  ])('%s', (_, base, expected) => {
    expect(toMqttUrl(base)).toBe(expected);
  });

  test.each([[undefined], [null], [42], [{}]])('a base of %j throws', (base) => {
    expect(() => toMqttUrl(base)).toThrow(TypeError);
  });
});
