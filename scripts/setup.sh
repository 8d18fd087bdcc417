#!/usr/bin/env bash
# Installs every package the project needs on Debian 12 (run as root).
# Packages already present are skipped, so a second run is quick.
#   scripts/setup.sh            everything (the build, the tests, the programs)
#   scripts/setup.sh --build    what the build needs, no more
#   scripts/setup.sh --tests    what only the tests and the package check add
# The test command installs the build's part first and the tests' part
# while the build compiles (half the unpacking is Chromium, LibreOffice and
# the X tools, which no compile needs). The two parts run one after the
# other: dpkg takes one apt at a time.
set -euo pipefail

# What the build, the test command's tests and its package check use, and
# no more: each package costs a bare machine its download, unpacking and
# installation scripts. Tools of checks outside the test command are
# installed by hand (clang for fuzzing, fuzz/README.md).
build_packages=(
  build-essential cmake ninja-build pkg-config lld python3 ccache
  libgtest-dev libgmock-dev googletest
  qt6-base-dev libgl-dev libcups2-dev libxcb1-dev
  libxml2-dev libxslt1-dev
  libsqlite3-dev libgcab-dev libzip-dev zlib1g-dev
)
# Used by the programs, the tests and the package check once built.
test_packages=(
  # cpack finds the Debian package's dependencies with file and
  # dpkg-shlibdeps; a minimal system has no file.
  file
  qt6-translations-l10n
  # The references of a transform test and of the benchmarks; the main
  # job takes its print file out of the saved cabinet with gcab.
  xsltproc libxml2-utils gcab
  fonts-ipafont-mincho fonts-ipafont-gothic fonts-liberation2 fonts-stix
  xvfb x11-utils xdotool xclip
  chromium
  poppler-utils
  # The print system check runs a CUPS scheduler of its own (no service):
  # cupsd, lpadmin and the PDF filter.
  cups-daemon cups-client cups-filters
  # The updater's kill campaign kills it at its system calls.
  strace
  # Saves onto a medium that refuses a change of permissions (a FUSE
  # file system: bindfs --chmod-deny).
  bindfs
  # Japanese typed through real input methods with Mozc (the toolkit's
  # ibus plug-in comes with it; fcitx5 needs its front end).
  ibus ibus-mozc fcitx5 fcitx5-mozc fcitx5-frontend-qt6
  # The input-method check runs again under two window managers, whose own
  # focus changes come between a dialog's close and the next key: openbox,
  # and Xfce's xfwm4, which moves the keys differently; the editor also
  # starts under xfwm4, which put a window shown and hidden at once on the
  # screen all the same.
  openbox xfwm4
  # The package check: the desktop's MIME database and its reader, and
  # the hardening of the programs (hardening-check).
  shared-mime-info libglib2.0-bin devscripts
  libreoffice-writer-nogui
)

case "${1:-}" in
  "") packages=("${build_packages[@]}" "${test_packages[@]}") ;;
  --build) packages=("${build_packages[@]}") ;;
  --tests) packages=("${test_packages[@]}") ;;
  *) echo "setup.sh: unknown option $1 (--build or --tests, or nothing for both)" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
