#!/usr/bin/env bash
# The copies an updater carries against the programs of an installation:
# "OSTREL /s" replaces a fake installation of old (2.5) copies, and what it
# writes must be the installation's editor, search library and launcher
# byte for byte. Needs nothing beyond a bare system's tools (it runs in the
# bare root too).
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

# shellcheck source=../support/OldInstallation.sh
source "$(dirname "$0")/../support/OldInstallation.sh"
old_installation "$work" "2, 5, 0, 0"
status=0
env XDG_CONFIG_DIRS="$work/machine" XDG_CONFIG_HOME="$work/user" HOME="$work" DISPLAY= WAYLAND_DISPLAY= \
    QT_QPA_PLATFORM= "$ostrel" /s || status=$?
[ "$status" = 0 ] || fail "$ostrel /s ended with $status, not 0 (applied), on an installation of 2.5"
for file in editor/vako install/libRuko.so install/ruko; do
    cmp -s "$work/$file" "$programs/$(basename "$file")" ||
        fail "the updater writes another $(basename "$file") than $programs/$(basename "$file")"
done

echo "CarriedCopiesCheck: $ostrel writes the programs of $programs byte for byte"
