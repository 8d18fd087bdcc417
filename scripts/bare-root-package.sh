#!/usr/bin/env bash
# Proves the Debian package's dependencies in a bare Debian 12 root:
# debootstrap makes a minimal bookworm root from the mirror this machine's
# apt uses; apt installs the package into it with what the package depends
# on and nothing more (no recommended packages); every program and library
# of the package, and the toolkit's window-system plug-in, must find all
# their libraries, "ostrel /s" must find nothing to do, the toolkit's file
# dialog must speak Japanese (vako-file-dialog-check) and the updater must
# write the installed programs byte for byte and carry them in no more
# bytes than they have (tests/package/Carried*Check.sh), before anything
# else is added.
# Then the tools of the check are added (Xvfb, xdotool, the MIME database:
# tests/package/PrintPackageTypeCheck.sh) and the suite is
# used from its installed paths as in the test command
# (tests/package/InstalledSuiteCheck.sh: the launcher opens the wizard, a
# simple-mode print opens in the installed editor and is saved, the updater
# has nothing to do). lintian must find no error in the package and warn
# only of its known faults (tests/package/LintianCheck.sh). Run as
# root; not part of the test command.
#   bare-root-package.sh [PACKAGE.deb]   (default: made from build/ by cpack)
# The debootstrapped root is kept in out/bare-root/pristine and copied for
# each run; the run's pictures and logs land in out/bare-root/result/.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" = 0 ] || { echo "bare-root-package: run as root" >&2; exit 2; }
fail() { echo "bare-root-package: $1" >&2; exit 1; }
here=$PWD
# What the root is given besides the package, checked before anything is
# made: the helpers and the build's check programs.
# shellcheck source=../tests/package/CopiedHelpers.sh
source tests/package/CopiedHelpers.sh
check_copied_helpers "$here" "${bare_root_helpers[@]}" || fail "the check's helpers are not whole"
grab=$(find build/tests -name vako-screen-grab -type f -perm -u+x 2>/dev/null | head -n 1)
dialog_check=build/tests/package/vako-file-dialog-check
[ -x "$dialog_check" ] || fail "missing $dialog_check (build the tree first)"
base=$here/out/bare-root
result=$base/result
deb=${1:-}
if [ -z "$deb" ]; then
    (cd build && cpack -G DEB > /dev/null)
    deb=$(ls build/packages/vako_*.deb)
fi
deb=$(readlink -f "$deb")
command -v debootstrap > /dev/null || apt-get install -y -qq debootstrap > /dev/null
command -v lintian > /dev/null || apt-get install -y -qq lintian > /dev/null
mkdir -p "$base"
bash tests/package/LintianCheck.sh "$deb" "$base/lintian.txt"

# The host's mirrors of bookworm and of its security updates.
sources_of() {
    {
        cat /etc/apt/sources.list.d/*.sources 2>/dev/null || true
        echo
        sed -n 's/^deb \(\[[^]]*\] \)\{0,1\}\([^ ]*\) \([^ ]*\) .*/URIs: \2\nSuites: \3\n/p' \
            /etc/apt/sources.list 2>/dev/null || true
    } | awk -v suite="$1" '
        /^URIs:/ { uri = $2 }
        /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) found = found ? found : uri }
        /^$/ { uri = "" }
        END { print found }'
}
mirror=$(sources_of bookworm)
mirror=${mirror:-http://deb.debian.org/debian}
security=$(sources_of bookworm-security)
echo "bare-root-package: mirror $mirror${security:+, security $security}"

if [ ! -e "$base/pristine/.complete" ]; then
    rm -rf "$base/pristine"
    mkdir -p "$base"
    debootstrap --variant=minbase bookworm "$base/pristine" "$mirror" > "$base/debootstrap.log" 2>&1 ||
        { tail -n 20 "$base/debootstrap.log" >&2; exit 1; }
    touch "$base/pristine/.complete"
fi

root=$base/run
mounted=()
cleanup() {
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null || true; done
}
trap cleanup EXIT
rm -rf "$root" "$result"
mkdir -p "$result"
cp -a "$base/pristine" "$root"
for target in proc sys dev dev/pts; do
    mkdir -p "$root/$target"
    if [ "$target" = proc ]; then
        mount -t proc proc "$root/proc"
    else
        mount --bind "/$target" "$root/$target"
    fi
    mounted+=("$root/$target")
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
{
    echo "deb $mirror bookworm main"
    echo "deb $mirror bookworm-updates main"
    [ -z "$security" ] || echo "deb $security bookworm-security main"
} > "$root/etc/apt/sources.list"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root DEBIAN_FRONTEND=noninteractive "$@"; }

echo "bare-root-package: installing $(basename "$deb") into the bare root"
mkdir -p "$root/opt/check"
cp "$deb" "$root/opt/check/"
in_root apt-get update -qq
in_root apt-get install -y -qq --no-install-recommends "/opt/check/$(basename "$deb")" > "$result/install.log" 2>&1 ||
    { tail -n 30 "$result/install.log" >&2; exit 1; }
in_root dpkg-query -W -f='${Package} ${Version}\n' > "$result/packages.txt"
echo "bare-root-package: $(wc -l < "$result/packages.txt") packages in the root with the package"

# Every library of every program, found with the package's dependencies alone.
missing=$(in_root sh -c 'for f in /usr/lib/vako/* /usr/bin/ostrel /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so; do
    [ -f "$f" ] && [ -x "$f" ] || continue
    ldd "$f" | sed -n "s|^\(.*not found\)|$f: \1|p"
done')
[ -z "$missing" ] || { echo "bare-root-package: libraries not found:" >&2; echo "$missing" >&2; exit 1; }
status=0
in_root /usr/bin/ostrel /s || status=$?
[ "$status" = 1 ] || fail "ostrel /s ended with $status, not 1 (nothing to do)"
echo "bare-root-package: every library found; ostrel /s: nothing to do"

for helper in "${bare_root_helpers[@]}"; do
    mkdir -p "$root/opt/check/$(dirname "$helper")"
    cp "$helper" "$root/opt/check/$helper"
done
cp "$dialog_check" "$root/opt/check/vako-file-dialog-check"
mkdir -p "$root/opt/check/out"
in_root env QT_QPA_PLATFORM=offscreen /opt/check/vako-file-dialog-check /opt/check/out/file-dialog.png \
    > "$result/file-dialog.txt" 2>&1 || { cat "$result/file-dialog.txt" >&2; fail "the file dialog is not Japanese"; }
echo "bare-root-package: the file dialog speaks Japanese: $(grep -v '^QStandardPaths\|^This plugin' "$result/file-dialog.txt" | tr '\n' ' ')"
in_root bash /opt/check/tests/package/CarriedCopiesCheck.sh /usr/bin/ostrel /usr/lib/vako
bash tests/package/CarriedSizeCheck.sh "$root/usr/bin/ostrel" "$root/usr/lib/vako"

# The check's own tools, then the suite on a virtual display. The MIME
# database the package recommends (shared-mime-info) comes with them: the
# types of print files and of other cabinets as a desktop reads them.
in_root apt-get install -y -qq --no-install-recommends xvfb x11-utils xdotool procps \
    shared-mime-info libglib2.0-bin > "$result/tools.log" 2>&1 ||
    { tail -n 30 "$result/tools.log" >&2; exit 1; }
in_root bash /opt/check/tests/package/PrintPackageTypeCheck.sh /usr/share
[ -z "$grab" ] || cp "$grab" "$root/opt/check/vako-screen-grab"
in_root bash /opt/check/tests/support/OnDisplay.sh -- bash /opt/check/tests/package/InstalledSuiteCheck.sh \
    /usr /opt/check/out "$([ -n "$grab" ] && echo /opt/check/vako-screen-grab || echo true)"
cp -r "$root/opt/check/out/." "$result/"
echo "bare-root-package: the package installs and runs in a bare Debian 12 root; pictures in $result"
