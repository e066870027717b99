"""What a window shows from the moment it is mapped, grabbed straight from the X server
(XGetImage, no process per frame), fast enough to see a colour that shows for a tenth of a
second."""

import ctypes
import ctypes.util
import time

_MAP_NOTIFY = 19
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
_Z_PIXMAP = 2
_ALL_PLANES = ctypes.c_ulong(-1).value


class _MapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("map", _MapEvent), ("pad", ctypes.c_long * 24)]


class _Image(ctypes.Structure):  # the leading fields of XImage
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# A window that is unmapped between two grabs answers BadMatch; Xlib's default handler would
# end the test process.
_ignore_errors = _ERROR_HANDLER(lambda display, error: 0)


def _xlib():
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XPending.argtypes = [ctypes.c_void_p]
    xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Event)]
    xlib.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + \
        [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
    xlib.XGetImage.restype = ctypes.POINTER(_Image)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XDestroyImage.argtypes = [ctypes.POINTER(_Image)]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return xlib


class WindowFrames:
    """Open before the program starts, so that its first map is seen."""

    def __init__(self, display_name):
        self._xlib = _xlib()
        self._xlib.XSetErrorHandler(_ignore_errors)
        self._display = self._xlib.XOpenDisplay(display_name.encode())
        if not self._display:
            raise RuntimeError(f"cannot open display {display_name}")
        root = self._xlib.XDefaultRootWindow(self._display)
        self._xlib.XSelectInput(self._display, root, _SUBSTRUCTURE_NOTIFY_MASK)
        self._xlib.XSync(self._display, 0)

    def _size(self, window):
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        width, height, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        if not self._xlib.XGetGeometry(self._display, window, ctypes.byref(root), ctypes.byref(x),
                                       ctypes.byref(y), ctypes.byref(width), ctypes.byref(height),
                                       ctypes.byref(border), ctypes.byref(depth)):
            return 0, 0
        return width.value, height.value

    def wait_for_map(self, min_width=400, timeout=30.0):
        """The first top-level window at least min_width wide to be mapped."""
        deadline = time.monotonic() + timeout
        event = _Event()
        while time.monotonic() < deadline:
            while self._xlib.XPending(self._display):
                self._xlib.XNextEvent(self._display, ctypes.byref(event))
                if event.type == _MAP_NOTIFY and self._size(event.map.window)[0] >= min_width:
                    return event.map.window
            time.sleep(0.001)
        raise TimeoutError("no window was mapped")

    def grab(self, window, step=8):
        """Every step-th pixel of every step-th row as (red, green, blue), or None when the
        window cannot be read (unmapped meanwhile)."""
        width, height = self._size(window)
        if not width or not height:
            return None
        image = self._xlib.XGetImage(self._display, window, 0, 0, width, height, _ALL_PLANES, _Z_PIXMAP)
        if not image:
            return None
        try:
            header = image.contents
            if header.bits_per_pixel != 32:
                raise RuntimeError(f"expected 32 bits per pixel, got {header.bits_per_pixel}")
            data = ctypes.string_at(header.data, header.bytes_per_line * header.height)
            pixels = []
            for y in range(0, header.height, step):
                row = y * header.bytes_per_line
                for x in range(0, header.width, step):
                    blue, green, red = data[row + 4 * x:row + 4 * x + 3]  # little-endian BGRX
                    pixels.append((red, green, blue))
            return pixels
        finally:
            self._xlib.XDestroyImage(image)

    def close(self):
        self._xlib.XCloseDisplay(self._display)
