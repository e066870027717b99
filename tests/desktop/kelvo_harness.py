"""Processes and clients for the desktop tests: a private X display, a private session bus,
a tray host, the program under test and its test probe. Everything started here is stopped
by its fixture, also when a test fails."""

import json
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
IDENTIFIER = "com.quillarn.kelvomessenger"


def build_dir():
    return Path(os.environ.get("KELVO_BUILD_DIR", REPO / "build" / "test")).resolve()


def program_path():
    return build_dir() / "src" / "lib" / "kelvo-messenger"


def wait_until(condition, timeout=20.0, interval=0.05, what="condition"):
    """Polls condition() until it returns a truthy value, which is returned."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            value = condition()
            if value:
                return value
        except Exception as error:  # the condition may not be observable yet
            last_error = error
        time.sleep(interval)
    raise TimeoutError(f"timed out waiting for {what}" + (f" (last error: {last_error})" if last_error else ""))


def stop_process(process, timeout=5.0):
    if process is None or process.poll() is not None:
        return
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout)


class Display:
    """Xvfb on the first free display number (-displayfd picks it)."""

    def __init__(self, width=1600, height=1200):
        read_fd, write_fd = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            stop_process(self.process)
            raise RuntimeError("Xvfb did not start")
        self.name = f":{number}"

    def stop(self):
        stop_process(self.process)


class WaylandDisplay:
    """weston's headless backend: a Wayland compositor without a screen or input devices.
    `.path` is the absolute path of its socket, for WAYLAND_DISPLAY."""

    def __init__(self):
        self.runtime = Path(tempfile.mkdtemp(prefix="kelvo-wayland-"))
        os.chmod(self.runtime, 0o700)
        self.path = str(self.runtime / "wayland-kelvo")
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--socket=wayland-kelvo", "--idle-time=0"],
            env=dict(os.environ, XDG_RUNTIME_DIR=str(self.runtime)),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_until(lambda: self.process.poll() is None and Path(self.path).is_socket(),
                       timeout=20, what="weston's socket")
        except TimeoutError:
            self.stop()
            raise

    def stop(self):
        stop_process(self.process)
        shutil.rmtree(self.runtime, ignore_errors=True)


class SessionBus:
    """A private D-Bus session bus on a socket of its own folder. restart() replaces the daemon
    with a new one at the same address, as a desktop's bus coming back would; max_message_size
    lowers the bus's limit on one message (the daemon ends the connection of a sender above it)."""

    CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>/usr/share/dbus-1/session.conf</include>
  <limit name="max_message_size">{size}</limit>
</busconfig>
"""

    def __init__(self, max_message_size=None):
        self.folder = Path(tempfile.mkdtemp(prefix="kelvo-bus-"))
        self.config = None
        if max_message_size:
            self.config = self.folder / "bus.conf"
            self.config.write_text(self.CONFIG.format(size=int(max_message_size)))
        self.process = None
        self.address = None
        self._start()

    def _start(self):
        command = ["dbus-daemon", "--nofork", "--print-address=1",
                   f"--address=unix:path={self.folder / 'bus'}"]
        command.append(f"--config-file={self.config}" if self.config else "--session")
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        address = self.process.stdout.readline().strip()
        if not address:
            self.stop()
            raise RuntimeError("dbus-daemon did not start")
        if self.address is None:
            self.address = address

    def kill(self):
        """Ends the daemon at once: every connection to it closes."""
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait(5)
        (self.folder / "bus").unlink(missing_ok=True)

    def restart(self):
        self.kill()
        self._start()

    def stop(self):
        stop_process(self.process)
        shutil.rmtree(self.folder, ignore_errors=True)


class TrayHost:
    """trayer, an XEmbed system tray, on the given display."""

    def __init__(self, display):
        env = dict(os.environ, DISPLAY=display.name)
        self.process = subprocess.Popen(
            ["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
             "--height", "32", "--transparent", "false"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # trayer maps its panel once it has taken the tray selection.
        wait_until(lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--class", "trayer"], env=env,
            capture_output=True).stdout.strip(), timeout=20, what="the trayer panel")

    def stop(self):
        stop_process(self.process)


class ProbeError(Exception):
    pass


class Probe:
    """Client of the test build's probe socket (docs/testing.md). An answer that comes after
    its request timed out is skipped by id, so a slow eval never answers the next request."""

    def __init__(self, path, timeout=30.0):
        self.sock = wait_until(lambda: self._connect(path), timeout=timeout, what="the probe socket")
        self.buffer = b""
        self.next_id = 0

    @staticmethod
    def _connect(path):
        sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            sock.connect(str(path))
        except OSError:
            sock.close()
            raise
        return sock

    def send(self, op, **fields):
        """Sends a request without waiting for its answer (for one that ends the program)."""
        self.next_id += 1
        self.sock.sendall((json.dumps({"id": self.next_id, "op": op, **fields}) + "\n").encode())
        return self.next_id

    def _read_line(self, deadline):
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("the probe did not answer in time")
            self.sock.settimeout(left)
            try:
                chunk = self.sock.recv(65536)
            except socket.timeout:
                raise TimeoutError("the probe did not answer in time") from None
            if not chunk:
                raise ProbeError("the probe closed the connection")
            self.buffer += chunk
        line, _, self.buffer = self.buffer.partition(b"\n")
        return line

    def request(self, op, timeout=20.0, **fields):
        deadline = time.monotonic() + timeout
        sent = self.send(op, **fields)
        while True:
            answer = json.loads(self._read_line(deadline))
            if answer.get("id") == sent:
                break
        if not answer.get("ok"):
            raise ProbeError(answer.get("error"))
        return answer.get("value")

    def eval(self, script, timeout=20.0):
        """Runs script as the body of an async function in window main's main frame."""
        return self.request("eval", timeout=timeout, script=script)

    def wait_for(self, script, timeout=30.0, what=None):
        """Evaluates script until it answers a truthy value, which is returned."""
        deadline = time.monotonic() + timeout
        return wait_until(lambda: self.eval(script, timeout=max(0.1, deadline - time.monotonic())),
                          timeout=timeout, interval=0.1, what=what or script)

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


class App:
    """One run of the program under test, with a home and XDG folders of its own."""

    def __init__(self, root, display=None, bus=None, env=None, data_dir=True, program=None):
        self.root = Path(root)
        self.root.mkdir(parents=True, exist_ok=True)
        self.home = self.root / "home"
        self.socket_path = self.root / "probe.sock"
        self.stderr_path = self.root / "stderr.log"
        environment = {k: v for k, v in os.environ.items()
                       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
        environment.update({
            "HOME": str(self.home),
            "XDG_DATA_HOME": str(self.home / ".local" / "share"),
            "XDG_CACHE_HOME": str(self.home / ".cache"),
            "XDG_CONFIG_HOME": str(self.home / ".config"),
            "XDG_RUNTIME_DIR": str(self.root / "runtime"),
            "KELVO_PROBE_SOCKET": str(self.socket_path),
            "GDK_BACKEND": "x11",
            "NO_AT_BRIDGE": "1",
            # Without an address the web view asks the session bus for the accessibility bus
            # and waits for the answer: on a private bus that starts a bus launcher, which a
            # loaded machine can take the better part of half a minute to start.
            "AT_SPI_BUS_ADDRESS": f"unix:path={self.root / 'no-accessibility-bus'}",
        })
        if data_dir:
            environment["KELVO_PROBE_DATA_DIR"] = str(self.root / "web-data")
        if display is not None:
            environment["DISPLAY"] = display.name
        if bus is not None:
            environment["DBUS_SESSION_BUS_ADDRESS"] = bus.address
        environment.update(env or {})
        for folder in ("home", "runtime"):
            (self.root / folder).mkdir(parents=True, exist_ok=True)
        os.chmod(self.root / "runtime", 0o700)
        self.env = environment
        self.display = display
        self._stderr = open(self.stderr_path, "wb")
        self.process = subprocess.Popen([str(program or program_path())], env=environment,
                                        stdout=subprocess.DEVNULL, stderr=self._stderr)
        self._probe = None

    @property
    def pid(self):
        return self.process.pid

    @property
    def probe(self):
        if self._probe is None:
            self._probe = Probe(self.socket_path)
        return self._probe

    def wait_for_page(self, timeout=30.0):
        """Waits until window main is mapped and the page's bridge is in place; answers the
        window's id."""
        main = wait_until(lambda: visible_windows(self.display, self.pid), timeout=timeout,
                          what="window main to be mapped")[0]
        self.probe.wait_for("return Boolean(window.__KELVO_SHELL__)", timeout=timeout, what="the bridge")
        return main

    def stderr(self):
        self._stderr.flush()
        return self.stderr_path.read_text(errors="replace")

    def wait_exit(self, timeout=30.0):
        return self.process.wait(timeout)

    def stop(self):
        if self._probe is not None:
            self._probe.close()
        stop_process(self.process)
        self._stderr.close()


def x11(display, *args):
    """Runs an X11 tool (xdotool, xwininfo, xprop) on the display and returns its output."""
    result = subprocess.run(list(args), env=dict(os.environ, DISPLAY=display.name),
                            capture_output=True, text=True, timeout=10)
    if result.returncode != 0:
        raise RuntimeError(f"{args[0]} failed: {result.stderr.strip()}")
    return result.stdout


def visible_windows(display, pid):
    """Ids of the mapped top-level windows of a process. xdotool gives up at the first X error,
    and a window that another program destroys while the tree is walked (one that is ending)
    is one: then the tree is walked again, never read as "no windows"."""
    for _ in range(50):
        result = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", "."],
                                env=dict(os.environ, DISPLAY=display.name), capture_output=True, text=True)
        if "X Error" not in result.stderr:
            return [int(line) for line in result.stdout.split()]
    raise RuntimeError(f"xdotool kept failing: {result.stderr.strip()}")
