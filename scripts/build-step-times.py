#!/usr/bin/env python3
"""Sums the processor time a build's compiles and links took, by kind.

Usage: build-step-times.py STEP_LOG

STEP_LOG is the log scripts/timed-build-step.sh writes (user and system
seconds, start and wall-clock seconds, then the output file, a line a
step). The kinds: the precompiled
headers, the test programs' compiles, the fuzz targets' harnesses, the
benchmarks', the libraries' and programs' (everything else), and the
links (every output that is not an object file or a precompiled header).
"""
import re
import sys
from collections import defaultdict


def kind_of(output):
    if output.endswith(".gch") or "/vako_test_pch_" in output:
        return "precompiled headers"
    if not output.endswith(".o"):
        return "links"
    match = re.search(r"CMakeFiles/([^/]+)\.dir/", output)
    target = match.group(1) if match else ""
    if target.endswith("_checked"):
        return "checked library copies"
    if target.endswith("_tests"):
        return "test programs"
    if target.endswith("Fuzz") or target == "vako_fuzz_driver":
        return "fuzz harnesses"
    if "bench" in target or target == "vako-paint-probe":
        return "benchmarks"
    return "libraries and programs"


def main():
    seconds = defaultdict(float)
    steps = defaultdict(int)
    for line in open(sys.argv[1], encoding="utf-8"):
        fields = line.split(maxsplit=4)
        if len(fields) < 5:
            continue
        kind = kind_of(fields[4].strip())
        seconds[kind] += float(fields[0]) + float(fields[1])
        steps[kind] += 1
    for kind in sorted(seconds, key=seconds.get, reverse=True):
        print(f"{kind:24} {seconds[kind]:8.0f} s {steps[kind]:5} steps")
    print(f"{'all':24} {sum(seconds.values()):8.0f} s {sum(steps.values()):5} steps")


if __name__ == "__main__":
    main()
