"""The page's calls through the bridge (the `page` fixture is in conftest.py)."""

import json


def call(app, command, args="{}", options="{}", timeout=10.0):
    """The page's call: {"value": answer} or {"error": text}. args and options are script
    expressions, so raw bytes can be given as `new Uint8Array([...])`."""
    return app.probe.eval(
        f"try {{ return {{ value: await window.__KELVO_SHELL__.invoke({json.dumps(command)}, {args}, {options}) }}; }}"
        " catch (error) { return { error: String(error) }; }", timeout=timeout)


def invalid(command, key):
    """The start of the bridge's invalid-argument text for that key."""
    return f"invalid args `{key}` for command `{command}`: "


def check_rows(app, rows):
    """Each row is (command, args, expected); expected is a value, or invalid(...) text for an
    error that starts with it, or a callable that judges the answer."""
    for command, args, expected in rows:
        answer = call(app, command, args)
        where = f"{command} {args}: {answer}"
        if callable(expected):
            assert expected(answer), where
        elif isinstance(expected, str) and expected.startswith("invalid args"):
            assert answer.get("error", "").startswith(expected), where
        else:
            assert answer == {"value": expected}, where
