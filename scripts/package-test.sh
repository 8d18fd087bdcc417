#!/usr/bin/env bash
# The Debian package of a build, made, installed, used and removed: cpack
# makes it; apt installs it with what it depends on; the suite is used from
# its installed paths under a virtual display
# (tests/package/InstalledSuiteCheck.sh: the launcher opens the wizard, a
# simple-mode print opens in the installed editor, "ostrel /s" has nothing
# to do). The package is at most 25 MB and lintian finds no error in it
# and warns only of its known faults (tests/package/LintianCheck.sh; when
# lintian is installed); its programs carry the distribution's hardening
# (hardening-check) and their manual pages; the desktop's MIME database
# knows print files and print packages and leaves other cabinets alone
# (tests/package/PrintPackageTypeCheck.sh); the updater writes the
# installed programs byte for byte; the toolkit's file dialog speaks
# Japanese. Then the package is
# purged with the packages apt brought for it, and none of its files may
# be left.
# The installation goes into a copy-on-write view of this machine (a
# private mount namespace with an overlay over the root file system), so
# that programs running beside the test never see the installed package's
# machine-wide settings; --in-place installs onto the machine itself. The
# build folder is the machine's own in both.
# Needs root (the test command runs as root on a machine of its own). A
# machine that already has the package installed is left alone (exit 77).
#   package-test.sh [--in-place] [BUILD-FOLDER]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
here=$PWD
in_place=""
if [ "${1:-}" = --in-place ]; then
    in_place=1
    shift
fi
build=$(cd "${1:-build}" && pwd)
out="$build/package-test"
if [ "$(id -u)" != 0 ]; then
    echo "package-test: needs root to install the package; skipped" >&2
    exit 77
fi
if dpkg-query -W -f='${Status}' vako 2>/dev/null | grep -q installed; then
    echo "package-test: the package vako is installed on this machine already; left alone, skipped" >&2
    exit 77
fi

if [ -z "$in_place" ]; then
    # The machine seen through an overlay whose changes live in memory and
    # go with the namespace; the sources and the build are bound in.
    # Where no such view can be made (no overlay file system), the test
    # installs onto the machine itself.
    status=0
    unshare -m --propagation private true 2>/dev/null || status=75
    [ "$status" = 75 ] || unshare -m --propagation private bash -c '
        set -euo pipefail
        here=$1 build=$2 view=$(mktemp -d)
        mount -t tmpfs tmpfs "$view" || exit 75
        mkdir -p "$view/upper" "$view/work" "$view/root"
        mount -t overlay overlay -o "lowerdir=/,upperdir=$view/upper,workdir=$view/work" "$view/root" || exit 75
        mount -t proc proc "$view/root/proc"
        for folder in /sys /dev /dev/pts /dev/shm "$here" "$build"; do
            [ -d "$folder" ] || continue
            mkdir -p "$view/root$folder"
            mount --bind "$folder" "$view/root$folder"
        done
        exec chroot "$view/root" bash "$here/scripts/package-test.sh" --in-place "$build"
    ' package-test "$here" "$build" || status=$?
    [ "$status" = 75 ] || exit "$status"
    echo "package-test: no copy-on-write view of the machine can be made; installing onto it" >&2
fi

rm -rf "$build/packages" "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB > "$out/cpack.log")
deb=$(ls "$build"/packages/vako_*.deb)
echo "package-test: $deb ($(du -h "$deb" | cut -f1))"
dpkg-deb -f "$deb" Depends
fail() { echo "package-test: $1" >&2; exit 1; }
dialog_check=$build/tests/package/vako-file-dialog-check
[ -x "$dialog_check" ] || fail "no $dialog_check: the build is made without its tests"
# The updater's copies are stripped and compressed: the package stays small.
[ "$(stat -c %s "$deb")" -le 25000000 ] || fail "$deb is larger than 25 MB"
if command -v lintian > /dev/null; then
    bash tests/package/LintianCheck.sh "$deb" "$out/lintian.txt"
else
    echo "package-test: lintian is not installed: the package's conventions are not checked" >&2
fi

export DEBIAN_FRONTEND=noninteractive
# Each package with its state: a package apt took away to make room for
# one it brought (still listed while its settings files remain) counts
# as a difference.
installed_packages() {
    dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | sort
}
installed_packages > "$out/packages-before.txt"
installed=""
remove() {
    [ -n "$installed" ] || return 0
    apt-get purge -y -qq vako > "$out/purge.log" 2>&1 || true
    installed_packages > "$out/packages-after.txt"
    local brought
    brought=$(comm -13 "$out/packages-before.txt" "$out/packages-after.txt" | awk '$1 == "ii" { print $2 }')
    [ -z "$brought" ] || apt-get purge -y -qq $brought >> "$out/purge.log" 2>&1 || true
    installed=""
}
trap remove EXIT

installed=1
# What the package depends on, and no more: the dependencies alone must
# make the suite work, and the recommended desktop extras (the full
# LibreOffice among them) would replace packages this machine has.
apt-get install -y -qq --no-install-recommends "$deb" > "$out/install.log"
dpkg -L vako | sort > "$out/files.txt"

for file in /usr/bin/vako /usr/bin/ruko /usr/bin/ostrel /usr/lib/vako/vako /usr/lib/vako/ruko \
            /usr/lib/vako/libRuko.so /usr/lib/vako/libResearch.so /usr/lib/vako/libTovikPV.so \
            /usr/lib/vako/libQvpCnv.so /usr/share/vako/bank/RukoKEY.mdb \
            "/etc/xdg/Korvane Belstraden/Ruko.conf" "/etc/xdg/Korvane Belstraden/Vako.conf" \
            /usr/share/applications/Vako.Document.desktop /usr/share/applications/Ruko.Search.desktop \
            /usr/share/mime/packages/vako-print-files.xml /usr/share/doc/vako/copyright \
            /usr/share/doc/vako/changelog.Debian.gz /etc/fonts/conf.d/65-vako-japanese-faces.conf \
            /usr/share/man/man1/vako.1.gz /usr/share/man/man1/ruko.1.gz /usr/share/man/man1/ostrel.1.gz; do
    [ -e "$file" ] || fail "$file is not installed"
done
for file in "/etc/xdg/Korvane Belstraden/Ruko.conf" "/etc/xdg/Korvane Belstraden/Vako.conf"; do
    dpkg-query -W -f='${Conffiles}\n' vako | grep -qF " $file " || fail "$file is no conffile"
done
for program in /usr/lib/vako/vako /usr/lib/vako/ruko /usr/bin/ostrel /usr/lib/vako/*.so; do
    ! readelf -S "$program" | grep -q '\.debug_' || fail "$program is not stripped"
done
# Built with the distribution's hardening: position-independent, stack
# canaries, checked buffer calls, read-only relocations bound at start
# (the C library of Debian 12 carries no control-flow marks, so no program
# linked with it can), and stack-clash probes: hardening-check knows only
# those of variable-sized frames, so the probes of the large fixed frames
# are looked for here.
command -v hardening-check > /dev/null || fail "hardening-check (devscripts) is not installed"
hardening-check --nocfprotection /usr/lib/vako/vako /usr/lib/vako/ruko /usr/bin/ostrel /usr/lib/vako/*.so \
    > "$out/hardening-check.txt" 2>&1 || { cat "$out/hardening-check.txt" >&2; fail "a program lacks the hardening"; }
for program in /usr/lib/vako/vako /usr/lib/vako/ruko /usr/bin/ostrel; do
    [ "$(objdump -d --no-show-raw-insn "$program" | grep -c 'orq *\$0x0,(%rsp)')" -gt 0 ] ||
        fail "$program has no stack-clash probes"
done
# Word processors show the worksheets' Windows faces in the faces the
# print uses.
if command -v fc-match > /dev/null; then
    for face in "ＭＳ 明朝:IPAMincho" "ＭＳ Ｐ明朝:IPAPMincho" "ＭＳ Ｐゴシック:IPAPGothic" "Century:Liberation Serif"; do
        fc-match -f '%{family}\n' "${face%%:*}" | grep -q "${face#*:}" ||
            fail "fontconfig does not show ${face%%:*} in ${face#*:}"
    done
fi
# The desktop's MIME database (shared-mime-info, which the package
# recommends) tells print files and print packages from other files.
bash tests/package/PrintPackageTypeCheck.sh /usr/share

# The updater writes the installed programs, and carries no more bytes
# than they have; the toolkit's file dialog speaks Japanese.
bash tests/package/CarriedCopiesCheck.sh /usr/bin/ostrel /usr/lib/vako
bash tests/package/CarriedSizeCheck.sh /usr/bin/ostrel /usr/lib/vako
QT_QPA_PLATFORM=offscreen "$dialog_check" "$out/file-dialog.png" > "$out/file-dialog.txt" 2>&1 ||
    { cat "$out/file-dialog.txt" >&2; fail "the file dialog is not Japanese"; }

grab=$(find "$build/tests" -name vako-screen-grab -type f -perm -u+x | head -n 1)
bash tests/support/OnDisplay.sh -- bash tests/package/InstalledSuiteCheck.sh /usr "$out" "${grab:-true}"

remove
left=()
while IFS= read -r file; do
    if [ -L "$file" ] || { [ -e "$file" ] && [ ! -d "$file" ]; }; then left+=("$file"); fi
done < "$out/files.txt"
for folder in /usr/lib/vako /usr/share/vako "/etc/xdg/Korvane Belstraden"; do
    [ ! -e "$folder" ] || left+=("$folder")
done
[ "${#left[@]}" = 0 ] || fail "left after the purge: ${left[*]}"
installed_packages | cmp -s - "$out/packages-before.txt" ||
    fail "the machine's packages differ from before the installation"
echo "package-test: installed, used and removed cleanly; pictures in $out"
