#!/usr/bin/env bash
# First pages of worksheets to lay side by side: the editor's own PDF print
# and LibreOffice's rendering of the Word (-wq) and Ichitaro (-tq) documents.
#   export-first-pages.sh VAKO VAKO-WORKSHEET-TEXT OUTPUT-FOLDER PRINT-FILE...
# Writes NAME-editor-1.png, NAME-docx-1.png and NAME-odt-1.png (and the PDFs)
# for every print file.
set -euo pipefail
vako=$1 tool=$2 out=$3
shift 3
mkdir -p "$out"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for file in "$@"; do
  name=$(basename "${file%.*}")
  "$tool" --pdf "$out/$name-editor.pdf" "$file" >/dev/null
  pdftoppm -r 60 -f 1 -l 1 -singlefile -png "$out/$name-editor.pdf" "$out/$name-editor-1"
  for kind in docx odt; do
    switch=-wq
    [ "$kind" = odt ] && switch=-tq
    mkdir -p "$out/$kind"
    "$vako" "$switch" "$file" "$out/$kind/$name.$kind" 2>/dev/null || true
    soffice -env:UserInstallation="file://$home/libreoffice" --headless --convert-to pdf \
      --outdir "$out/$kind" "$out/$kind/$name.$kind" >/dev/null 2>&1
    pdftoppm -r 60 -f 1 -l 1 -singlefile -png "$out/$kind/$name.pdf" "$out/$name-$kind-1"
  done
done
