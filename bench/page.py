"""Scripts run inside the page (as the body of an async function), the same in every host.
Each waits for its condition itself with a deadline, so one round trip gives one figure, and
"on screen" means: the text is laid out inside the viewport and one frame has been drawn
since."""

import json

HELPERS = r"""
const until = async (test, ms, what) => {
  const end = performance.now() + ms;
  for (;;) {
    const value = test();
    if (value) return value;
    if (performance.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 10));
  }
};
const painted = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
const link = (text) => [...document.querySelectorAll('a')].find((a) => a.textContent.includes(text));
const onScreen = (mark) => {
  const node = document.evaluate('//text()[contains(., ' + JSON.stringify(mark) + ')]', document.body,
    null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
  if (!node) return false;
  const range = document.createRange();
  const at = node.data.indexOf(mark);
  range.setStart(node, at);
  range.setEnd(node, at + mark.length);
  const box = range.getBoundingClientRect();
  return box.height > 0 && box.bottom > 0 && box.top < innerHeight;
};
"""


def _script(body, **values):
    consts = "".join(f"const {name} = {json.dumps(value)};\n" for name, value in values.items())
    return HELPERS + consts + body


def login_painted():
    """The login form's first paint as an epoch time in ms, or null before the form is there.
    The page's first contentful paint is used when the engine reports it, else now."""
    return _script(r"""
if (!document.querySelector('input[type=password]')) return null;
const paint = performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint');
return { at: performance.timeOrigin + (paint ? paint.startTime : performance.now()), fromPaintTiming: !!paint };
""")


def sign_in(email, password, room_name):
    """ms from pressing the sign-in button to the room list on screen."""
    return _script(r"""
const set = (input, value) => {
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);
  input.dispatchEvent(new Event('input', { bubbles: true }));
};
set(document.querySelector('input[type=email]'), email);
set(document.querySelector('input[type=password]'), password);
await painted();
const start = performance.now();
document.querySelector('button[type=submit]').click();
await until(() => link(roomName), 30000, 'the room list');
await painted();
return performance.now() - start;
""", email=email, password=password, roomName=room_name)


def enter_room(room_name, mark, timeout_ms):
    """ms from a click on the room in the list to the mark (its last message) on screen."""
    return _script(r"""
const start = performance.now();
link(roomName).click();
await until(() => onScreen(mark), timeoutMs, mark);
await painted();
return performance.now() - start;
""", roomName=room_name, mark=mark, timeoutMs=timeout_ms)


def back_to_room_list(room_name):
    return _script(r"""
history.back();
await until(() => location.pathname === '/rooms' && link(roomName), 30000, 'the room list');
await painted();
return true;
""", roomName=room_name)


def watch_live_rows():
    """Notes, per mark `bench-live-…`, the epoch ms when its row was first on screen."""
    return _script(r"""
window.__benchSeen = {};
new MutationObserver((changes) => {
  for (const change of changes)
    for (const node of change.addedNodes)
      for (const mark of (node.textContent || '').match(/bench-live-\d+-\d+/g) || [])
        if (!(mark in __benchSeen)) {
          __benchSeen[mark] = 0;
          requestAnimationFrame(() => setTimeout(() => { __benchSeen[mark] = Date.now(); }, 0));
        }
}).observe(document.body, { childList: true, subtree: true });
return true;
""")


def live_row_seen(mark, timeout_ms):
    """The epoch ms when the row of mark was on screen (waits up to timeout_ms), or null."""
    return _script(r"""
try { return await until(() => window.__benchSeen[mark], timeoutMs, mark); } catch { return null; }
""", mark=mark, timeoutMs=timeout_ms)
