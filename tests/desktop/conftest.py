"""Fixtures of the desktop tests; see README.md beside this file."""

import signal

import pytest

import kelvo_harness as harness
from dev_server import DevServer
from notification_server import NotificationServer
from status_notifier_host import StatusNotifierHost
from xfce_panel import XfcePanel


@pytest.fixture(scope="session")
def program():
    path = harness.program_path()
    if not path.exists():
        pytest.fail(f"{path} is missing: build the test build first (scripts/test) or set KELVO_BUILD_DIR")
    return path


@pytest.fixture(scope="session")
def display():
    """A private X display shared by the session's tests."""
    xvfb = harness.Display()
    yield xvfb
    xvfb.stop()


def _interrupt(signum, frame):
    raise KeyboardInterrupt(f"signal {signum}")


def pytest_configure(config):
    # A run ended from outside (a time-out, a kill) tears its fixtures down as Ctrl-C does, so
    # that no display, bus or program under test outlives it.
    signal.signal(signal.SIGTERM, _interrupt)
    config.addinivalue_line("markers", "max_message_size(bytes): the test's session bus refuses "
                            "larger messages (ending the sender's connection)")


@pytest.fixture
def wayland_display():
    """A headless Wayland compositor for one test; launch the program on it with
    display=None and env={"WAYLAND_DISPLAY": wayland_display.path, "GDK_BACKEND": "wayland"}."""
    compositor = harness.WaylandDisplay()
    yield compositor
    compositor.stop()


@pytest.fixture
def session_bus(request):
    """A private session bus for one test (see the max_message_size mark)."""
    mark = request.node.get_closest_marker("max_message_size")
    bus = harness.SessionBus(max_message_size=mark.args[0] if mark else None)
    yield bus
    bus.stop()


@pytest.fixture
def tray_host(display):
    """trayer on the display, for tests that need a notification area."""
    tray = harness.TrayHost(display)
    yield tray
    tray.stop()


@pytest.fixture
def launch(program, display, session_bus, tmp_path):
    """Starts the program under test: launch(**options) -> harness.App. Every program started
    is stopped when the test ends. Options: env (extra variables), display (None for no
    display), data_dir (False: keep web data in the XDG folder), name (its folder), program (an
    executable other than the build's, e.g. a copy that may be replaced)."""
    started = []

    def start(name=None, display=display, env=None, data_dir=True, program=None):
        app = harness.App(tmp_path / (name or f"app{len(started)}"), display=display,
                          bus=session_bus, env=env, data_dir=data_dir, program=program)
        started.append(app)
        return app

    yield start
    for app in started:
        app.stop()


@pytest.fixture
def page(launch):
    """The program with window main mapped and the page's bridge in place; .main is the
    window's id. Drive the page's calls with page_calls.call."""
    app = launch()
    app.main = app.wait_for_page()
    return app


@pytest.fixture
def xfce_panel(display, session_bus, tmp_path):
    """Xfce's panel with its status tray plugin (a real status notifier host) on the display,
    ready once its host has registered."""
    panel = XfcePanel(tmp_path, display, session_bus)
    yield panel
    panel.stop()


@pytest.fixture
def notification_server(session_bus):
    """A fake notification server on the test's session bus: notification_server(*options)
    starts it (options: "--body-markup", "--hang"); stopped when the test ends."""
    started = []

    def start(*options):
        server = NotificationServer(session_bus, *options)
        started.append(server)
        return server

    yield start
    for server in started:
        server.stop()


@pytest.fixture
def dev_server():
    server = DevServer()
    yield server
    server.stop()


@pytest.fixture
def status_notifier_host(session_bus):
    """A fake status notifier watcher with its host on the test's session bus:
    status_notifier_host(*options) starts it (options "--no-host", "--refuse"); .stop() ends it
    early, as a panel that quits; stopped when the test ends."""
    started = []

    def start(*options):
        host = StatusNotifierHost(session_bus, *options)
        started.append(host)
        return host

    yield start
    for host in started:
        host.stop()
