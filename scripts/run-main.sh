#!/usr/bin/env bash
# Installs what the project needs, builds, and runs the demonstration on the
# bundled sample.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target vako-render-text
mkdir -p out
export QT_QPA_PLATFORM=offscreen
./build/demo/vako-render-text samples/sample-line.txt out/sample-line.png
echo "wrote out/sample-line.png"
