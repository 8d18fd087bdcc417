#!/usr/bin/env python3
"""Checks scripts/unity-local-names.py on small build folders: one unity
batch of two sources per case, and whether the check must find a clash.

Usage: unity_local_names_test.py CHECK_SCRIPT
"""
import json
import pathlib
import subprocess
import sys
import tempfile

HELPER = "namespace {\nint Helper() { return 1; }\n}\n"

# (what the case shows, first source, second source, whether a clash is found)
CASES = [
    ("the same helper in two sources", HELPER, HELPER, True),
    ("helpers named apart", HELPER, "namespace {\nint OtherHelper() { return 2; }\n}\n", False),
    ("a helper of a named namespace of its own", HELPER,
     "namespace second {\nnamespace {\nint Helper() { return 2; }\n}\n}\n", False),
    # A "//" inside a string is no comment: the brace after it still closes
    # its block, so the helper after it is still seen as the file's own.
    ("a string holding // before a closing brace",
     "namespace {\nvoid Log(const char*) {}\nvoid Run() { Log(\"a//b\"); }\nint Helper() { return 1; }\n}\n",
     HELPER, True),
    # ... and the anonymous namespace it closes is closed: a public function
    # after it is the program's, which a neighbour may call.
    ("a string holding // inside an anonymous namespace",
     "namespace {\nconst char* Path() { return \"//a\"; }\n}\nint Shared() { return 1; }\n",
     "int Shared();\nint Use() { return Shared(); }\n", False),
    # A quote inside a comment opens no string.
    ("a quote inside a comment",
     "namespace {\n// the \"first\n int Unused();\nint Helper() { return 1; }\n}\n", HELPER, True),
]


def finds_clash(script, first, second):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        (root / "a.cpp").write_text(first)
        (root / "b.cpp").write_text(second)
        unity = root / "build" / "CMakeFiles" / "t.dir" / "Unity"
        unity.mkdir(parents=True)
        batch = unity / "unity_0_cxx.cxx"
        batch.write_text('#include "../../../../a.cpp"\n#include "../../../../b.cpp"\n')
        (root / "build" / "compile_commands.json").write_text(json.dumps([{"file": str(batch)}]))
        result = subprocess.run([sys.executable, script, str(root / "build")], capture_output=True, text=True)
        if result.returncode not in (0, 1):
            raise RuntimeError(result.stdout + result.stderr)
        return result.returncode == 1


def main():
    failures = [name for name, first, second, clash in CASES if finds_clash(sys.argv[1], first, second) != clash]
    for name in failures:
        print("wrong answer:", name)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
