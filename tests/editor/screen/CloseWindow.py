#!/usr/bin/env python3
"""Asks a top-level window to close as a window manager does when its ×
is clicked or Alt+F4 pressed: the WM_DELETE_WINDOW message of the window
manager protocols (the checks' displays run no window manager).

  CloseWindow.py WINDOW        WINDOW as xdotool names it (decimal or 0x...)
  CloseWindow.py --on-line WINDOW
                               the same once a line comes on the standard
                               input (the display opened before: the
                               message goes at once when told)
"""
import ctypes
import ctypes.util
import sys

CLIENT_MESSAGE = 33
CURRENT_TIME = 0


class ClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    # Xlib's event union is 24 longs whatever its member.
    _fields_ = [("client", ClientMessageEvent), ("pad", ctypes.c_long * 24)]


def main():
    arguments = sys.argv[1:]
    on_line = arguments[:1] == ["--on-line"]
    if on_line:
        arguments = arguments[1:]
    if len(arguments) != 1:
        sys.exit("usage: CloseWindow.py [--on-line] WINDOW")
    window = int(arguments[0], 0)
    name = ctypes.util.find_library("X11")
    if not name:
        sys.exit("CloseWindow.py: no X11 library")
    x11 = ctypes.CDLL(name)
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("CloseWindow.py: cannot open the display")
    if on_line:
        sys.stdin.readline()
    event = Event()
    event.client.type = CLIENT_MESSAGE
    event.client.window = window
    event.client.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.client.format = 32
    event.client.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.client.data[1] = CURRENT_TIME
    sent = x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)
    if not sent:
        sys.exit(f"CloseWindow.py: the message did not go to window {arguments[0]}")


if __name__ == "__main__":
    main()
