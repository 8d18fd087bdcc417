#!/usr/bin/env python3
"""Checks the unity builds of a build folder: no two sources that a target
compiles in unity batches may define the same file-local name (whatever
batch each is in now: a new file shifts the batches).

Usage: unity-local-names.py BUILD_FOLDER

Each batch is written as CMakeFiles/<target>.dir/Unity/unity_<n>_cxx.cxx,
a list of #include lines of the batch's sources (relative to the batch); compile_commands.json
names the batches the build compiles. In a batch, a helper,
fixture, constant or macro of one source is seen by the sources after it:
the same name defined twice either fails to compile or, worse, an overload
of a neighbour's helper is called in place of the source's own. Sources are
written in the project's style (declarations of a file's own at column 0,
an anonymous namespace not indented), so a file's own names are the ones
declared at column 0 in an anonymous namespace, or static. An anonymous
namespace inside a named one gives its names that namespace's name: a
source whose helpers and tests stand in a namespace of its own meets no
neighbour. A name local to one source is also reported when another source
uses it unqualified without defining it: that source means something else
by it (a header's name, a name of a namespace it uses).

Each clash is printed with its sources; the fix is to name one of the two
apart or to compile one of the sources on its own (APART in the test
folder's vako_folder_tests, or VAKO_UNITY_APART in cmake/VakoUnity.cmake
for the libraries). Exit status 1 when any clash is
found, 0 otherwise.
"""
import json
import pathlib
import re
import sys

KEYWORDS = {
    "if", "for", "while", "switch", "return", "sizeof", "decltype", "alignof", "static_assert", "operator",
    "TEST", "TEST_F", "TEST_P", "TYPED_TEST", "INSTANTIATE_TEST_SUITE_P", "TYPED_TEST_SUITE", "main",
    "LLVMFuzzerTestOneInput", "LLVMFuzzerInitialize",
}
TYPE = re.compile(r"^(?:template\s*<.*>\s*)?(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(\w+)\s*(.?)")
ALIAS = re.compile(r"^using\s+(\w+)\s*=")
TYPEDEF = re.compile(r"^typedef\b.*?\b(\w+)\s*(?:\[[^\]]*\])?\s*;")
MACRO = re.compile(r"^#\s*define\s+(\w+)")
# A function or variable declared at column 0: an unqualified name followed
# by "(", "=", "{", "[" or ";".
DECLARATION = re.compile(
    r"^(?!(?:namespace|using|typedef|template|return|extern\s+\"C\"|public|private|protected)\b)"
    r"(?:[\w:<>,*&\s]+?)[\s*&](\w+)\s*(\(|=|\{|\[|;)")
# A name used on its own: not a member (after "." or "->") nor qualified.
USE = re.compile(r"(?<![.>:\w])([A-Za-z_]\w*)")


# Literals and comments in one pass, left to right: a "//" inside a string
# is no comment, a quote inside a comment opens no string.
LITERAL_OR_COMMENT = re.compile(
    r'R"(\w*)\((?:.|\n)*?\)\1"|/\*.*?\*/|//[^\n]*|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])+\'', re.S)


def strip_comments(text):
    def blank(match):
        found = match.group(0)
        if found.startswith("/"):
            return "\n" * found.count("\n")
        if found.startswith("'"):
            return "' '"
        return '""' + "\n" * found.count("\n")
    return LITERAL_OR_COMMENT.sub(blank, text)


def file_scope_lines(text):
    """The lines that start at column 0 and at namespace scope, each with
    whether an anonymous namespace holds it and the named namespaces around
    it ("a::b::", empty at global scope)."""
    stack = []  # per open brace: "anonymous", a namespace's name or "other"
    pending = "other"
    for line in text.split("\n"):
        if line and not line[0].isspace() and all(kind != "other" for kind in stack):
            named = [kind for kind in stack if kind != "anonymous"]
            yield line, "anonymous" in stack, "".join(name + "::" for name in named)
        for token in re.finditer(r"\bnamespace\b\s*([\w:]*)\s*(\{)?|[{};]", line):
            if token.group(0).startswith("namespace"):
                pending = token.group(1) or "anonymous"
                if token.group(2):
                    stack.append(pending)
                    pending = "other"
            elif token.group(0) == "{":
                stack.append(pending)
                pending = "other"
            elif token.group(0) == "}":
                if stack:
                    stack.pop()
            else:
                pending = "other"


def local_names(text):
    names, macros, aliases = set(), set(), {}
    for line, anonymous, scope in file_scope_lines(text):
        match = MACRO.match(line)
        if match:
            macros.add(match.group(1))
            continue
        if line.startswith("#") or line[0] in "}{)":
            continue
        if not anonymous and not line.startswith("static "):
            continue  # the program's own names: a clash fails to link
        match = TYPE.match(line)
        if match:
            if match.group(2) != ";":  # a forward declaration defines nothing
                names.add(scope + match.group(1))
            continue
        match = ALIAS.match(line)
        if match:
            # One alias of the same type in two sources is harmless.
            aliases[scope + match.group(1)] = " ".join(line[match.end():].split())
            continue
        for pattern in (TYPEDEF, DECLARATION):
            match = pattern.match(line)
            if match:
                name = match.group(1)
                head = line[: match.start(1)]
                if name not in KEYWORDS and not head.rstrip().endswith("::"):
                    names.add(scope + name)
                break
    return names, macros, aliases


def sources_of(batch):
    return [(batch.parent / m.group(1)).resolve() for m in re.finditer(r'#include\s+"([^"]+)"', batch.read_text())]


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    clashes = []
    # The batches the build compiles now (a folder may keep older ones).
    commands = json.loads((pathlib.Path(sys.argv[1]) / "compile_commands.json").read_text())
    batches = sorted({pathlib.Path(entry["file"]) for entry in commands
                      if re.search(r"/Unity/unity_\d+_cxx\.cxx$", entry["file"])})
    targets = {}
    for batch in batches:
        targets.setdefault(batch.parent, []).extend(sources_of(batch))
    for batch, sources in sorted(targets.items()):
        seen = {}
        texts = {}
        own = {}
        alias_sources, alias_definitions = {}, {}
        for source in sources:
            text = strip_comments(source.read_text(encoding="utf-8", errors="replace"))
            texts[source] = text
            names, macros, aliases = local_names(text)
            own[source] = {name.rpartition("::")[2] for name in names}
            for name in names | macros:
                seen.setdefault(name, []).append(source)
            for name, definition in aliases.items():
                alias_sources.setdefault(name, []).append(source)
                alias_definitions.setdefault(name, set()).add(definition)
            for name in macros:
                seen.setdefault("macro " + name, []).append(source)
        for name, definitions in alias_definitions.items():
            if len(definitions) > 1 or name in seen:
                clashes.append((batch, name, alias_sources[name] + seen.get(name, [])))
        used = {source: set(USE.findall(text)) for source, text in texts.items()}
        for name, sources in sorted(seen.items()):
            bare = name[len("macro "):] if name.startswith("macro ") else name
            # A source that names it without defining it means another
            # thing by it (a name of a header or of a namespace it uses):
            # after the definer in a batch it would get the definer's. A
            # name in a named namespace is reached unqualified only from
            # sources that open or use that namespace.
            scope, _, last = bare.rpartition("::")
            reach = re.compile(r"\bnamespace\s+" + re.escape(scope.split("::")[0]) + r"\b") if scope else None
            # A source with a name of its own for it, in its own namespace,
            # finds its own first.
            users = [s for s in texts if s not in sources and last in used[s] and last not in own[s]
                     and (not reach or reach.search(texts[s]))]
            if users or (len(sources) > 1 and not name.startswith("macro ")):
                clashes.append((batch, name, sources + users))
    for batch, name, sources in clashes:
        print(f"{batch}: '{name}' is local to more than one source of the target's batches:")
        for source in sources:
            print(f"    {source}")
    if clashes:
        print("Name them apart, or compile one of each pair on its own (APART of vako_folder_tests, "
              "or VAKO_UNITY_APART of cmake/VakoUnity.cmake).")
        return 1
    print(f"{len(batches)} unity batches of {len(targets)} targets checked: "
          "no file-local name of a source is defined or used by another of its target.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
