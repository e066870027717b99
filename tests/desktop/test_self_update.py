"""Self-update as a whole program: the page in window main checks the development server's
HTTPS update server, downloads and installs a signed package over a copy of the program, and
the restart starts the new version (a small script that leaves a mark). A tampered package, a
refused description and a folder that cannot be written each leave the copy byte for byte as
it was."""

import base64
import contextlib
import hashlib
import json
import os
import platform
import shutil
import subprocess

import pytest

import kelvo_harness as harness
import page_calls
from dev_server import DevServer
from kelvo_harness import wait_until

NEW_VERSION = "0.1.26"
# The new version: started by the restart, it leaves its mark and ends.
NEW_PROGRAM = b'#!/bin/sh\nprintf started > "$KELVO_TEST_UPDATE_MARK"\n'
SECRET_KEY = harness.build_dir() / "updater-key" / "updater.key"
SET_KIND_TOOL = harness.build_dir() / "tools" / "kelvo-set-installer-kind"


def call(app, command, args="{}"):
    return page_calls.call(app, command, args, timeout=30)


def digest(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()


@pytest.fixture
def update_server():
    server = DevServer(update_server=True)
    yield server
    server.stop()


@pytest.fixture
def installed(tmp_path):
    """A copy of the program in a folder of its own, as an installation would be."""
    if not SECRET_KEY.exists():
        pytest.fail(f"{SECRET_KEY} is missing: the test build makes it when no updater key is configured")
    folder = tmp_path / "install"
    folder.mkdir()
    program = folder / "kelvo-messenger"
    shutil.copy2(harness.program_path(), program)
    return program


@pytest.fixture
def start(launch, update_server, tmp_path):
    def run(program, env=None):
        app = launch(program=program, env={
            **update_server.probe_env(),
            "KELVO_PROBE_UPDATE_ENDPOINT": f"{update_server.update_url}/updates/latest.json",
            "KELVO_PROBE_UPDATE_CA_FILE": update_server.update_ca_file,
            "KELVO_TEST_UPDATE_MARK": str(tmp_path / "new-version-started"),
            **(env or {}),
        })
        app.wait_for_page()
        return app
    return run


def offer(server, packages):
    """Publishes the packages {platform key: (bytes, signed bytes)} and describes them."""
    platforms = {}
    for key, (served, signed) in packages.items():
        name = key + ".bin"
        signature = server.control("updates/packages", {
            "name": name, "base64": base64.b64encode(signed).decode(),
            "secretKeyFile": str(SECRET_KEY)})["signature"]
        published = server.control("updates/packages", {
            "name": name, "base64": base64.b64encode(served).decode(), "signature": signature})
        platforms[key] = {"url": published["url"], "signature": signature}
    server.control("updates/description", {"json": {
        "version": NEW_VERSION, "notes": "a newer build", "pub_date": "2026-12-16T12:00:00Z",
        "platforms": platforms}})
    return platforms


def short_key():
    return f"linux-{platform.machine()}"


def test_check_install_and_restart_start_the_new_version(start, installed, update_server, tmp_path):
    # The packaging step records an installer kind: the longer key wins over the shorter.
    subprocess.run([str(SET_KIND_TOOL), str(installed), "deb"], check=True)
    mode = installed.stat().st_mode
    offer(update_server, {short_key() + "-deb": (NEW_PROGRAM, NEW_PROGRAM),
                          short_key(): (b"the wrong package", b"the wrong package")})
    app = start(installed)
    assert call(app, "kv/app/bundle_kind") == {"value": "deb"}  # the page hears the same kind

    checked = call(app, "kv/updater/check")
    assert "value" in checked, checked
    update = checked["value"]
    assert isinstance(update["handle"], int)
    assert {k: update[k] for k in ("currentVersion", "version", "date", "body")} == {
        "currentVersion": "0.1.25", "version": NEW_VERSION, "date": "2026-12-16T12:00:00Z",
        "body": "a newer build"}
    assert update["rawJson"]["platforms"][short_key() + "-deb"]["signature"]
    requests = update_server.control("updates/requests")["requests"]
    assert requests[0] == {"path": "/updates/latest.json", "accept": "application/json",
                           "userAgent": "Kelvo-Messenger/0.1.25"}

    installed_answer = app.probe.eval(
        "const events = [];"
        "let done;"
        "const finished = new Promise((resolve) => { done = resolve; });"
        "const channel = window.__KELVO_SHELL__.callback((message) => {"
        "  events.push(message); if (message.kind === 'done') done(); });"
        f"const answer = await window.__KELVO_SHELL__.invoke('kv/updater/download_and_install',"
        f" {{ handle: {update['handle']}, onEvent: channel }});"
        # The finishing message is evaluated after the answer is sent: wait for it (the
        # probe's deadline bounds the wait).
        "await finished;"
        "return { answer, events };", timeout=30)
    assert installed_answer["answer"] is None
    events = installed_answer["events"]
    assert events[0] == {"kind": "started", "total": len(NEW_PROGRAM)}
    assert sum(e["length"] for e in events if e["kind"] == "chunk") == len(NEW_PROGRAM)
    assert events[-1] == {"kind": "done"}
    # The page's own check at start may reach the server after the download: the package's
    # request is the last one that is not for the description.
    package_request = [r for r in update_server.control("updates/requests")["requests"]
                       if r["path"] != "/updates/latest.json"][-1]
    assert package_request["accept"] == "application/octet-stream"

    # The file is the new version with the old permission bits, and nothing else is left.
    assert installed.read_bytes() == NEW_PROGRAM
    assert installed.stat().st_mode == mode
    assert sorted(p.name for p in installed.parent.iterdir()) == ["kelvo-messenger"]

    # The program may end before the probe's answer is out: what counts is the new version.
    app.probe.send("eval", script="window.__KELVO_SHELL__.invoke('kv/process/restart', {}); return true")
    assert app.wait_exit(timeout=30) == 0
    mark = tmp_path / "new-version-started"
    wait_until(lambda: mark.exists() and mark.read_text() == "started", timeout=30,
               what="the new version to start")


BANNER_TEXT = "return document.querySelector('.update-banner')?.textContent ?? null"


@pytest.mark.parametrize("case", ["signed", "tampered"])
def test_the_page_banner_offers_the_update_and_installs_it(start, installed, update_server,
                                                            tmp_path, case):
    served = NEW_PROGRAM if case == "signed" else NEW_PROGRAM + b"# changed\n"
    offer(update_server, {short_key(): (served, NEW_PROGRAM)})
    before = digest(installed)
    app = start(installed)
    assert app.probe.wait_for(BANNER_TEXT, what="the update banner") == (
        f"새 버전 {NEW_VERSION}이(가) 있습니다.지금 업데이트")
    # The click's restart may end the program before the probe's answer is out.
    app.probe.send("eval", script="document.querySelector('.update-banner button').click(); return true")
    if case == "signed":
        assert app.wait_exit(timeout=30) == 0
        mark = tmp_path / "new-version-started"
        wait_until(lambda: mark.exists() and mark.read_text() == "started", timeout=30,
                   what="the new version to start")
        assert installed.read_bytes() == NEW_PROGRAM
    else:
        assert app.probe.wait_for(
            f"return ({BANNER_TEXT.removeprefix('return ')}) === '업데이트 설치에 실패했습니다.'",
            timeout=30, what="the banner's failure text")
        assert digest(installed) == before
    assert sorted(p.name for p in installed.parent.iterdir()) == ["kelvo-messenger"]


@contextlib.contextmanager
def read_only(folder):
    """The folder cannot be written, also by the superuser (a read-only bind mount then)."""
    if os.geteuid() != 0:
        folder.chmod(0o555)
        try:
            yield
        finally:
            folder.chmod(0o755)
        return
    subprocess.run(["mount", "--bind", str(folder), str(folder)], check=True)
    try:
        subprocess.run(["mount", "-o", "remount,ro,bind", str(folder)], check=True)
        yield
    finally:
        subprocess.run(["umount", str(folder)], check=True)


@pytest.mark.parametrize("case", ["tampered_package", "description_404", "package_404",
                                  "read_only_folder"])
def test_a_failure_leaves_the_program_unchanged(start, installed, update_server, case):
    if case == "description_404":
        update_server.control("updates/description", {"status": 404})
    elif case == "tampered_package":
        offer(update_server, {short_key(): (NEW_PROGRAM + b"# changed\n", NEW_PROGRAM)})
    elif case == "package_404":
        platforms = offer(update_server, {short_key(): (NEW_PROGRAM, NEW_PROGRAM)})
        platforms[short_key()]["url"] = f"{update_server.update_url}/updates/packages/missing.bin"
        update_server.control("updates/description", {"json": {
            "version": NEW_VERSION, "platforms": platforms}})
    else:
        offer(update_server, {short_key(): (NEW_PROGRAM, NEW_PROGRAM)})
    before = digest(installed)
    app = start(installed)

    checked = call(app, "kv/updater/check")
    if case == "description_404":
        assert "status 404" in checked.get("error", ""), checked
    else:
        assert checked["value"]["version"] == NEW_VERSION
        handle = checked["value"]["handle"]
        guard = read_only(installed.parent) if case == "read_only_folder" else contextlib.nullcontext()
        with guard:
            answer = call(app, "kv/updater/download_and_install", f"{{ handle: {handle} }}")
        expected = {"tampered_package": "does not match its signature",
                    "package_404": "status 404",
                    "read_only_folder": "cannot write the update into"}[case]
        assert expected in answer.get("error", ""), answer

    assert digest(installed) == before
    assert sorted(p.name for p in installed.parent.iterdir()) == ["kelvo-messenger"]


@pytest.mark.parametrize("case", ["to_https", "to_http"])
def test_the_check_follows_redirects_only_to_https(start, installed, update_server, case):
    description = json.dumps({"version": NEW_VERSION, "url": "https://127.0.0.1:9/p", "signature": "s"})
    if case == "to_https":
        moved = update_server.control("updates/packages", {
            "name": "moved.json", "base64": base64.b64encode(description.encode()).decode()})["url"]
    else:
        moved = f"{update_server.url}/updates/latest.json"
    update_server.control("updates/description", {"status": 302, "location": moved})
    app = start(installed)
    checked = call(app, "kv/updater/check")
    if case == "to_https":
        assert checked["value"]["version"] == NEW_VERSION, checked
    else:
        assert "http" in checked.get("error", "").lower() and "not supported" in checked.get("error", ""), checked


def test_bad_handles_and_arguments_are_refused(start, installed, update_server):
    app = start(installed)
    for args in ["{}", "{ handle: 'one' }", "{ handle: 99 }", "{ handle: 1.5 }", "{ handle: 99, onEvent: 'x' }"]:
        for command in ["kv/updater/download_and_install", "kv/updater/download", "kv/updater/install"]:
            answer = call(app, command, args)
            assert answer.get("error", "").startswith("invalid args `"), (command, args, answer)
    # The bridge still answers afterwards.
    assert call(app, "kv/updater/check") == {"value": None}


# Where the banner and the screen area stand in the window: the frame is a column as high as
# the window, the banner at its own height on top and the screen area taking the rest.
FRAME = (
    "const banner = document.querySelector('.update-banner')?.getBoundingClientRect();"
    "const screen = document.querySelector('.app-screen').getBoundingClientRect();"
    "return { banner: banner ? [Math.round(banner.top), Math.round(banner.bottom)] : null,"
    "  screen: [Math.round(screen.top), Math.round(screen.bottom)], window: innerHeight,"
    "  first: document.getElementById('root').firstElementChild.className };")
READER = "minji@kelvo.test"


def screenshot(display, app, name):
    """For a person to look at: written only where KELVO_DESKTOP_SCREENSHOTS names a folder."""
    folder = os.environ.get("KELVO_DESKTOP_SCREENSHOTS")
    if not folder:
        return
    os.makedirs(folder, exist_ok=True)
    window = harness.visible_windows(display, app.pid)[0]
    subprocess.run(["import", "-window", str(window), os.path.join(folder, name)],
                   env=dict(os.environ, DISPLAY=display.name), check=True, timeout=30)


def test_the_banner_shows_on_the_room_list_above_the_screen(start, installed, update_server,
                                                            display):
    offer(update_server, {short_key(): (NEW_PROGRAM, NEW_PROGRAM)})
    app = start(installed)
    app.probe.wait_for(BANNER_TEXT, what="the update banner on the login screen")
    # The sign-in loads the page anew: the room list's page checks again and offers it too.
    update_server.sign_in(app, READER, "/rooms")
    app.probe.wait_for("return location.pathname === '/rooms' && Boolean(document.querySelector("
                       "'.room-list .room-name'))", timeout=20, what="the room list")
    assert app.probe.wait_for(BANNER_TEXT, what="the update banner on the room list") == (
        f"새 버전 {NEW_VERSION}이(가) 있습니다.지금 업데이트")
    checks = [r for r in update_server.control("updates/requests")["requests"]
              if r["path"] == "/updates/latest.json"]
    assert len(checks) == 2
    frame = app.probe.eval(FRAME)
    assert frame["first"] == "update-banner"
    assert frame["banner"][0] == 0
    assert frame["screen"] == [frame["banner"][1], frame["window"]]

    for theme in ["light", "dark"]:
        app.probe.eval(f"localStorage.setItem('themePreference', '{theme}'); location.reload(); return true")
        app.probe.wait_for(f"return document.documentElement.dataset.theme === '{theme}'"
                           " && Boolean(document.querySelector('.update-banner'))"
                           " && Boolean(document.querySelector('.room-list .room-name'))",
                           timeout=20, what=f"the banner in the {theme} theme")
        screenshot(display, app, f"update-banner-{theme}.png")


def test_no_update_shows_nothing_and_takes_no_room(start, installed, update_server):
    # The update server answers 204 until a description is published.
    app = start(installed)
    wait_until(lambda: any(r["path"] == "/updates/latest.json"
                           for r in update_server.control("updates/requests")["requests"]),
               what="the page's check")
    # A call of our own after the page's: its answer comes after the page's was handled.
    assert call(app, "kv/updater/check") == {"value": None}
    frame = app.probe.eval(FRAME)
    assert frame["banner"] is None
    assert frame["first"] == "app-screen"
    assert frame["screen"] == [0, frame["window"]]
