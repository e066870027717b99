"""Saving a file from a chat room in the real program, signed in against the development
server: the save dialog's path gets exactly the file's bytes; a cancelled dialog writes
nothing."""

import base64
import json

import pytest

import kelvo_harness as harness
from kelvo_harness import wait_until, x11

READER = "minji@kelvo.test"
WRITER = "junho@kelvo.test"
ROOM = 1
NAME = "보고서.bin"
# The room's seed holds other files too: this one is told by its name.
BUBBLE = f"[...document.querySelectorAll('.file-bubble')].find((b) => b.textContent.includes({json.dumps(NAME)}))"
DATA = bytes(range(256)) + "보고서 본문\r\n".encode() + b"\x00end"


@pytest.fixture
def room(display, launch, dev_server):
    dev_server.control(f"rooms/{ROOM}/messages", {
        "from": WRITER, "minutesAgo": 1,
        "file": {"name": NAME, "contentType": "application/octet-stream",
                 "base64": base64.b64encode(DATA).decode()}})
    app = launch(env=dev_server.probe_env())
    app.main = wait_until(lambda: harness.visible_windows(display, app.pid), timeout=30,
                          what="window main to be mapped")[0]
    dev_server.sign_in(app, READER, f"/rooms/{ROOM}")
    app.probe.wait_for(f"return Boolean({BUBBLE})", timeout=20, what="the file's bubble")
    return app


def open_save_dialog(app, display):
    app.probe.eval(f"{BUBBLE}.click(); return true")
    return wait_until(
        lambda: next((w for w in harness.visible_windows(display, app.pid) if w != app.main), None),
        timeout=30, what="the save dialog")


def keys(display, dialog, *names):
    x11(display, "xdotool", "windowfocus", "--sync", str(dialog))
    x11(display, "xdotool", "key", "--clearmodifiers", *names)


def choose(display, dialog, path):
    keys(display, dialog, "ctrl+a")
    x11(display, "xdotool", "type", "--delay", "10", str(path))
    keys(display, dialog, "Return")


def test_saving_a_file_from_a_room_writes_exactly_its_bytes(room, display, tmp_path):
    target = tmp_path / "saved.bin"
    choose(display, open_save_dialog(room, display), target)
    wait_until(lambda: target.exists() and target.read_bytes() == DATA, timeout=30,
               what="the file's bytes at the chosen path")
    assert sorted(p.name for p in tmp_path.iterdir() if p.is_file()) == ["saved.bin"]


def test_a_cancelled_save_writes_nothing(room, display, tmp_path):
    folder = tmp_path / "out"
    folder.mkdir()
    keys(display, open_save_dialog(room, display), "Escape")
    wait_until(lambda: harness.visible_windows(display, room.pid) == [room.main],
               what="the dialog to close")
    # A second save, chosen this time, runs after the first has ended: only its file appears.
    second = folder / "second.bin"
    choose(display, open_save_dialog(room, display), second)
    wait_until(lambda: second.exists() and second.read_bytes() == DATA, timeout=30,
               what="the second save")
    assert sorted(p.name for p in folder.iterdir()) == ["second.bin"]
