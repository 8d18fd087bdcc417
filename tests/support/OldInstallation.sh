# Sourced by the updater's checks: an installation for it to patch.
# old_installation ROOT VERSION: the settings in ROOT/machine (for
# XDG_CONFIG_DIRS) name the folders ROOT/install and ROOT/editor, which
# hold the launcher, the search library and the editor as small files
# whose version records say VERSION ("2, 5, 0, 0").
old_installation() {
  local root=$1 version=$2 file
  mkdir -p "$root/machine/Korvane Belstraden" "$root/editor" "$root/install"
  printf '[Path]\nInstPath=%s\nEditPath=%s\n' "$root/install" "$root/editor" \
    > "$root/machine/Korvane Belstraden/Ruko.conf"
  for file in editor/vako install/ruko install/libRuko.so; do
    printf 'old\0\001VAKO-VERSION-RECORD\001\n\\StringFileInfo\\041104B0\\FileVersion=%s\n\\VarFileInfo\\Translation=041104B0\n\001\n' \
      "$version" > "$root/$file"
  done
  chmod 755 "$root/editor/vako" "$root/install/ruko"
}
