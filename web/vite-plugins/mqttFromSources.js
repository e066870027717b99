// MQTT.js's ready-made browser bundle carries a whole set of stand-ins for Node's core modules.
// The page build takes the client from its own sources instead and gives it only the few
// stand-ins a WebSocket connection uses; the transports the page never opens (TCP, TLS, SOCKS,
// Node's WebSocket) get empty modules.
import { createRequire } from 'node:module';
import { join } from 'node:path';

const EMPTY = '\0kelvo-empty-module';
const URL_PARSE = '\0kelvo-url-parse';
// `lru-cache` serves only topic aliases of protocol version 5; the page speaks 3.1.1.
const UNUSED = new Set(['net', 'tls', 'dns', 'stream', 'util', 'assert', 'socks', 'ws', 'fs', 'lru-cache']);
// The client reads the broker address with Node's old URL parser; these are the fields it uses,
// taken from the standard URL (an absent port is null, as there).
const URL_PARSE_SOURCE = `
exports.parse = function parse(text) {
  const url = new URL(text);
  const query = {};
  url.searchParams.forEach((value, key) => { query[key] = value; });
  return {
    protocol: url.protocol,
    hostname: url.hostname,
    port: url.port === '' ? null : url.port,
    path: url.pathname + url.search,
    query,
    auth: url.username ? decodeURIComponent(url.username) + (url.password ? ':' + decodeURIComponent(url.password) : '') : null,
  };
};
`;
// Files of the client that use the globals `process` or `Buffer` without importing them.
const USES_GLOBALS = /[\\/]node_modules[\\/](mqtt[\\/]build|mqtt-packet|bl|process-nextick-args)[\\/][^\\]*\.js$/;

export function mqttFromSources(root) {
  const require = createRequire(join(root, 'package.json'));
  const shims = {
    mqtt: require.resolve('mqtt/mqtt'),
    buffer: require.resolve('buffer/'),
    events: require.resolve('events/'),
    process: require.resolve('process/browser.js'),
  };
  return {
    name: 'kelvo-mqtt-from-sources',
    enforce: 'pre',
    resolveId(source, importer) {
      const bare = source.replace(/^node:/, '').replace(/\/$/, '');
      if (bare === 'mqtt' && source === 'mqtt') return shims.mqtt;
      if (!importer || !/[\\/]node_modules[\\/]/.test(importer)) return null;
      if (bare === 'url') return URL_PARSE;
      if (UNUSED.has(bare)) return EMPTY;
      if (bare in shims && bare !== 'mqtt') return shims[bare];
      return null;
    },
    load(id) {
      if (id === EMPTY) return 'module.exports = {};';
      if (id === URL_PARSE) return URL_PARSE_SOURCE;
      return null;
    },
    transform(code, id) {
      if (!USES_GLOBALS.test(id)) return null;
      let head = '';
      if (/\bprocess\b/.test(code)) head += `var process = require(${JSON.stringify(shims.process)});\n`;
      if (/\bBuffer\b/.test(code) && !/require\(["']buffer["']\)/.test(code)) {
        head += `var Buffer = require(${JSON.stringify(shims.buffer)}).Buffer;\n`;
      }
      return head ? { code: head + code, map: null } : null;
    },
  };
}
