#!/usr/bin/env bash
# The copies an updater carries against the programs of an installation:
# "OSTREL /s" replaces a fake installation of old (2.5) copies, and what it
# writes must be the installation's editor, search library and launcher
# byte for byte. The copies it carries (its .ostrel_carried section) may
# not be larger than those three programs together.
#   CarriedCopiesCheck.sh OSTREL PROGRAMS-FOLDER
set -euo pipefail
[ $# = 2 ] || { sed -n '2,/^set/p' "$0" | sed '$d' >&2; exit 2; }
ostrel=$1 programs=$2
fail() { echo "CarriedCopiesCheck: $1" >&2; exit 1; }
for file in "$ostrel" "$programs/vako" "$programs/libRuko.so" "$programs/ruko"; do
    [ -f "$file" ] || fail "no $file"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/machine/Korvane Belstraden" "$work/editor" "$work/install"
printf '[Path]\nInstPath=%s\nEditPath=%s\n' "$work/install" "$work/editor" \
    > "$work/machine/Korvane Belstraden/Ruko.conf"
for file in editor/vako install/ruko install/libRuko.so; do
    printf 'old\0\001VAKO-VERSION-RECORD\001\n\\StringFileInfo\\041104B0\\FileVersion=2, 5, 0, 0\n\\VarFileInfo\\Translation=041104B0\n\001\n' \
        > "$work/$file"
done
status=0
env XDG_CONFIG_DIRS="$work/machine" XDG_CONFIG_HOME="$work/user" HOME="$work" DISPLAY= WAYLAND_DISPLAY= \
    QT_QPA_PLATFORM= "$ostrel" /s || status=$?
[ "$status" = 0 ] || fail "$ostrel /s ended with $status, not 0 (applied), on an installation of 2.5"
for file in editor/vako install/libRuko.so install/ruko; do
    cmp -s "$work/$file" "$programs/$(basename "$file")" ||
        fail "the updater writes another $(basename "$file") than $programs/$(basename "$file")"
done

carried=$(readelf -SW "$ostrel" | sed -n 's/^ *\[ *[0-9]*\] \.ostrel_carried  *[A-Z]*  *[0-9a-f]*  *[0-9a-f]*  *\([0-9a-f]*\) .*/\1/p')
[ -n "$carried" ] || fail "$ostrel has no .ostrel_carried section"
carried=$((16#$carried))
programs_size=$(( $(stat -c %s "$programs/vako") + $(stat -c %s "$programs/libRuko.so") + $(stat -c %s "$programs/ruko") ))
[ "$carried" -le "$programs_size" ] ||
    fail "$ostrel carries $carried bytes, more than the $programs_size bytes of the programs it carries"
echo "CarriedCopiesCheck: $ostrel writes the programs of $programs; it carries them in $carried of their $programs_size bytes"
