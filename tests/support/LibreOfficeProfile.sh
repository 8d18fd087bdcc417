#!/usr/bin/env bash
# Prepares the LibreOffice user profile folder a headless conversion is
# given with -env:UserInstallation=file://FOLDER:
#   LibreOfficeProfile.sh FOLDER
# LibreOffice tests its graphics back end at every start that finds the
# profile's last version older than its own (some ten seconds of
# processor time), and a headless conversion never records its version:
# every conversion paid for the tests again. The profile is given the
# installed version as its last one; the documents LibreOffice writes are
# the same. A folder that holds a profile already is left as it is, and
# when the installed version cannot be read nothing is written (the
# conversions are then only slower).
set -euo pipefail
folder=$1
settings=$folder/user/registrymodifications.xcu
mkdir -p "$folder/user"
[ ! -e "$settings" ] || exit 0
office=$(command -v soffice) || exit 0
registry=$(dirname "$(readlink -f "$office")")/../share/registry/main.xcd
[ -f "$registry" ] || exit 0
version=$(tr -d '\n' < "$registry" |
  grep -o '<prop oor:name="ooSetupVersion">[[:space:]]*<value>[0-9.]*' | sed 's/.*<value>//' | head -n 1) || true
[ -n "$version" ] || exit 0
cat > "$settings" <<SETTINGS
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/Product"><prop oor:name="ooSetupLastVersion" oor:op="fuse"><value>$version</value></prop></item>
</oor:items>
SETTINGS
