#!/usr/bin/env bash
# The types a desktop gives the suite's files, asked of the shared MIME
# database as a file manager asks it (gio): a cabinet named *.qvb is a
# print package, and any other cabinet, named *.cab or not named at all,
# keeps the cabinet type; a *.qvp file is a print file. A print package is
# a kind of cabinet: where no program of its own is installed, the
# desktop's program for cabinets opens it.
#   PrintPackageTypeCheck.sh DATA-FOLDER
#       asks the database in DATA-FOLDER/mime (/usr/share: the machine's)
#   PrintPackageTypeCheck.sh --with TYPES.xml
#       asks a database made here from the machine's freedesktop.org types
#       and TYPES.xml
set -euo pipefail
fail() { echo "PrintPackageTypeCheck: $1" >&2; exit 1; }
command -v gio > /dev/null || fail "gio (libglib2.0-bin) is not installed"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The database apart from the machine's programs: only the check's own
# program for cabinets is installed.
data=$work/share
mkdir -p "$data"
if [ "$1" = --with ]; then
    command -v update-mime-database > /dev/null || fail "update-mime-database (shared-mime-info) is not installed"
    mkdir -p "$data/mime/packages"
    cp /usr/share/mime/packages/freedesktop.org.xml "$2" "$data/mime/packages/"
    update-mime-database "$data/mime" 2> /dev/null
else
    [ -e "$1/mime/mime.cache" ] || fail "no MIME database in $1/mime (shared-mime-info is not installed?)"
    cp -r "$1/mime" "$data/"
fi
mkdir -p "$work/user/applications" "$work/config"
printf '[Desktop Entry]\nType=Application\nName=Cabinets\nExec=/bin/true %%f\nMimeType=application/vnd.ms-cab-compressed;\n' \
    > "$work/user/applications/cabinets.desktop"
printf '[Default Applications]\napplication/vnd.ms-cab-compressed=cabinets.desktop\n' > "$work/config/mimeapps.list"
desktop() {
    env LC_ALL=C.UTF-8 HOME="$work" XDG_DATA_HOME="$work/user" XDG_DATA_DIRS="$data" XDG_CONFIG_HOME="$work/config" \
        XDG_CONFIG_DIRS="$work/config" "$@"
}

# An empty cabinet: its header alone, 36 bytes.
cabinet() {
    printf 'MSCF\0\0\0\0\x24\0\0\0\0\0\0\0\x24\0\0\0\0\0\0\0\x03\x01\0\0\0\0\0\0\0\0\0\0' > "$1"
}
mkdir -p "$work/files"
cabinet "$work/files/worksheet.qvb"
cabinet "$work/files/archive.cab"
cabinet "$work/files/cabinet"
cabinet "$work/files/setup.dat"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<print/>\n' > "$work/files/worksheet.qvp"

faults=0
while read -r file expected; do
    type=$(desktop gio info -a standard::content-type "$work/files/$file" | sed -n 's/^ *standard::content-type: //p')
    if [ "$type" != "$expected" ]; then
        echo "PrintPackageTypeCheck: $file is $type, not $expected" >&2
        faults=$((faults + 1))
    fi
done <<'TYPES'
worksheet.qvb application/x-vako-print-package
archive.cab application/vnd.ms-cab-compressed
cabinet application/vnd.ms-cab-compressed
setup.dat application/vnd.ms-cab-compressed
worksheet.qvp application/x-vako-print
TYPES
opener=$(desktop gio mime application/x-vako-print-package | sed -n 's/^Default application.*: //p')
if [ "$opener" != cabinets.desktop ]; then
    echo "PrintPackageTypeCheck: a print package is no cabinet: the program for cabinets does not open it" >&2
    faults=$((faults + 1))
fi
[ "$faults" = 0 ] || exit 1
echo "PrintPackageTypeCheck: print packages by their name, as cabinets; other cabinets as cabinets"
