#!/usr/bin/env python3
"""Checks tests/editor/screen/InputMethodAnswers.py on a small pair of
logs as dbus-monitor and the editor write them: two keys through ibus,
the second held by the keeper and answered late by the engine.

Usage: input_method_answers_test.py HELPER
"""
import importlib.util
import sys

RELEASE = 1 << 30


def call(at, sender, destination, serial, interface, keyval, keycode, state=0):
    path = "/org/freedesktop/IBus/Engine/1" if interface.endswith("Engine") else "/org/freedesktop/IBus/InputContext_2"
    return (f"method call time={at:.6f} sender={sender} -> destination={destination} serial={serial} "
            f"path={path}; interface={interface}; member=ProcessKeyEvent\n"
            f"   uint32 {keyval}\n   uint32 {keycode}\n   uint32 {state}\n")


def reply(at, sender, destination, serial, reply_serial):
    return (f"method return time={at:.6f} sender={sender} -> destination={destination} serial={serial} "
            f"reply_serial={reply_serial}\n   boolean true\n")


CONTEXT, ENGINE = "org.freedesktop.IBus.InputContext", "org.freedesktop.IBus.Engine"
DAEMON = "org.freedesktop.DBus"


def through_ibus(at, serial, keyval, keycode, state, engine_at, engine_answered, answered):
    """A key's call from the editor (:1.9), the daemon's to its engine
    (:1.5; the daemon's messages name no destination), the replies."""
    return (call(at, ":1.9", "org.freedesktop.IBus", serial, CONTEXT, keyval, keycode, state)
            + call(engine_at, DAEMON, "(null destination)", 400 + serial, ENGINE, keyval, keycode, state)
            + reply(engine_answered, ":1.5", DAEMON, 900 + serial, 400 + serial)
            + reply(answered, DAEMON, ":1.9", 1000 + serial, serial))


# w (X key code 25, ibus's 17) at 1.000 s, a (38, ibus's 30) at 1.015 s;
# the engine takes 281 ms over a's press.
BUS = (through_ibus(1.001, 1, 119, 17, 0, 1.002, 1.010, 1.011)
       + through_ibus(1.014, 2, 119, 17, RELEASE, 1.014, 1.015, 1.016)
       + through_ibus(1.018, 3, 97, 30, 0, 1.019, 1.300, 1.301)
       + through_ibus(1.304, 4, 97, 30, RELEASE, 1.304, 1.305, 1.305))
KEEPER = [
    "     0.990 key 65 press typed 990 answered in 3 ms",  # before the keys: not theirs
    "     1.000 key 25 press typed 1000 read",
    "     1.000 key 25 press typed 1000 handed",
    "     1.005 key 25 release typed 1005 read",
    "     1.012 key 25 press typed 1000 answered in 11 ms",
    "     1.013 key 25 release typed 1005 handed",
    "     1.015 key 38 press typed 1015 read",
    "     1.016 key 25 release typed 1005 answered in 2 ms",
    "     1.017 key 38 press typed 1015 handed",
    "     1.020 key 38 release typed 1020 read",
    "     1.302 key 38 press typed 1015 answered in 284 ms",
    "     1.303 key 38 release typed 1020 handed",
    "     1.306 key 38 release typed 1020 answered in 2 ms",
]


def load(path):
    spec = importlib.util.spec_from_file_location("answers", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def figures(answers, bus, keeper):
    calls = answers.bus_calls(bus, 0.0)
    keys = answers.keeper_keys("\n".join(keeper))
    answers.pair_with_calls(keys, calls)
    return calls, keys


def main():
    answers = load(sys.argv[1])
    failures = []

    def expect(what, got, wanted):
        if got != wanted:
            failures.append(f"{what}: {got!r}, not {wanted!r}")

    calls, keys = figures(answers, BUS, KEEPER)
    a_press = next(key for key in keys if key.code == 38 and key.press)
    lines = "\n".join(answers.report(calls, keys))
    expect("the keys read since the offset", len(keys), 4)
    expect("a's press paired with its own call", a_press.call and round(a_press.call.ms()), 283)
    expect("a's press paired with the daemon's call to the engine",
           a_press.call and a_press.call.engine and round(a_press.call.engine.ms()), 281)
    expect("a's press held by the keeper", round(answers.ms_between(a_press.read, a_press.handed)), 2)
    for wanted in ("typed: 2 presses, 2 releases",
                   "engine (with Mozc's server) median 144.5, 95 % 281.0, longest 281.0 ms",
                   "typed to answered: 1 of 2 presses 200 ms or more after typed, longest 287 ms",
                   "the press answered last: read 0, handed on 2, called 3, engine called 4, engine replied 285, "
                   "replied 286, acted on 287 ms"):
        expect(f"the report holds '{wanted}'", wanted in lines, True)

    # (what the case shows, bus log, keeper's log, presses awaited, settled)
    cases = [
        ("every key answered and acted on", BUS, KEEPER, 2, True),
        ("fewer presses than awaited", BUS, KEEPER, 3, False),
        ("the last call without its reply", BUS.rsplit("method return", 1)[0], KEEPER, 2, False),
        ("the last key handed on not acted on yet", BUS, KEEPER[:-1], 2, False),
    ]
    for what, bus, keeper, count, wanted in cases:
        calls, keys = figures(answers, bus, keeper)
        expect(f"settled: {what}", answers.settled(calls, keys, count), wanted)

    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
