#!/usr/bin/env bash
# Installs what the project needs, builds, and runs the demonstrations: a
# sample worksheet built in memory, written page by page as PNG (the screen
# view) and as a whole as PDF (the paper); and the bundled sample line of
# text drawn in both writing directions.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target vako-print-demo vako-render-text
mkdir -p out
export QT_QPA_PLATFORM=offscreen
./build/demo/vako-print-demo out/worksheet
echo "wrote out/worksheet/page-*.png and out/worksheet/worksheet.pdf"
./build/demo/vako-render-text samples/sample-line.txt out/sample-line.png
