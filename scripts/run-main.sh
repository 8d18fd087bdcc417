#!/usr/bin/env bash
# Installs what the project needs, builds, and runs the demonstrations: a
# sample worksheet built in memory, written page by page as PNG (the screen
# view) and as a whole as PDF (the paper); and the bundled sample line of
# text drawn in both writing directions.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target vako-print-demo vako-render-text vako-view-shots
mkdir -p out
export QT_QPA_PLATFORM=offscreen
./build/demo/vako-print-demo out/worksheet
echo "wrote out/worksheet/page-*.png and out/worksheet/worksheet.pdf"
./build/demo/vako-render-text samples/sample-line.txt out/sample-line.png
# The bundled sample print files in the editing view on a virtual display:
# screenshots at 100 % and at 200 % in the middle, and the PDF print.
unset QT_QPA_PLATFORM
for sample in samples/prints/editor.qvp samples/prints/vertical.qvp; do
  xvfb-run -a -s "-screen 0 1280x1024x24" ./build/demo/vako-view-shots "$sample" out/view
done
