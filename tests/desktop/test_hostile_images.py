"""A hostile page against the image commands and the files the user picked, as a whole
program: tiny files that declare huge images, floods of decodes, large pixel answers, and a
picked path that is later a link, a device or a pipe. Each ends in a clear refusal or a bounded
result: the program's memory stays within 300 MB of its idle figure (/proc) and its main loop
keeps answering (a second probe connection, asked all along)."""

import json
import os
import struct
import threading
import time
import zlib

import pytest

import kelvo_harness as harness
from page_calls import call
from test_permissions_and_commands import SaveDialog

MB = 1000 * 1000
MEMORY_BOUND = 300 * MB
# The main loop may not stall for 250 ms; on a loaded machine a probe's round trip adds its
# own delay, so the test allows a generous second.
STALL_BOUND = 1.0


def png(width, height, bits=1, colour=0, rows=None):
    """A grey PNG that declares width x height; `rows` rows of pixel data (all of them when
    None), each of zeros, so even a large image is a small file."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    row = b"\0" * (1 + (width * bits + 7) // 8)
    data = zlib.compress(row * (height if rows is None else rows), 9)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bits, colour, 0, 0, 0))
            + chunk(b"IDAT", data) + chunk(b"IEND", b""))


def gif(width, height):
    return (b"GIF89a" + struct.pack("<HHBBB", width, height, 0, 0, 0) + b","
            + struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x02\x02\x44\x01\x00;")


def status_kib(pid, key):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    raise KeyError(key)


class Watch:
    """The program's peak memory over its idle figure and the longest wait for its main loop
    while the body runs."""

    def __init__(self, app):
        self.app = app

    def __enter__(self):
        self.idle = status_kib(self.app.pid, "VmRSS") * 1024
        with open(f"/proc/{self.app.pid}/clear_refs", "w") as clear:
            clear.write("5")   # the peak starts again from here
        self.heartbeat = harness.Probe(self.app.socket_path)
        # A page that has just loaded still keeps the main loop busy: wait until it is quiet.
        harness.wait_until(lambda: self._round_trip() < 0.05, timeout=30, interval=0.01,
                           what="a quiet main loop")
        self.stop = threading.Event()
        self.longest = 0.0
        self.thread = threading.Thread(target=self._beat, daemon=True)
        self.thread.start()
        return self

    def _round_trip(self):
        start = time.monotonic()
        self.heartbeat.request("refusals", timeout=60)
        return time.monotonic() - start

    def _beat(self):
        while not self.stop.is_set():
            start = time.monotonic()
            try:
                self.heartbeat.request("refusals", timeout=60)
            except Exception:
                return
            self.longest = max(self.longest, time.monotonic() - start)

    def __exit__(self, *failure):
        self.stop.set()
        self.thread.join(timeout=70)
        self.heartbeat.close()
        self.peak = status_kib(self.app.pid, "VmHWM") * 1024 - self.idle
        print(f"peak +{self.peak / MB:.0f} MB, longest main-loop wait {self.longest * 1000:.0f} ms")

    def check(self):
        assert self.peak < MEMORY_BOUND, f"+{self.peak / MB:.0f} MB at the peak"
        assert self.longest < STALL_BOUND, f"the main loop did not answer for {self.longest:.2f} s"


def invoke_all(app, files, command="kv/image/decode_bytes", timeout=120):
    """Sends every file at once and answers each call's {"value"} or {"error"}."""
    listed = json.dumps([list(f) for f in files])
    return app.probe.eval(f"""
        const shell = window.__KELVO_SHELL__;
        const files = {listed}.map((bytes) => new Uint8Array(bytes));
        return await Promise.all(files.map((file) => shell.invoke({json.dumps(command)}, file, {{ headers: {{}} }})
          .then((value) => ({{ value }}), (error) => ({{ error: String(error) }}))));""", timeout=timeout)


LARGER = "the image is larger than 16777216 pixels"
TOO_MANY_BYTES = "too many image bytes held for this page"

DECLARED = [
    ("png_60000_square", [png(60000, 60000, rows=1)], {LARGER}),
    ("gif_35_bytes", [gif(65535, 65535)], {LARGER}),
    ("png_8192_square", [png(8192, 8192, rows=1)], {LARGER}),
    # 16 images of 64 MiB each: the page's bytes run out long before, the rest is refused.
    ("sixteen_4096_squares", [png(4096, 4096)] * 16, {"value", TOO_MANY_BYTES}),
    ("twenty_four_at_once", [png(4096, 4096)] * 24, {"value", TOO_MANY_BYTES}),
]


@pytest.mark.parametrize("files, outcomes", [c[1:] for c in DECLARED], ids=[c[0] for c in DECLARED])
def test_images_are_refused_past_their_size_and_the_pages_bytes(page, files, outcomes):
    with Watch(page) as watch:
        answers = invoke_all(page, files)
    seen = {"value" if "value" in a else a["error"].split(" (")[0] for a in answers}
    assert seen == outcomes, answers
    watch.check()
    assert call(page, "kv/window/is_visible") == {"value": True}


def test_pixel_answers_are_bounded_and_written_off_the_main_loop(page):
    # One after the other: decoding both at once would need more than the page's bytes.
    large, small = (invoke_all(page, [png(side, side)])[0]["value"] for side in (4096, 512))
    with Watch(page) as watch:
        refused = call(page, "kv/image/pixel_data", json.dumps({"id": large}))
        length = page.probe.eval(f"""
            const shell = window.__KELVO_SHELL__;
            let length = 0;
            for (let i = 0; i < 4; i++)
              length = (await shell.invoke('kv/image/pixel_data', {{ id: {small} }})).length;
            return length""", timeout=120)
    assert refused == {"error": "the image has 16777216 pixels; an answer carries those of at most 262144"}
    assert length == 4 * ((512 * 512 * 4 + 2) // 3)
    watch.check()


@pytest.fixture
def picked(page, display, tmp_path):
    """A path the user picked in the save dialog, which the test then replaces."""
    path = tmp_path / "picked.png"
    assert SaveDialog(page, display, "picked.png").choose(path) == {"value": str(path)}
    return path


def outside_file(tmp_path):
    secret = tmp_path / "outside" / "secret.png"
    secret.parent.mkdir()
    secret.write_bytes(png(1, 1))
    return secret


REPLACED = [
    ("link_out_of_the_scope", lambda p, t: p.symlink_to(outside_file(t)), "it is a symbolic link"),
    ("link_to_dev_zero", lambda p, t: p.symlink_to("/dev/zero"), "it is a symbolic link"),
    ("fifo", lambda p, t: os.mkfifo(p), "not a regular file"),
]


@pytest.mark.parametrize("replace, why", [c[1:] for c in REPLACED], ids=[c[0] for c in REPLACED])
def test_a_picked_path_is_read_only_as_the_regular_file_there(page, picked, tmp_path, replace, why):
    replace(picked, tmp_path)
    path = json.dumps(str(picked))
    with Watch(page) as watch:
        decoded = call(page, "kv/image/decode_path", json.dumps({"path": str(picked)}))
        opened = call(page, "kv/fs/open", f"{{ path: {path}, append: true }}")
        written = (call(page, "kv/fs/write", "new Uint8Array([1, 2, 3])",
                        json.dumps({"headers": {"id": opened["value"]}})) if "value" in opened else opened)
    assert decoded == {"error": f"cannot read {picked}: {why}"}
    assert written == {"error": f"cannot read {picked}: {why}"}
    watch.check()
    secret = tmp_path / "outside" / "secret.png"
    assert not secret.exists() or secret.read_bytes() == png(1, 1)


def test_a_refused_path_with_a_nul_is_shown_whole(page):
    answer = call(page, "kv/image/decode_path", "{ path: '/tmp/picked\\0/../../etc/passwd' }")
    assert answer == {"error": "Forbidden path: /tmp/picked\\x00/../../etc/passwd was not chosen in a save dialog"}
