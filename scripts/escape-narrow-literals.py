#!/usr/bin/env python3
"""Writes a copy of a C++ source whose narrow string literals hold their
non-ASCII characters as code page 932 byte escapes.

The sources are UTF-8 and their narrow literals are meant as code page 932
(gcc compiles them so with -fexec-charset=CP932). Compilers that only take
UTF-8 narrow literals (clang) compile the copy instead: the same bytes in
the program, one source of truth.

    escape-narrow-literals.py INPUT OUTPUT
"""
import re
import sys

# A narrow string literal: no encoding prefix and no raw string. The
# lookbehind keeps u"", U"", L"", u8"" and the character literals '"' and
# '\"' out.
LITERAL = re.compile(r'(?<![A-Za-z0-9_\'\\])"((?:[^"\\\n]|\\.)*)"')
HEX = set('0123456789abcdefABCDEF')


def escape(body):
    out = []
    escaped = False  # the last thing written was a \x escape
    for ch in body:
        if ord(ch) < 0x80:
            # A hex digit right after a \x escape would join it: close the
            # literal and open the next one.
            if escaped and ch in HEX:
                out.append('" "')
            out.append(ch)
            escaped = False
        else:
            out.extend('\\x%02x' % b for b in ch.encode('cp932'))
            escaped = True
    return ''.join(out)


def convert(text):
    result = []
    for line in text.splitlines(keepends=True):
        stripped = line.lstrip()
        if stripped.startswith('//') or stripped.startswith('#include'):
            result.append(line)
            continue
        result.append(LITERAL.sub(lambda m: '"' + escape(m.group(1)) + '"', line))
    return ''.join(result)


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding='utf-8') as f:
        text = f.read()
    converted = '#line 1 "%s"\n' % source + convert(text)
    with open(target, 'w', encoding='utf-8') as f:
        f.write(converted)


if __name__ == '__main__':
    main()
