#!/usr/bin/env bash
# Installs every package the project needs on Debian 12 (run as root).
# Packages already present are skipped, so a second run is quick.
set -euo pipefail

# What the build, the test command's tests and its package check use, and
# no more: each package costs a bare machine its download, unpacking and
# installation scripts. Tools of checks outside the test command are
# installed by hand (clang for fuzzing, fuzz/README.md; ibus and mozc for
# the input-method check, tests/README.md).
packages=(
  build-essential cmake pkg-config lld python3 ccache
  # cpack finds the Debian package's dependencies with file and
  # dpkg-shlibdeps; a minimal system has no file.
  file
  libgtest-dev libgmock-dev googletest
  qt6-base-dev libgl-dev qt6-translations-l10n
  libxml2-dev libxslt1-dev xsltproc libxml2-utils
  libsqlite3-dev libgcab-dev gcab libzip-dev zlib1g-dev
  fonts-ipafont-mincho fonts-ipafont-gothic fonts-liberation2 fonts-stix
  xvfb x11-utils xdotool xclip
  chromium
  poppler-utils
  # The updater's kill campaign kills it at its system calls.
  strace
  libreoffice-writer-nogui
)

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
