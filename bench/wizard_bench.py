#!/usr/bin/env python3
"""What a teacher waits for in the search wizard, on real windows.

Run on a virtual display (tests/support/OnDisplay.sh). Three figures, each
over several runs on the generated bank at its default size (3 books of 72
sub-questions, 24 formats; the same work whatever the product's sample
bank holds):
  start     the launcher started -> the wizard's first window painted;
  finish    simple mode (the first book, three lessons, two formats of two
            questions, one pattern, editor output): the finish button
            clicked -> the editor's window painted with the print;
  finish 3  the same with three patterns: the finish button clicked -> the
            third editor's window painted with its print.
A probe preloaded into the launcher (and through it into the editors)
reports the first paint of the window by the monotonic clock.

Usage: wizard_bench.py LAUNCHER LIBRARY BANK_BUILDER PROBE EDITOR [RUNS]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

WIZARD_TITLE = "ソルヴァロ - 英語"
EDITOR_TITLE = "無題 - ソルヴァロ　英語 - 問題作成エディタ"


def install(work, launcher, library, builder, editor_folder):
    os.makedirs(f"{work}/inst")
    os.makedirs(f"{work}/config/Korvane Belstraden")
    for folder in ("tmp", "home"):
        os.makedirs(f"{work}/{folder}")
    shutil.copy(library, f"{work}/inst/libRuko.so")
    shutil.copy(launcher, f"{work}/inst/ruko")
    shutil.copy(os.path.join(os.path.dirname(library), "libTovikPV.so"), f"{work}/inst/libTovikPV.so")
    subprocess.run([builder, f"{work}/bank", "--generated"], check=True, stdout=subprocess.DEVNULL)
    with open(f"{work}/config/Korvane Belstraden/Ruko.conf", "w") as conf:
        conf.write(f"[Path]\nInstPath={work}/inst/\nEditPath={editor_folder}\nMdbPath={work}/bank\n"
                   f"DiscPath={work}/bank/disc\n")
    env = dict(os.environ, XDG_CONFIG_DIRS=f"{work}/config", XDG_CONFIG_HOME=f"{work}/home/config",
               XDG_DATA_HOME=f"{work}/home/data", HOME=f"{work}/home", TMPDIR=f"{work}/tmp")
    env.pop("QT_QPA_PLATFORM", None)
    return env


def start(work, env, probe, title, exit_after):
    """The launcher with the probe; the read end of the probe's pipe."""
    read, write = os.pipe()
    env = dict(env, LD_PRELOAD=probe, VAKO_PROBE_TITLE=title, VAKO_PROBE_FD=str(write),
               VAKO_PROBE_EXIT="1" if exit_after else "0")
    started = time.monotonic()
    process = subprocess.Popen([f"{work}/inst/ruko"], env=env, pass_fds=(write,))
    os.close(write)
    return process, read, started


def reports(read, count, timeout):
    """(clock ms, pid) of the probe's first count lines, in the order they
    came, waited for up to timeout s in all."""
    import select
    end = time.monotonic() + timeout
    text = b""
    while text.count(b"\n") < count:
        ready, _, _ = select.select([read], [], [], max(0.0, end - time.monotonic()))
        chunk = os.read(read, 256) if ready else b""
        if not chunk:
            painted = text.count(b"\n")
            raise RuntimeError(f"{painted} of {count} windows painted within {timeout} s")
        text += chunk
    lines = [line.split() for line in text.decode().splitlines()[:count]]
    return [(float(line[0]), int(line[1])) for line in lines]


def report(read, timeout):
    """(clock ms, pid) of the probe's line, waited for up to timeout s."""
    return reports(read, 1, timeout)[0]


def children(pid):
    """The processes whose parent is pid (the editors the launcher started)."""
    found = []
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/stat") as stat:
                if int(stat.read().rsplit(")", 1)[1].split()[1]) == pid:
                    found.append(int(entry))
        except (ValueError, OSError, IndexError):
            pass
    return found


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.strip()


def wait_for_window(title, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for window in xdotool("search", "--name", ".").split():
            if xdotool("getwindowname", window) == title:
                return window
        time.sleep(0.05)
    raise RuntimeError(f"no window titled {title} within {timeout} s")


def click(window, x, y, settle=0.6):
    xdotool("mousemove", "--window", window, str(x), str(y), "click", "1")
    time.sleep(settle)


def start_figure(work, env, probe):
    process, read, started = start(work, env, probe, WIZARD_TITLE, True)
    painted, _ = report(read, 60)
    process.wait(30)
    os.close(read)
    return (painted / 1000.0 - started)


def finish_figure(work, env, probe, patterns=1):
    process, read, _ = start(work, env, probe, EDITOR_TITLE, False)
    try:
        wizard = wait_for_window(WIZARD_TITLE)
        time.sleep(1.0)  # the window is named before it is shown
        click(wizard, 250, 75)                      # the first book
        click(wizard, 560, 562)                     # next
        for y in (77, 132, 188):                    # lessons 1 to 3
            click(wizard, 228, y)
        click(wizard, 560, 562)
        click(wizard, 206, 93)                      # two formats
        click(wizard, 206, 110)
        click(wizard, 560, 562)
        for y in (111, 145):                        # two questions each
            click(wizard, 675, y)
            xdotool("key", "ctrl+a")
            xdotool("type", "2")
            xdotool("key", "Return")
            time.sleep(0.3)
        if patterns > 1:
            click(wizard, 304, 484)                 # the pattern count
            xdotool("key", "ctrl+a")
            xdotool("type", str(patterns))
            time.sleep(0.3)
        click(wizard, 560, 562)                     # the output page
        time.sleep(0.5)
        finished = time.monotonic()
        click(wizard, 560, 562, settle=0)           # the finish
        try:
            painted = reports(read, patterns, 60)
        except RuntimeError:
            if os.environ.get("VAKO_BENCH_GRAB"):
                subprocess.run([os.environ["VAKO_BENCH_GRAB"], f"{tempfile.gettempdir()}/wizard-bench-failure.png"])
            raise
        return painted[-1][0] / 1000.0 - finished
    finally:
        for pid in children(process.pid):
            try:
                os.kill(pid, 15)
            except ProcessLookupError:
                pass
        process.terminate()
        process.wait(30)
        os.close(read)


def main():
    if len(sys.argv) < 6:
        print(__doc__, file=sys.stderr)
        return 2
    launcher, library, builder, probe, editor = sys.argv[1:6]
    runs = int(sys.argv[6]) if len(sys.argv) > 6 else 5
    work = tempfile.mkdtemp(prefix="wizard-bench-")
    try:
        env = install(work, os.path.abspath(launcher), os.path.abspath(library), builder,
                      os.path.dirname(os.path.abspath(editor)))
        print("generated bank: 3 books x 72 sub-questions, 24 formats; simple mode: 1 book, 3 lessons, "
              "2 formats x 2 questions, 1 or 3 patterns, editor output")
        with open("/proc/loadavg") as load:
            print(f"load average at the start: {' '.join(load.read().split()[:3])}")
        for name, figure in (("launcher -> wizard's first window", start_figure),
                             ("simple-mode finish, 1 pattern -> editor showing the print", finish_figure),
                             ("simple-mode finish, 3 patterns -> third editor showing its print",
                              lambda *args: finish_figure(*args, patterns=3))):
            times = [figure(work, env, probe) for _ in range(runs)]
            print(f"{name}: median {statistics.median(times):.3f} s, best {min(times):.3f} s, "
                  f"worst {max(times):.3f} s ({runs} runs)")
        with open("/proc/loadavg") as load:
            print(f"load average at the end: {' '.join(load.read().split()[:3])}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
