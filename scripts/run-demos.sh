#!/usr/bin/env bash
# Installs what the project needs, builds, and runs the demonstrations: a
# sample worksheet built in memory, written page by page as PNG (the screen
# view) and as a whole as PDF (the paper); the bundled sample line of text
# drawn in both writing directions; the bundled sample print files in the
# editing view; the grid control.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/configure-build.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake --build build -j"$(nproc)" --target vako-print-demo vako-render-text vako-view-shots vako-grid-demo
mkdir -p out
export QT_QPA_PLATFORM=offscreen
./build/demo/vako-print-demo out/worksheet
echo "wrote out/worksheet/page-*.png and out/worksheet/worksheet.pdf"
./build/demo/vako-render-text samples/sample-line.txt out/sample-line.png
echo "wrote out/sample-line.png"
# The bundled sample print files in the editing view on a virtual display:
# screenshots at 100 % and at 200 % in the middle, and the PDF print; and
# the grid control's screenshots.
unset QT_QPA_PLATFORM
for sample in samples/prints/editor.qvp samples/prints/vertical.qvp; do
  bash tests/support/OnDisplay.sh -- ./build/demo/vako-view-shots "$sample" out/view
done
echo "wrote out/view/"
bash tests/support/OnDisplay.sh -- ./build/demo/vako-grid-demo out/grid
echo "wrote out/grid/"
