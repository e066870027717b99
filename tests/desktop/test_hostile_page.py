"""What a hostile script in the page's main frame may try against the native side, as a whole
program: texts that would be cut short, nesting that would exhaust the stack, floods of
events, documents that are not the page, and web view features beyond the grants."""

import json

import pytest

import kelvo_harness as harness
from kelvo_harness import wait_until


def call(app, command, args="{}", options="{}"):
    """The page's call through the bridge: {"value": answer} or {"error": text}."""
    return app.probe.eval(
        f"try {{ return {{ value: await window.__KELVO_SHELL__.invoke({command}, {args}, {options}) }}; }}"
        " catch (error) { return { error: String(error) }; }")


@pytest.fixture
def page(display, launch):
    app = launch()
    app.main = wait_until(lambda: harness.visible_windows(display, app.pid), timeout=15,
                          what="window main to be mapped")[0]
    app.probe.wait_for("return Boolean(window.__KELVO_SHELL__)", what="the bridge")
    return app


def still_answers(app):
    return call(app, "'kv/window/is_visible'") == {"value": True} and app.process.poll() is None


# ---- texts with a NUL ------------------------------------------------------------------------

@pytest.mark.parametrize("command", ["'flag_unread\\0exit'", "'kv/process/restart\\0exit'"],
                         ids=["own_command", "restart"])
def test_a_command_name_with_a_nul_is_refused_whole(page, command):
    assert call(page, command) == {
        "error": "bridge message refused: a text holds a NUL character"}
    assert still_answers(page)


def test_an_argument_text_with_a_nul_is_refused(page):
    answer = call(page, "'send_room_notification'", "{ title: 'a\\0b', body: 'b', roomId: 1 }")
    assert answer == {"error": "invalid args `title` for command `send_room_notification`: "
                               "the text holds a NUL character"}


# ---- nesting -----------------------------------------------------------------------------------

DEEP = "JSON.parse('['.repeat(20000) + ']'.repeat(20000))"


@pytest.mark.parametrize("command, args", [
    ("'send_room_notification'", f"{{ title: 'a', body: 'b', roomId: 1, ignored: {DEEP} }}"),
    ("'kv/event/broadcast'", f"{{ event: 'deep', payload: {DEEP} }}"),
], ids=["ignored_key", "event_payload"])
def test_deep_nesting_is_refused_and_the_program_lives_on(page, command, args):
    answer = call(page, command, args)
    assert "nested deeper than 128 levels" in answer.get("error", ""), answer
    assert still_answers(page)
