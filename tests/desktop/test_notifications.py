"""send_room_notification as a whole program against a fake notification server on the
test's session bus: what the server is asked to show, and what a click or a dismissal does."""

import json

import pytest

from kelvo_harness import ProbeError, wait_until, x11
from window_tools import Windows

IDENTIFIER = "com.quillarn.kelvomessenger"

# Collects the payloads of "notification-clicked" the way the page's own listener gets them.
LISTEN = """
window.__clicked = [];
const handler = window.__KELVO_SHELL__.callback((message) => window.__clicked.push(message.payload));
return await window.__KELVO_SHELL__.invoke('kv/event/listen',
    { event: 'notification-clicked', target: { kind: 'any' }, handler });
"""


@pytest.fixture
def program(display, tray_host, launch):
    app = launch()
    windows = Windows(display, app)
    app.probe.wait_for("return Boolean(window.__KELVO_SHELL__)", what="the bridge")
    return app, windows


def notify(app, args):
    return app.probe.eval(
        f"return await window.__KELVO_SHELL__.invoke('send_room_notification', {json.dumps(args)})")


def refusal(app, command, args):
    return app.probe.eval(
        f"try {{ await window.__KELVO_SHELL__.invoke({command!r}, {args}); return null }}"
        " catch (error) { return String(error) }")


def clicked(app):
    return app.probe.eval("return window.__clicked")


def test_shows_a_silent_plain_text_notification_attributed_to_the_program(program,
                                                                           notification_server):
    app, _ = program
    server = notification_server()
    args = {"title": "민수 <b>&", "body": "회의는 <i>3시</i> & \"늦지 마\"", "roomId": 42}
    assert notify(app, args) is None
    call = server.wait_for_calls(1)[0]
    assert call["summary"] == args["title"]
    # No body-markup capability: the text goes as it is and is shown as it is.
    assert call["body"] == args["body"]
    assert call["hints"]["desktop-entry"] == IDENTIFIER
    assert call["hints"]["suppress-sound"] is True
    assert call["actions"][0::2] == ["default"]
    assert call["timeout"] == -1


def test_escapes_markup_when_the_server_reads_it_and_replaces_nul(program, notification_server):
    app, _ = program
    server = notification_server("--body-markup")
    assert notify(app, {"title": "a<b>", "body": "<i>x</i> & y\u0000z", "roomId": 1}) is None
    call = server.wait_for_calls(1)[0]
    assert call["summary"] == "a<b>"
    assert call["body"] == "&lt;i&gt;x&lt;/i&gt; &amp; y\ufffdz"


def test_clicking_the_notification_shows_and_focuses_the_window_and_tells_the_page(
        program, notification_server):
    app, windows = program
    server = notification_server()
    app.probe.eval(LISTEN)
    windows.close()
    windows.wait_hidden()

    assert notify(app, {"title": "a", "body": "b", "roomId": 42}) is None
    assert notify(app, {"title": "c", "body": "d", "roomId": -3}) is None
    first, second = server.wait_for_calls(2)
    server.click(first["id"])
    windows.wait_shown_and_focused()
    assert app.probe.wait_for("return window.__clicked.length === 1 && window.__clicked") == [42]

    # Each notification reports its own room; a second click on the first one is not acted on.
    server.click(second["id"])
    server.click(first["id"])
    wait_until(lambda: len(clicked(app)) >= 2, what="the second click")
    notify(app, {"title": "e", "body": "f", "roomId": 7})
    server.click(server.wait_for_calls(3)[2]["id"])
    wait_until(lambda: len(clicked(app)) >= 3, what="the third click")
    assert clicked(app) == [42, -3, 7]


def test_a_dismissed_notification_changes_nothing(program, notification_server):
    app, windows = program
    server = notification_server()
    app.probe.eval(LISTEN)
    windows.close()
    windows.wait_hidden()

    notify(app, {"title": "a", "body": "b", "roomId": 5})
    server.dismiss(server.wait_for_calls(1)[0]["id"], reason=1)
    # The dismissal reached the program before the answer to the next notification, which
    # comes from the same server; clicking that one shows what the dismissal did: nothing.
    notify(app, {"title": "c", "body": "d", "roomId": 6})
    later = server.wait_for_calls(2)[1]
    assert not windows.is_viewable()
    server.click(later["id"])
    windows.wait_shown_and_focused()
    wait_until(lambda: clicked(app), what="the click")
    assert clicked(app) == [6]


def test_a_reloaded_page_hears_each_click_once(program, notification_server):
    app, _ = program
    server = notification_server()
    before = app.probe.eval(LISTEN)
    app.probe.eval("location.reload(); return true")
    app.probe.wait_for("return document.readyState === 'complete' && window.__clicked === undefined"
                       " && Boolean(window.__KELVO_SHELL__)", what="the reloaded page")
    after = app.probe.eval(LISTEN)
    assert after != before  # listener ids are never reused
    notify(app, {"title": "a", "body": "b", "roomId": 11})
    server.click(server.wait_for_calls(1)[0]["id"])
    wait_until(lambda: clicked(app), what="the click")
    # The old page's listener is gone with its page: it delivers nothing into the new one. A
    # second notification's click is the barrier that the first click is complete.
    notify(app, {"title": "c", "body": "d", "roomId": 12})
    server.click(server.wait_for_calls(2)[1]["id"])
    wait_until(lambda: 12 in clicked(app), what="the second click")
    assert clicked(app) == [11, 12]


def test_without_a_notification_server_the_command_answers_null_and_harms_nothing(program):
    app, windows = program
    assert notify(app, {"title": "a", "body": "b", "roomId": 1}) is None
    assert app.probe.eval("return await window.__KELVO_SHELL__.invoke('flag_unread')") is None
    assert app.process.poll() is None
    assert windows.is_viewable()


def test_a_hung_notification_server_does_not_hold_up_the_program(program, notification_server):
    app, windows = program
    server = notification_server("--hang")
    assert notify(app, {"title": "a", "body": "b", "roomId": 1}) is None
    server.wait_for_calls(1)
    # The call to the server is still unanswered; the program goes on serving the page.
    assert app.probe.eval("return await window.__KELVO_SHELL__.invoke('flag_unread')") is None
    windows.close()
    windows.wait_hidden()


def startup_id(display, window):
    """The activation token a window was given, as the window manager reads it."""
    value = x11(display, "xprop", "-id", str(window), "_NET_STARTUP_ID")
    return value.partition(" = ")[2].strip().strip('"') or None


def test_a_click_brings_the_window_forward_with_the_servers_activation_token(
        program, notification_server):
    app, windows = program
    server = notification_server()
    windows.close()
    windows.wait_hidden()
    notify(app, {"title": "a", "body": "b", "roomId": 8})
    call = server.wait_for_calls(1)[0]
    server.click(call["id"])
    windows.wait_shown_and_focused()
    # A window manager that prevents focus stealing raises a window only with the token of
    # the click that asked for it.
    assert wait_until(lambda: startup_id(windows.display, windows.main),
                      what="the activation token") == f"kelvo-token-{call['id']}"


def test_a_notification_the_server_shows_late_can_still_be_clicked_into_its_room(
        program, notification_server):
    app, windows = program
    # Later than the program waits for a server to say what it can show.
    server = notification_server("--late", "6")
    app.probe.eval(LISTEN)
    notify(app, {"title": "a", "body": "b", "roomId": 31})
    wait_until(lambda: server.calls() and server.calls()[0]["answered"], timeout=20,
               what="the late answer")
    server.click(server.calls()[0]["id"])
    assert wait_until(lambda: clicked(app), what="the click") == [31]
    windows.wait_shown_and_focused()


@pytest.mark.max_message_size(65536)
def test_an_overlong_notification_is_cut_to_what_a_notification_shows(program,
                                                                      notification_server):
    app, _ = program
    server = notification_server()
    # Above the bus's limit, which would end the program's connection to it, yet within what
    # the bridge takes from the page (its limit counts UTF-16 units, the bus UTF-8 bytes).
    args = {"title": "xy" + "가" * 200, "body": "ab" + "가" * 22000, "roomId": 1}
    assert notify(app, args) is None
    call = server.wait_for_calls(1)[0]
    # Cut at 256 and 4096 bytes, never inside a character.
    assert call["summary"] == "xy" + "가" * 84
    assert call["body"] == "ab" + "가" * 1364
    assert app.process.poll() is None


def test_losing_the_session_bus_ends_neither_the_program_nor_its_notifications(
        program, session_bus, notification_server):
    app, windows = program
    before = notification_server()
    notify(app, {"title": "a", "body": "b", "roomId": 1})
    before.wait_for_calls(1)
    before.stop()
    session_bus.restart()
    assert app.probe.eval("return 1 + 1") == 2
    assert app.process.poll() is None

    # The next notification goes to the bus that came back.
    after = notification_server()
    app.probe.eval(LISTEN)
    notify(app, {"title": "c", "body": "d", "roomId": 2})
    after.click(after.wait_for_calls(1)[0]["id"])
    assert wait_until(lambda: clicked(app), what="the click") == [2]
    windows.wait_shown_and_focused()


REFUSED_ARGUMENTS = [
    ("{ body: 'b' }", "title", "command send_room_notification missing required key title"),
    ("{ title: 'a', body: 'b', roomId: '42' }", "roomId", "found a string"),
    ("{ title: 'a', body: 'b', roomId: 5.5 }", "roomId", "found a floating-point number"),
    ("{ title: 'a', body: 'b', roomId: 2 ** 63 }", "roomId", "out of the signed 64-bit range"),
    ("{ title: 'a', body: 7, roomId: 1 }", "body", "found an integer"),
]


def test_ill_typed_arguments_are_refused_and_show_nothing(program, notification_server):
    app, _ = program
    server = notification_server()
    for args, key, reason in REFUSED_ARGUMENTS:
        error = refusal(app, "send_room_notification", args)
        assert error.startswith(f"invalid args `{key}` for command `send_room_notification`: "), args
        assert error.endswith(reason), args
    # A valid notification afterwards is the first and only one the server sees.
    notify(app, {"title": "x", "body": "y", "roomId": 1})
    assert [call["summary"] for call in server.wait_for_calls(1)] == ["x"]


def test_names_that_are_not_exactly_the_commands_are_not_found(program):
    app, _ = program
    for name in ["Flag_unread", "flag_unread ", "send_room_notifications", "FLAG_UNREAD"]:
        assert refusal(app, name, "{}") == f"Command {name} not found"


def test_a_sub_frame_cannot_use_the_bridge(program):
    app, _ = program
    # A frame of the page's own origin that did not receive the bridge script posts directly.
    error = app.probe.eval("""
        const frame = document.createElement('iframe');
        frame.srcdoc = '<p>x</p>';
        document.body.append(frame);
        await new Promise((resolve) => frame.addEventListener('load', resolve, { once: true }));
        try {
          await frame.contentWindow.webkit.messageHandlers.kvbridge.postMessage(
              { cmd: 'flag_unread', args: '{}', token: 'guess' });
          return 'accepted';
        } catch (error) {
          return String(error.message ?? error);
        } finally {
          frame.remove();
        }""")
    assert error == "bridge message refused"


def test_the_page_can_send_events_to_its_own_listeners(program):
    app, _ = program
    app.probe.eval("""
        const heard = window.__heard = [];
        const shell = window.__KELVO_SHELL__;
        const handler = shell.callback((message) => heard.push([message.event, message.payload]));
        await shell.invoke('kv/event/listen', { event: 'page-note', target: { kind: 'any' }, handler });
        await shell.invoke('kv/event/broadcast', { event: 'page-note', payload: { n: 1 } });
        await shell.invoke('kv/event/deliver_to',
            { event: 'page-note', target: { kind: 'window', label: 'main' }, payload: 2 });
        await shell.invoke('kv/event/deliver_to',
            { event: 'page-note', target: { kind: 'window', label: 'elsewhere' }, payload: 3 });
        await shell.invoke('kv/event/broadcast', { event: 'page-note', payload: 'last' });
        return true;""")
    # Events arrive in the order sent: once the last is in, the one for elsewhere would be too.
    heard = app.probe.wait_for("return window.__heard.some(([, payload]) => payload === 'last')"
                               " && window.__heard", what="the last event")
    assert heard == [["page-note", {"n": 1}], ["page-note", 2], ["page-note", "last"]]
