#!/usr/bin/env python3
"""A stand-in X server that drops connections before its greeting, or greets late.

    DroppingXServer.py DISPLAY PAUSE...
    DroppingXServer.py --late SECONDS DISPLAY

Takes a display of its own (the abstract socket name libxcb tries first for
":N", N free) and prints its name (":N") once it listens. It takes one
connection for each PAUSE (in seconds) and closes it that long after it
accepted it, without reading or writing anything: at once (0), a client
finds it closed before writing its greeting; after a pause, a client that
found it open writes on a closed connection. With --late it holds the first
connection SECONDS, unread, before passing it through: the server greets
that late, as a busy or restarting one may. Every later connection is
passed through at once, byte for byte and with the file descriptors sent
along, to the real X server of DISPLAY. It ends when standard input closes
or after 10 minutes, so that it never outlives a check for long.
"""
import os
import socket
import sys
import threading
import time

LIFETIME_SECONDS = 600


def take_display():
    for number in range(4400, 4800):
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            listener.bind("\0/tmp/.X11-unix/X%d" % number)
        except OSError:
            listener.close()
            continue
        listener.listen(64)
        return listener, ":%d" % number
    raise SystemExit("DroppingXServer.py: no free display number between 4400 and 4799")


def connect_to(display):
    number = display.lstrip(":").split(".")[0]
    for address in ("\0/tmp/.X11-unix/X" + number, "/tmp/.X11-unix/X" + number):
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            server.connect(address)
            return server
        except OSError:
            server.close()
    return None


def pump(source, target):
    """Copies what source sends, with the descriptors passed along, until it closes."""
    try:
        while True:
            data, fds, _, _ = socket.recv_fds(source, 65536, 64)
            if not data:
                break
            if fds:
                sent = socket.send_fds(target, [data], fds)
                target.sendall(data[sent:])
                for fd in fds:
                    os.close(fd)
            else:
                target.sendall(data)
    except OSError:
        pass
    for end in (source, target):
        try:
            end.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def pass_through(client, display):
    server = connect_to(display)
    if server is None:
        client.close()
        return
    threading.Thread(target=pump, args=(client, server), daemon=True).start()
    threading.Thread(target=pump, args=(server, client), daemon=True).start()


def serve(listener, display, pauses, late):
    taken = 0
    while True:
        client, _ = listener.accept()
        if late is not None:
            threading.Timer(late, pass_through, args=(client, display)).start()
            late = None
        elif taken < len(pauses):
            threading.Timer(pauses[taken], client.close).start()
            taken += 1
        else:
            pass_through(client, display)


def main():
    arguments = sys.argv[1:]
    late = None
    if arguments[:1] == ["--late"]:
        late, arguments = float(arguments[1]), arguments[2:]
    display, pauses = arguments[0], [float(pause) for pause in arguments[1:]]
    listener, name = take_display()
    threading.Thread(target=serve, args=(listener, display, pauses, late), daemon=True).start()
    print(name, flush=True)
    # Ends with the check that started it: when its standard input closes.
    deadline = time.monotonic() + LIFETIME_SECONDS
    reader = threading.Thread(target=sys.stdin.read, daemon=True)
    reader.start()
    reader.join(max(0.0, deadline - time.monotonic()))
    os._exit(0)


if __name__ == "__main__":
    main()
