# Sourced by scripts/bare-root-package.sh: the shell helpers its check runs
# inside the bare root, copied there with the folders they have in the
# sources, and the check that the list is whole. A helper sources another
# by a path relative to itself, named on its "# shellcheck source=" line;
# a sourced file left off the list would fail only minutes later, inside
# the root.
bare_root_helpers=(
    tests/support/OnDisplay.sh
    tests/support/WaitFor.sh
    tests/support/OldInstallation.sh
    tests/package/InstalledSuiteCheck.sh
    tests/package/CarriedCopiesCheck.sh
    tests/package/PrintPackageTypeCheck.sh
    tests/search/wizard/screen/SimpleModeSteps.sh
)

# check_copied_helpers SOURCES HELPER...: fails, naming the file, when a
# helper is missing in the folder SOURCES or sources a file that is not
# among the helpers.
check_copied_helpers() {
    local sources=$1 helper sourced path
    shift
    for helper in "$@"; do
        [ -f "$sources/$helper" ] || { echo "missing helper: $helper" >&2; return 1; }
        while read -r sourced; do
            path=$(realpath -m --relative-to=/ "/$(dirname "$helper")/$sourced")
            case " $* " in
                *" $path "*) ;;
                *) echo "$helper sources $path, which is not among the copied helpers" >&2; return 1 ;;
            esac
        done < <(sed -n 's/^[[:space:]]*# shellcheck source=//p' "$sources/$helper")
    done
}
