#!/usr/bin/env bash
# The updater of "cmake --install --strip" (the installation the package is
# made from) writes the programs installed beside it byte for byte, and
# carries them in no more bytes than they have: the build strips its
# copies as the installation strips the programs.
#   CarriedAsInstalled_test.sh BUILD-FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --strip --prefix "$prefix" > "$prefix.log" 2>&1 ||
    { cat "$prefix.log" >&2; rm -f "$prefix.log"; exit 1; }
rm -f "$prefix.log"
bash "$here/CarriedCopiesCheck.sh" "$prefix/bin/ostrel" "$prefix/lib/vako"
bash "$here/CarriedSizeCheck.sh" "$prefix/bin/ostrel" "$prefix/lib/vako"
