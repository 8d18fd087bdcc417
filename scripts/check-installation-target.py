#!/usr/bin/env python3
"""Checks that building the given targets makes every file that
`cmake --install` takes from the build folder.

    scripts/check-installation-target.py BUILD_FOLDER TARGET...

The main job builds only its installation's target and then installs, where
the test command builds everything: a generated file that an install() rule
names but the target does not make passes every test and fails the main job
from a fresh clone. The installed files are read from the build folder's
install scripts (cmake_install.cmake); what the targets make is everything
Ninja's graph of them reaches. An installed folder of the build counts when
the targets make every file the build makes in it. Exits 1 naming each file
left out, 77 (skipped) for a build folder not made with Ninja.
"""
import os
import re
import subprocess
import sys

INSTALL_STATEMENT = re.compile(r'file\(INSTALL\b(?P<arguments>(?:[^()"]|"[^"]*")*)\)')
QUOTED = re.compile(r'"([^"]*)"')
INCLUDED_SCRIPT = re.compile(r'include\("([^"]*cmake_install\.cmake)"\)')


def cache_value(build, name):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].strip()
    return ""


def installed_from_build(build):
    """(path, is_folder) of each file(INSTALL) source under the build
    folder, through every install script the top one includes."""
    build = os.path.realpath(build)
    scripts = [os.path.join(build, "cmake_install.cmake")]
    installed = []
    while scripts:
        with open(scripts.pop(), encoding="utf-8") as script:
            text = script.read()
        scripts.extend(INCLUDED_SCRIPT.findall(text))
        for statement in INSTALL_STATEMENT.finditer(text):
            arguments = statement.group("arguments")
            is_folder = re.search(r"\bTYPE\s+DIRECTORY\b", arguments) is not None
            sources = arguments.split(" FILES", 1)[1] if " FILES" in arguments else ""
            for path in QUOTED.findall(sources):
                if path == build or path.startswith(build + "/"):
                    installed.append((path.rstrip("/"), is_folder))
    return installed


def ninja_lines(ninja, build, *arguments):
    result = subprocess.run([ninja, "-C", build, *arguments], capture_output=True, text=True, check=False)
    if result.returncode != 0:
        sys.exit(f"check-installation-target: ninja {' '.join(arguments)} failed:\n{result.stdout}{result.stderr}")
    return result.stdout.splitlines()


def absolute(build, path):
    return os.path.normpath(path if os.path.isabs(path) else os.path.join(build, path))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    build, targets = os.path.realpath(sys.argv[1]), sys.argv[2:]
    if cache_value(build, "CMAKE_GENERATOR") != "Ninja":
        print(f"check-installation-target: {build} is not a Ninja build folder; skipped")
        return 77
    ninja = cache_value(build, "CMAKE_MAKE_PROGRAM") or "ninja"
    made = {absolute(build, label)
            for line in ninja_lines(ninja, build, "-t", "graph", *targets)
            for label in re.findall(r'label="([^"]*)"', line)}
    outputs = {absolute(build, line.rsplit(": ", 1)[0]) for line in ninja_lines(ninja, build, "-t", "targets", "all")}
    left_out = []
    installed = installed_from_build(build)
    if not installed:
        sys.exit(f"check-installation-target: found no file(INSTALL) of a file from {build} in its install scripts")
    for path, is_folder in installed:
        if is_folder:
            inside = {output for output in outputs if output.startswith(path + "/")}
            if not inside:
                left_out.append(f"{path}/ (an installed folder the build makes nothing in)")
            left_out.extend(sorted(inside - made))
        elif path in outputs and path not in made:
            left_out.append(path)
        elif path not in outputs and not os.path.exists(path):
            # Made by no rule: it must have been made when the build was
            # configured (configure_file), as the manual pages are.
            left_out.append(f"{path} (no rule of the build makes it, and configuring made none)")
    named = " ".join(targets)
    if left_out:
        print(f"check-installation-target: cmake --install takes these from {build}, "
              f"but building {named} does not make them:")
        for path in left_out:
            print("  " + path)
        print("Add each one's target to the installation's target (add_dependencies(vako-installation TARGET)).")
        return 1
    print(f"check-installation-target: building {named} makes all {len(installed)} "
          f"files and folders the installation takes from {build}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
