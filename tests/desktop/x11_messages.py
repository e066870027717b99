"""X11 client messages that a window manager would send or receive. The test display runs no
window manager: request_close asks a window to close as a close button does
(WM_DELETE_WINDOW), and RootMessages sees the requests a program addresses to the window
manager, such as iconifying a window (WM_CHANGE_STATE)."""

import ctypes
import ctypes.util
import time


class _ClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


_CLIENT_MESSAGE = 33
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
_ICONIC_STATE = 3


def _xlib():
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_Event)]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    xlib.XPending.argtypes = [ctypes.c_void_p]
    xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Event)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return xlib


def _open(xlib, display_name):
    display = xlib.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError(f"cannot open display {display_name}")
    return display


def request_close(display_name, window_id):
    xlib = _xlib()
    display = _open(xlib, display_name)
    try:
        event = _Event()
        event.client.type = _CLIENT_MESSAGE
        event.client.window = window_id
        event.client.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.client.format = 32
        event.client.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.client.data[1] = 0  # CurrentTime
        if not xlib.XSendEvent(display, window_id, 0, 0, ctypes.byref(event)):
            raise RuntimeError("XSendEvent failed")
        xlib.XFlush(display)
    finally:
        xlib.XCloseDisplay(display)


class RootMessages:
    """Watches the root window for the client messages programs send to the window manager."""

    def __init__(self, display_name):
        self._xlib = _xlib()
        self._display = _open(self._xlib, display_name)
        root = self._xlib.XDefaultRootWindow(self._display)
        self._xlib.XSelectInput(self._display, root, _SUBSTRUCTURE_NOTIFY_MASK)
        self._xlib.XSync(self._display, 0)
        self._change_state = self._xlib.XInternAtom(self._display, b"WM_CHANGE_STATE", 0)

    def wait_for_iconify(self, window_id, timeout=10.0):
        """True once the window asked to be iconified, False when the deadline passes."""
        deadline = time.monotonic() + timeout
        event = _Event()
        while time.monotonic() < deadline:
            while self._xlib.XPending(self._display):
                self._xlib.XNextEvent(self._display, ctypes.byref(event))
                message = event.client
                if (event.type == _CLIENT_MESSAGE and message.message_type == self._change_state
                        and message.window == window_id and message.data[0] == _ICONIC_STATE):
                    return True
            time.sleep(0.02)
        return False

    def close(self):
        self._xlib.XCloseDisplay(self._display)
