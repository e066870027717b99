"""Self-update against a hostile or stalling update server, and the program ending in the
middle of it: every answer is read within bounds (memory, progress messages, time), and no
update file outlives the process that wrote it, whether it quits, is told to end by a signal
or is killed."""

import json
import os
import signal
import time

import pytest

import kelvo_harness as harness
from kelvo_harness import wait_until
from test_self_update import (NEW_PROGRAM, NEW_VERSION, call, installed, offer,  # noqa: F401
                              short_key, start, update_server)

MIB = 1024 * 1024
OFFER_HEAD = '{"version": "' + NEW_VERSION + '", "notes": "'  # the notes text goes on
OFFER_TAIL = '"}'


def peak_kib(pid):
    """The process's peak resident memory so far (VmHWM), in KiB."""
    for line in open(f"/proc/{pid}/status"):
        if line.startswith("VmHWM:"):
            return int(line.split()[1])
    raise AssertionError("no VmHWM")


def files_beside(program):
    return sorted(p.name for p in program.parent.iterdir())


def describe_stream(server, **stream):
    """Makes the description a redirect to a stream of the update server."""
    url = server.control("updates/streams", {"name": "description.json", "type": "application/json",
                                             **stream})["url"]
    server.control("updates/description", {"status": 302, "location": url})


def offer_stream(server, signed=NEW_PROGRAM, **stream):
    """Offers an update whose package is a stream (signed as `signed`, which it is not)."""
    platforms = offer(server, {short_key(): (signed, signed)})
    platforms[short_key()]["url"] = server.control(
        "updates/streams", {"name": "package.bin", **stream})["url"]
    server.control("updates/description", {"json": {"version": NEW_VERSION, "platforms": platforms}})


@pytest.mark.parametrize("case,stream,expected", [
    ("declared_1_gib", {"head": OFFER_HEAD, "fill": 1024 * MIB, "tail": OFFER_TAIL,
                        "declaredLength": 1024 * MIB + len(OFFER_HEAD) + 2}, "failed"),
    ("endless", {"head": OFFER_HEAD, "endless": True}, "1048576 bytes it may have"),
    # 64 MiB of spaces before a valid offer, in well under a megabyte of gzip.
    ("gzip_bomb", {"fill": 64 * MIB, "tail": json.dumps({"version": NEW_VERSION}), "gzip": True},
     "1048576 bytes it may have"),
])
def test_an_oversized_description_is_refused_while_it_arrives(start, installed, update_server,
                                                              case, stream, expected):
    describe_stream(update_server, **stream)
    app = start(installed)
    before = peak_kib(app.pid)
    began = time.monotonic()
    checked = call(app, "kv/updater/check")
    assert expected in checked.get("error", ""), checked
    assert time.monotonic() - began < 20
    assert peak_kib(app.pid) - before < 100 * 1024
    assert call(app, "kv/app/version") == {"value": "0.1.25"}, "the bridge still answers"


def download_with_events(app, handle, command="kv/updater/download_and_install", timeout=60):
    """Calls the download on a progress channel: {answer | error, events}."""
    return app.probe.eval(
        "const events = [];"
        "const channel = window.__KELVO_SHELL__.callback((message) => events.push(message));"
        f"try {{ const answer = await window.__KELVO_SHELL__.invoke({json.dumps(command)},"
        f" {{ handle: {handle}, onEvent: channel }}); return {{ answer, events }}; }}"
        " catch (error) { return { error: String(error), events }; }", timeout=timeout)


def test_a_package_in_one_byte_chunks_makes_few_progress_messages(start, installed, update_server):
    size = 2 * MIB
    offer_stream(update_server, fill=size, chunkBytes=1)
    app = start(installed)
    handle = call(app, "kv/updater/check")["value"]["handle"]
    before = peak_kib(app.pid)
    result = download_with_events(app, handle, timeout=120)
    assert "does not match its signature" in result.get("error", ""), result
    chunks = [e for e in result["events"] if e["kind"] == "chunk"]
    assert sum(e["length"] for e in chunks) == size
    assert len(chunks) <= size // (64 * 1024) + 1
    assert peak_kib(app.pid) - before < 100 * 1024
    assert files_beside(installed) == ["kelvo-messenger"]


def test_a_package_longer_than_the_ceiling_is_refused_at_once(start, installed, update_server):
    offer_stream(update_server, fill=MIB, declaredLength=2048 * MIB)
    app = start(installed)
    handle = call(app, "kv/updater/check")["value"]["handle"]
    began = time.monotonic()
    answer = call(app, "kv/updater/download_and_install", f"{{ handle: {handle} }}")
    assert "declares 2147483648 bytes" in answer.get("error", ""), answer
    assert time.monotonic() - began < 20
    assert files_beside(installed) == ["kelvo-messenger"]


STALL_SECONDS = 3


def test_a_stalled_download_fails_within_its_window(start, installed, update_server):
    # One byte every 0.9 s: under the minimum rate from the start.
    offer_stream(update_server, fill=MIB, chunkBytes=1, everyMs=900)
    app = start(installed, env={"KELVO_PROBE_UPDATE_STALL_SECONDS": str(STALL_SECONDS)})
    handle = call(app, "kv/updater/check")["value"]["handle"]
    began = time.monotonic()
    answer = call(app, "kv/updater/download_and_install", f"{{ handle: {handle} }}")
    took = time.monotonic() - began
    assert "failed" in answer.get("error", ""), answer
    assert took < STALL_SECONDS + 15, took
    assert files_beside(installed) == ["kelvo-messenger"]
    # The handle went with the failure.
    again = call(app, "kv/updater/download_and_install", f"{{ handle: {handle} }}")
    assert "no update has this handle" in again.get("error", ""), again


def start_slow_download(app):
    """Starts a download that goes on (one 64 KiB piece a second) and waits for its file."""
    handle = call(app, "kv/updater/check")["value"]["handle"]
    app.probe.eval(f"window.__KELVO_SHELL__.invoke('kv/updater/download', {{ handle: {handle} }})"
                   ".catch(() => {}); return true")
    return handle


@pytest.mark.parametrize("how", ["sigterm", "sigint", "quit"])
def test_ending_the_program_removes_its_update_files(start, installed, update_server, how):
    offer_stream(update_server, fill=64 * MIB, everyMs=1000)
    app = start(installed)
    start_slow_download(app)
    wait_until(lambda: len(files_beside(installed)) == 2, timeout=20, what="the partial package")
    if how == "quit":
        # The tray's quit item takes the same way out.
        app.probe.request("exit", code=0)
    else:
        app.process.send_signal(signal.SIGTERM if how == "sigterm" else signal.SIGINT)
    assert app.wait_exit(timeout=20) == 0
    assert files_beside(installed) == ["kelvo-messenger"]


def test_a_downloaded_package_is_removed_at_quit_and_installs_by_its_handle(start, installed,
                                                                           update_server):
    offer(update_server, {short_key(): (NEW_PROGRAM, NEW_PROGRAM)})
    app = start(installed)
    handle = call(app, "kv/updater/check")["value"]["handle"]
    downloaded = call(app, "kv/updater/download", f"{{ handle: {handle} }}")
    bytes_handle = downloaded.get("value")
    assert isinstance(bytes_handle, int) and bytes_handle != handle, downloaded
    assert len(files_beside(installed)) == 2
    for args in [f"{{ handle: {handle} }}", f"{{ handle: {handle}, bytes: {bytes_handle + 1} }}"]:
        refused = call(app, "kv/updater/install", args)
        assert refused.get("error", "").startswith("invalid args `bytes`"), refused
    app.probe.request("exit", code=0)
    assert app.wait_exit(timeout=20) == 0
    assert files_beside(installed) == ["kelvo-messenger"]
    assert installed.read_bytes() != NEW_PROGRAM

    app = start(installed)
    handle = call(app, "kv/updater/check")["value"]["handle"]
    bytes_handle = call(app, "kv/updater/download", f"{{ handle: {handle} }}")["value"]
    assert call(app, "kv/updater/install", f"{{ handle: {handle}, bytes: {bytes_handle} }}") == {"value": None}
    assert installed.read_bytes() == NEW_PROGRAM
    assert files_beside(installed) == ["kelvo-messenger"]
    installed_again = call(app, "kv/updater/install", f"{{ handle: {handle}, bytes: {bytes_handle} }}")
    assert "no update has this handle" in installed_again.get("error", ""), installed_again


def test_a_killed_download_is_cleared_by_the_next_one(start, installed, update_server):
    offer_stream(update_server, fill=64 * MIB, everyMs=1000)
    app = start(installed)
    start_slow_download(app)
    wait_until(lambda: len(files_beside(installed)) == 2, timeout=20, what="the partial package")
    leftover = [name for name in files_beside(installed) if name != "kelvo-messenger"]
    app.process.kill()
    app.wait_exit(timeout=20)
    assert (installed.parent / leftover[0]).exists(), "SIGKILL leaves it"

    # A second instance downloading: the leftover goes, its own file stays while it works.
    offer_stream(update_server, fill=64 * MIB, everyMs=1000)
    second = start(installed)
    start_slow_download(second)
    wait_until(lambda: leftover[0] not in files_beside(installed) and len(files_beside(installed)) == 2,
               timeout=20, what="the leftover to go and the new download to start")
    # A third instance's download leaves the second's file alone: it is held.
    third = start(installed)
    start_slow_download(third)
    wait_until(lambda: len(files_beside(installed)) == 3, timeout=20, what="the third download")
    for app in (second, third):
        app.process.send_signal(signal.SIGTERM)
        assert app.wait_exit(timeout=20) == 0
    assert files_beside(installed) == ["kelvo-messenger"]
