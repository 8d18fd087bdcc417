#!/usr/bin/env python3
"""Where the time of each key typed through the input method went, read
from dbus-monitor's log of the input method's bus (InputMethodLog.py) and
the editor's log with the type-ahead keeper's debug lines, each time on it
the system's monotonic clock in seconds (QT_MESSAGE_PATTERN "%{time boot}
%{message}"):

  KEEPER_TIME key CODE press|release typed XTIME read
  KEEPER_TIME key CODE press|release typed XTIME handed
  KEEPER_TIME key CODE press|release typed XTIME answered in MS ms

XTIME is the window system's time of the key (the monotonic clock in
milliseconds on the check's Xvfb): when it was typed.

  InputMethodAnswers.py IM_LOG IM_OFFSET EDITOR_LOG EDITOR_OFFSET settled N
      status 0 once N key presses have reached the input method since the
      offsets, every key handed to it has its answer on the bus, and the
      keeper has acted on the answer to the last key it handed on
  InputMethodAnswers.py IM_LOG IM_OFFSET EDITOR_LOG EDITOR_OFFSET report
      the figures, a line each: the bus (call to reply; for ibus the hop
      from its daemon to its engine and back as well), the keeper (how long
      it held each key, the answer time it logs), typed to answered, and
      each step of a key's way, for the presses
"""
import re
import statistics
import sys
import time

# dbus-monitor's header line of a message.
HEADER = re.compile(
    r"^(method call|method return) time=([\d.]+) sender=(\S+) -> destination=(\(null destination\)|\S+) serial=(\d+)"
    r"(?: reply_serial=(\d+))?(?: path=\S+; interface=(\S+); member=(\w+))?"
)
KEEPER = re.compile(r"^\s*([\d.]+) key (\d+) (press|release) typed (\d+) (read|handed|answered in \d+ ms)\s*$")
LATE_MS = 200


class Call:
    """A ProcessKeyEvent call on the bus and its reply (seconds on the
    monotonic clock)."""

    def __init__(self, interface, at, keycode, release):
        self.interface, self.at, self.keycode, self.release = interface, at, keycode, release
        self.answered = None
        self.engine = None  # ibus: the daemon's call to its engine

    def ms(self):
        return (self.answered - self.at) * 1000 if self.answered is not None else None


def read_from(path, offset):
    with open(path, "rb") as log:
        log.seek(offset)
        return log.read().decode("utf-8", "replace")


def bus_calls(text, realtime_to_monotonic):
    """The input contexts' ProcessKeyEvent calls in order, each with its
    reply and, for ibus, the daemon's call to its engine for that key."""
    calls, engine_calls, pending = [], [], {}
    lines = text.split("\n")
    for index, line in enumerate(lines):
        found = HEADER.match(line)
        if not found:
            continue
        kind, at, sender, destination, serial, reply_to, interface, member = found.groups()
        at = float(at) - realtime_to_monotonic
        if kind == "method return":
            call = pending.pop((destination, reply_to), None)
            if call:
                call.answered = at
            continue
        if member != "ProcessKeyEvent":
            continue
        keycode, release = key_fields(lines, index)
        call = Call(interface, at, keycode, release)
        pending[(sender, serial)] = call
        (engine_calls if interface.endswith(".Engine") else calls).append(call)
    pair_engine_calls(calls, engine_calls)
    return calls


def key_fields(lines, index):
    """The key code and whether it is a release, from the call's body:
    ibus (keyval, keycode, state: bit 30 a release), fcitx5 (keyval,
    keycode, state, release, time)."""
    numbers, release = [], False
    for line in lines[index + 1:]:
        if line and not line[0].isspace():
            break
        fields = line.split()
        if len(fields) == 2 and fields[0] == "uint32":
            numbers.append(int(fields[1]))
        elif fields == ["boolean", "true"]:
            release = True
    keycode = numbers[1] if len(numbers) > 1 else -1
    return keycode, release or (len(numbers) > 2 and bool(numbers[2] & (1 << 30)))


def pair_engine_calls(calls, engine_calls):
    """ibus's daemon hands each key on to its engine in the order it
    came."""
    def same_key(call, engine):
        return engine.at >= call.at - 0.001 and (engine.keycode, engine.release) == (call.keycode, call.release)
    for call, engine in pair_in_order(calls, engine_calls, same_key):
        call.engine = engine


def pair_in_order(items, candidates, matches, look_ahead=8):
    """(item, candidate) for each item and the first of the next few
    candidates it matches, both in order; an item without one is left
    out, and the candidates after it stay for the next."""
    pairs, next_candidate = [], 0
    for item in items:
        for index in range(next_candidate, min(len(candidates), next_candidate + look_ahead)):
            if matches(item, candidates[index]):
                pairs.append((item, candidates[index]))
                next_candidate = index + 1
                break
    return pairs


class Key:
    """A key as the keeper saw it (seconds on the monotonic clock)."""

    def __init__(self, code, press, typed_ms):
        self.code, self.press, self.typed = code, press, typed_ms / 1000
        self.read = self.handed = self.answered = None
        self.logged_ms = None
        self.call = None


def keeper_keys(text):
    """The keys the keeper read since the offset, in the order read."""
    keys, by_name = [], {}
    for line in text.split("\n"):
        found = KEEPER.match(line)
        if not found:
            continue
        at, code, kind, typed, what = found.groups()
        name = (int(code), kind, int(typed))
        key = by_name.get(name)
        if key is None:
            if what != "read":
                continue  # read before the offset
            key = by_name[name] = Key(int(code), kind == "press", int(typed))
            keys.append(key)
        if what == "read":
            key.read = float(at)
        elif what == "handed":
            key.handed = float(at)
        elif key.answered is None:
            key.answered = float(at)
            key.logged_ms = int(what.split()[2])
    return keys


def pair_with_calls(keys, calls):
    """Each key handed on with the call the toolkit made of it (in order;
    ibus counts key codes from 8 below the window system's)."""
    handed = sorted((key for key in keys if key.handed is not None), key=lambda key: key.handed)

    def same_key(key, call):
        return call.keycode in (key.code, key.code - 8) and call.release != key.press
    for key, call in pair_in_order(handed, calls, same_key):
        key.call = call


def spread(values):
    """"median M, 95 % P, longest L" in milliseconds."""
    values = sorted(v for v in values if v is not None)
    if not values:
        return "none"
    p95 = values[min(len(values) - 1, int(0.95 * len(values)))]
    return f"median {statistics.median(values):.1f}, 95 % {p95:.1f}, longest {values[-1]:.1f} ms"


def ms_between(start, end):
    return (end - start) * 1000 if start is not None and end is not None else None


def realtime_offset():
    """dbus-monitor stamps each message with the wall clock."""
    return time.time() - time.monotonic()


def settled(calls, keys, count):
    presses = [call for call in calls if not call.release]
    if len(presses) < count or any(call.answered is None for call in calls):
        return False
    handed = [key for key in keys if key.handed is not None]
    return bool(handed) and max(handed, key=lambda key: key.handed).answered is not None


def report(calls, keys):
    presses = [key for key in keys if key.press]
    lines = []
    if presses:
        span = presses[-1].typed - presses[0].typed
        lines.append(f"typed: {len(presses)} presses, {len(keys) - len(presses)} releases over {span:.2f} s "
                     f"({span * 1000 / max(1, len(presses) - 1):.1f} ms a key)")
    press_calls = [call for call in calls if not call.release]
    lines.append(f"bus, the input method's answer (call to reply), presses: {spread(c.ms() for c in press_calls)}; "
                 f"releases: {spread(c.ms() for c in calls if c.release)}")
    if any(call.engine for call in calls):
        lines.append("bus, ibus's hops for the presses: daemon to engine "
                     f"{spread(ms_between(c.at, c.engine.at) for c in press_calls if c.engine)}; "
                     f"engine (with Mozc's server) {spread(c.engine.ms() for c in press_calls if c.engine)}; "
                     "engine's reply to the daemon's "
                     f"{spread(ms_between(c.engine.answered, c.answered) for c in press_calls if c.engine)}")
    lines.append(f"keeper, held (read to handed on), presses: {spread(ms_between(k.read, k.handed) for k in presses)}; "
                 f"the answer time it logs: {spread(k.logged_ms for k in presses)}")
    lines.append("way of a press: typed to read "
                 f"{spread(ms_between(k.typed, k.read) for k in presses)}; handed on to the call "
                 f"{spread(ms_between(k.handed, k.call.at) for k in presses if k.call)}; the reply to the keeper "
                 f"acting on it {spread(ms_between(k.call.answered, k.answered) for k in presses if k.call)}")
    lines.append(turns(keys))
    late = [(ms_between(k.typed, k.answered), k) for k in presses if k.answered is not None]
    slow = [ms for ms, _ in late if ms >= LATE_MS]
    longest = max(late, key=lambda pair: pair[0], default=(0, None))
    lines.append(f"typed to answered: {len(slow)} of {len(presses)} presses {LATE_MS} ms or more after typed, "
                 f"longest {longest[0]:.0f} ms ({spread(ms for ms, _ in late)})")
    if longest[1] is not None:
        lines.append("the press answered last: " + way_of(longest[1]))
    return lines


def turns(keys):
    """How fast the keeper handed on the keys that waited: from one press
    handed on to the next (a key's press and release, each answered), the
    part of each turn the input method took (call to reply), and the
    keeper's own from acting on an answer to handing on the next key (the
    held key sent back through the window system)."""
    handed = sorted((key for key in keys if key.handed is not None), key=lambda key: key.handed)
    waited = [(before, key) for before, key in zip(handed, handed[1:]) if ms_between(key.read, key.handed) > 1]
    presses = [key for key in handed if key.press]
    key_turns = [ms_between(before.handed, key.handed) for before, key in zip(presses, presses[1:])
                 if ms_between(key.read, key.handed) > 1]
    return (f"keeper's turn while keys waited, press to press: {spread(key_turns)}; in each press's or "
            f"release's turn the input method's answer {spread(b.call.ms() for b, _ in waited if b.call)}, "
            f"acting on the answer to the next key handed on {spread(ms_between(b.answered, k.handed) for b, k in waited)}"
            f"\n{budget(waited)}")


def budget(waited):
    """A key's turns while keys waited (its press and its release, each to
    the next key handed on), split into their parts, in milliseconds on
    average: the parts add up to the turns, which the keys typed on must
    not outrun."""
    turns = [(before, key) for before, key in waited if before.call and before.answered is not None]
    presses = sum(1 for before, _ in turns if before.press)
    if not presses:
        return "a key's turns: none waited"
    parts = [("the input method's answer (call to reply)", lambda b, k: b.call.ms()),
             ("the editor handing the key to its front end (to the call)", lambda b, k: ms_between(b.handed, b.call.at)),
             ("the reply to the keeper acting on it", lambda b, k: ms_between(b.call.answered, b.answered)),
             ("acting on it to the next key handed on", lambda b, k: ms_between(b.answered, k.handed))]
    sums = [sum(part(b, k) for b, k in turns) / presses for _, part in parts]
    told = ", ".join(f"{name} {value:.1f}" for (name, _), value in zip(parts, sums))
    return f"a key's turns while keys waited, on average {sum(sums):.1f} ms: {told}"


def way_of(key):
    """Each step of one key's way, in milliseconds from when it was typed."""
    steps = [("read", key.read), ("handed on", key.handed)]
    if key.call:
        steps.append(("called", key.call.at))
        if key.call.engine:
            steps += [("engine called", key.call.engine.at), ("engine replied", key.call.engine.answered)]
        steps.append(("replied", key.call.answered))
    steps.append(("acted on", key.answered))
    return ", ".join(f"{name} {ms_between(key.typed, at):.0f}" for name, at in steps if at is not None) + " ms"


def main():
    im_log, im_offset, editor_log, editor_offset, what = sys.argv[1:6]
    calls = bus_calls(read_from(im_log, int(im_offset)), realtime_offset())
    keys = keeper_keys(read_from(editor_log, int(editor_offset)))
    pair_with_calls(keys, calls)
    if what == "settled":
        return 0 if settled(calls, keys, int(sys.argv[6])) else 1
    if what == "report":
        print("\n".join(report(calls, keys)))
        return 0
    print(f"InputMethodAnswers.py: unknown question {what}", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
