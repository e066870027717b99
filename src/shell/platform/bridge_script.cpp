/*
 * Builds the page's half of the bridge by filling three placeholders in a fixed script: the
 * handler's name, the token as a JSON string literal, and the limits as a JSON array of [field,
 * limit] pairs. The script defines a frozen, non-configurable object on window. Its invoke packs a
 * call into the message shape read_bridge_message reads and refuses an oversize field itself. Its
 * callback, dropCallback and deliver keep a map from numeric ids to functions, through which the
 * native side delivers events.
 */
#include "shell/platform/bridge_script.h"

#include "shell/platform/bridge_message.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace shell {

namespace {

// The script does nothing if the object already exists or the handler is missing, so a second
// injection changes nothing. postMessage is bound once at the start. Byte buffers travel as base64
// text with headers; any other argument travels as JSON args, with undefined becoming {}. Limits
// are compared with string .length, counted in UTF-16 units like BridgeLengths. A reply that is a
// non-empty string is parsed as JSON, and anything else gives null. Callback ids start at 1.
// deliver ignores an unknown id and logs a callback's exception instead of throwing it.
constexpr std::string_view kScript = R"js((function () {
  'use strict';
  if (Object.prototype.hasOwnProperty.call(window, '__KELVO_SHELL__')) return;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const transport = handlers && handlers.@HANDLER@;
  if (!transport) return;
  const post = transport.postMessage.bind(transport);
  const token = @TOKEN@;
  const limits = @LIMITS@;
  const callbacks = new Map();
  let nextCallback = 1;

  function asBytes(value) {
    if (value instanceof ArrayBuffer) return new Uint8Array(value);
    if (ArrayBuffer.isView(value)) return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
    return null;
  }

  // Script messages reach the native side as plain values, without typed arrays, so raw bytes
  // travel as base64 text.
  function toBase64(bytes) {
    if (typeof bytes.toBase64 === 'function') return bytes.toBase64();
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary);
  }

  function errorText(error) {
    if (typeof error === 'string') return error;
    if (error && typeof error.message === 'string') return error.message;
    return String(error);
  }

  async function invoke(command, args = {}, options = {}) {
    const bytes = asBytes(args);
    const message = bytes
      ? { cmd: String(command), bytes: toBase64(bytes), headers: JSON.stringify((options && options.headers) || {}), token }
      : { cmd: String(command), args: JSON.stringify(args === undefined ? {} : args), token };
    // Refused here as the native side would refuse it, without the cost of carrying a
    // message far past the limits over to the host first.
    for (const [field, limit] of limits) {
      const text = message[field];
      if (typeof text === 'string' && text.length > limit)
        throw 'bridge message refused: `' + field + '` is longer than ' + limit + ' bytes, the most a message may carry';
    }
    let reply;
    try {
      reply = await post(message);
    } catch (error) {
      throw errorText(error);
    }
    return typeof reply === 'string' && reply !== '' ? JSON.parse(reply) : null;
  }

  function callback(fn) {
    if (typeof fn !== 'function') throw new TypeError('callback expects a function');
    const id = nextCallback++;
    callbacks.set(id, fn);
    return id;
  }

  function dropCallback(id) {
    callbacks.delete(id);
  }

  function deliver(id, message) {
    const fn = callbacks.get(id);
    if (!fn) return;
    try {
      fn(message);
    } catch (error) {
      console.error(error);
    }
  }

  Object.defineProperty(window, '__KELVO_SHELL__', {
    value: Object.freeze({ invoke, callback, dropCallback, __deliver: deliver }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();
)js";

// The search resumes after the inserted value, so a value that itself contains the placeholder is
// not replaced again.
void replace_all(std::string& text, std::string_view placeholder, std::string_view value)
{
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

} // namespace

std::string bridge_page_script(std::string_view token)
{
    std::string script(kScript);
    replace_all(script, "@HANDLER@", kBridgeHandlerName);
    // Dumping the token through the JSON library yields a quoted, escaped string literal, whatever
    // characters the token holds.
    replace_all(script, "@TOKEN@", nlohmann::json(std::string(token)).dump());
    // In the order the native side checks them.
    auto limits = nlohmann::json::array();
    // The token is not listed because the script supplies the token itself. Headers get the args
    // limit, as in check_bridge_lengths.
    for (auto const& [field, limit] :
         {std::pair{"cmd", kBridgeLimits.command}, std::pair{"args", kBridgeLimits.args},
          std::pair{"headers", kBridgeLimits.args}, std::pair{"bytes", kBridgeLimits.bytes}})
        limits.push_back(nlohmann::json::array({field, limit}));
    replace_all(script, "@LIMITS@", limits.dump());
    return script;
}

} // namespace shell
