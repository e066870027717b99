"""How a hostile page affects the host from outside: how long its main loop goes without
answering (the _NET_WM_PING a window manager sends to see that a program still answers, which
GTK answers from its main loop), its memory from /proc, its descriptors and web processes."""

import ctypes
import os
import select
import threading
import time
from pathlib import Path

import x11_messages

_CLIENT_MESSAGE = 33
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
_SUBSTRUCTURE_REDIRECT_MASK = 1 << 20


def rss_bytes(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1]) * 1024
    return 0


def descriptor_count(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def children_named(pid, name):
    """The process's children whose command name starts with `name` (the kernel cuts it at 15)."""
    found = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            stat = (entry / "stat").read_text()
        except OSError:
            continue
        command = stat[stat.index("(") + 1:stat.rindex(")")]
        parent = int(stat[stat.rindex(")") + 2:].split()[1])
        if parent == pid and command.startswith(name[:15]):
            found.append(int(entry.name))
    return found


class MainLoopWatch:
    """Pings a window of the program again and again from a thread of its own while the test
    acts, and keeps the longest round trip and the highest memory of the process seen.
    Use as a context manager; `longest` is in seconds."""

    def __init__(self, display, window_id, pid):
        self._xlib = x11_messages._xlib()
        self._xlib.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self._display = x11_messages._open(self._xlib, display.name)
        self._root = self._xlib.XDefaultRootWindow(self._display)
        self._xlib.XSelectInput(self._display, self._root, _SUBSTRUCTURE_NOTIFY_MASK)
        self._xlib.XSync(self._display, 0)
        self._protocols = self._xlib.XInternAtom(self._display, b"WM_PROTOCOLS", 0)
        self._ping = self._xlib.XInternAtom(self._display, b"_NET_WM_PING", 0)
        self._window = window_id
        self._pid = pid
        self._stop = threading.Event()
        self._serial = 0
        self.longest = 0.0
        self.peak_rss = rss_bytes(pid)
        self.unanswered = None  # a ping still waiting when the watch ended: its age
        self._thread = threading.Thread(target=self._run, daemon=True)

    def __enter__(self):
        # The first answer shows the window answers pings at all.
        if self._round_trip(deadline=30.0) is None:
            raise RuntimeError("the window does not answer _NET_WM_PING")
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._stop.set()
        self._thread.join(timeout=60)
        self._xlib.XCloseDisplay(self._display)

    def _send_ping(self):
        self._serial += 1
        event = x11_messages._Event()
        event.client.type = _CLIENT_MESSAGE
        event.client.window = self._window
        event.client.message_type = self._protocols
        event.client.format = 32
        event.client.data[0] = self._ping
        event.client.data[1] = self._serial
        event.client.data[2] = self._window
        self._xlib.XSendEvent(self._display, self._window, 0, 0, ctypes.byref(event))
        self._xlib.XFlush(self._display)
        return self._serial

    def _answered(self, serial):
        event = x11_messages._Event()
        while self._xlib.XPending(self._display):
            self._xlib.XNextEvent(self._display, ctypes.byref(event))
            message = event.client
            if (event.type == _CLIENT_MESSAGE and message.message_type == self._protocols
                    and message.data[0] == self._ping and message.data[1] == serial):
                return True
        return False

    def _round_trip(self, deadline):
        """Seconds until the answer, or None when the deadline passed or the watch stopped."""
        serial = self._send_ping()
        start = time.monotonic()
        socket = self._xlib.XConnectionNumber(self._display)
        while True:
            if self._answered(serial):
                return time.monotonic() - start
            waited = time.monotonic() - start
            if waited > deadline or (self._stop.is_set() and waited > 0.5):
                self.unanswered = waited
                return None
            select.select([socket], [], [], 0.05)
            self.peak_rss = max(self.peak_rss, rss_bytes(self._pid))

    def _run(self):
        while not self._stop.is_set():
            trip = self._round_trip(deadline=120.0)
            if trip is None:
                self.longest = max(self.longest, self.unanswered or 0.0)
                return
            self.longest = max(self.longest, trip)
            self.peak_rss = max(self.peak_rss, rss_bytes(self._pid))
