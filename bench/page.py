"""Scripts run inside the page (as the body of an async function), the same in every host.
Each waits for its condition itself with a deadline, so one round trip answers it. They only
drive the page and tell when the document holds what is awaited (laid out inside the
viewport); the time it took to reach the screen is read off the screen (bench/screen.py).

"""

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
  if (!(box.height > 0 && box.bottom > 0 && box.top < innerHeight)) return false;
  // Inside the viewport is not enough: a scroller may clip it away.
  for (let up = node.parentElement; up; up = up.parentElement) {
    if (getComputedStyle(up).overflowY === 'visible') continue;
    const clip = up.getBoundingClientRect();
    if (box.bottom <= clip.top || box.top >= clip.bottom) return false;
  }
  return true;
};
"""


def _script(body, **values):
    consts = "".join(f"const {name} = {json.dumps(value)};\n" for name, value in values.items())
    return HELPERS + consts + body


def login_shown():
    """True once the login form is in the document."""
    return "return !!document.querySelector('input[type=password]');"


def focus_email():
    """Empties the email field and puts the keyboard focus in it, ready for typing."""
    return _script(r"""
const input = document.querySelector('input[type=email]');
Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, '');
input.dispatchEvent(new Event('input', { bubbles: true }));
input.focus();
await painted();
return document.activeElement === input;
""")


def field_holds(text):
    """Waits until the focused field holds text."""
    return _script(r"""
await until(() => document.activeElement && document.activeElement.value === text, 10000, text);
return true;
""", text=text)


def ready_to_sign_in(email, password):
    """Fills in the form and leaves the focus in the password field, where Return signs in."""
    return _script(r"""
const set = (input, value) => {
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);
  input.dispatchEvent(new Event('input', { bubbles: true }));
};
set(document.querySelector('input[type=email]'), email);
const password = document.querySelector('input[type=password]');
set(password, passwordText);
password.focus();
await painted();
return document.activeElement === password;
""", email=email, passwordText=password)


def room_list_shown(room_name):
    """Waits until the room's link is in the list, inside the viewport."""
    return _script(r"""
await until(() => link(roomName) && onScreen(roomName), 30000, 'the room list');
return true;
""", roomName=room_name)


def enter_room(room_name, mark, timeout_ms):
    """Clicks the room in the list and waits for the mark (its last message) inside the
    viewport; answers the epoch ms of the click."""
    return _script(r"""
const room = await until(() => link(roomName), 30000, roomName);
const clicked = Date.now();
room.click();
await until(() => onScreen(mark), timeoutMs, mark);
return clicked;
""", roomName=room_name, mark=mark, timeoutMs=timeout_ms)


def back_to_room_list(room_name):
    return _script(r"""
history.back();
await until(() => location.pathname === '/rooms' && link(roomName), 30000, 'the room list');
await painted();
return true;
""", roomName=room_name)


def live_row_shown(mark, timeout_ms):
    """Waits until the row of mark is inside the viewport."""
    return _script(r"""
await until(() => onScreen(mark), timeoutMs, mark);
return true;
""", mark=mark, timeoutMs=timeout_ms)
