#!/usr/bin/env python3
"""vako-worksheet-text reads a worksheet wherever the editor does: a path
holding Japanese characters and one outside code page 932, with and without
a locale, gives the text it gives on a plain path. Where it cannot do its
job it says so and ends with status 1, so that no check passes on nothing:
a file that is not there, one that is no worksheet, and a worksheet in which
it finds no text.

    WorksheetTextCheck.py VAKO-WORKSHEET-TEXT FIXTURES-FOLDER
"""
import os
import shutil
import subprocess
import sys
import tempfile

def run(tool, path, locale):
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k not in ("LANG", "LANGUAGE")}
    env.update(locale)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    done = subprocess.run([tool, path], env=env, capture_output=True, timeout=120)
    return done.returncode, done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace")


def text_lines(out):
    return [line for line in out.splitlines() if line[:2] in ("T ", "C ", "N ")]


def main():
    tool, fixtures = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        plain = os.path.join(work, "plain")
        os.mkdir(plain)
        for name in ("editor.qvp", "editor-01.png", "editor-02.bin", "bad-names.qvp"):
            shutil.copy(os.path.join(fixtures, name), plain)
        status, expected, errors = run(tool, os.path.join(plain, "editor.qvp"), {"LC_ALL": "C.UTF-8"})
        if status != 0 or not text_lines(expected):
            sys.exit(f"the plain path gives no text (status {status}): {errors}")
        # Pictures only, all of them refused.
        without_text = os.path.join(plain, "bad-names.qvp")
        status, out, errors = run(tool, without_text, {})
        if status != 1 or without_text not in errors:
            failures.append(f"a worksheet without text ({without_text}): status {status}, standard error {errors!r}")

        for folder in ("日本語のプリント", "caf\u00e9 \U0001F600 \u301C"):
            japanese = os.path.join(work, folder)
            shutil.copytree(plain, japanese)
            worksheet = os.path.join(japanese, "問題.qvp")
            os.rename(os.path.join(japanese, "editor.qvp"), worksheet)
            for locale in ({}, {"LC_ALL": "C.UTF-8"}, {"LANG": "ja_JP.UTF-8"}):
                status, out, errors = run(tool, worksheet, locale)
                if status != 0 or out != expected:
                    failures.append(f"{worksheet} with {locale or 'no locale'}: status {status}, "
                                    f"{len(text_lines(out))} text lines of {len(text_lines(expected))}: {errors}")

            not_a_worksheet = os.path.join(japanese, "壊れた.qvp")
            with open(not_a_worksheet, "w", encoding="utf-8") as out:
                out.write("<print>not a print file")
            without_text = os.path.join(japanese, "空.qvp")
            shutil.copy(os.path.join(japanese, "bad-names.qvp"), without_text)
            for path, why in ((os.path.join(japanese, "ない.qvp"), "a file that is not there"),
                              (not_a_worksheet, "a file that is no worksheet"),
                              (without_text, "a worksheet without text")):
                status, out, errors = run(tool, path, {})
                if status != 1 or path not in errors:
                    failures.append(f"{why} ({path}): status {status}, standard error {errors!r}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
