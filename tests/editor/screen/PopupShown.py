#!/usr/bin/env python3
"""Tells when a popup (a menu, a list: a window that the window manager
does not manage) is mapped on the display, as the X server tells it: a
window-listing poll on a busy machine lags the window by seconds.

  PopupShown.py     prints "listening" once it listens, then, for each
                    popup mapped, its window id and the time of the event's
                    arrival (nanoseconds since the epoch, as date +%s%N)
"""
import ctypes
import ctypes.util
import sys
import time

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class MapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class Event(ctypes.Union):
    # Xlib's event union is 24 longs whatever its member.
    _fields_ = [("map", MapEvent), ("pad", ctypes.c_long * 24)]


def main():
    name = ctypes.util.find_library("X11")
    if not name:
        sys.exit("PopupShown.py: no X11 library")
    x11 = ctypes.cdll.LoadLibrary(name)
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("PopupShown.py: cannot open the display")
    x11.XSelectInput(display, x11.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
    x11.XSync(display, 0)
    print("listening", flush=True)
    event = Event()
    while True:
        x11.XNextEvent(display, ctypes.byref(event))
        if event.map.type == MAP_NOTIFY and event.map.override_redirect:
            print(event.map.window, time.time_ns(), flush=True)


if __name__ == "__main__":
    main()
