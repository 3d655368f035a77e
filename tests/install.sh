#!/usr/bin/env bash
# Installation: `cmake --install` gives the program and a valid desktop entry
# that starts it without a file, and the installed program runs.
#   install.sh BUILD_DIR STARTUP_TEST
set -euo pipefail
build=$1
startup=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/quillmere" ] || fail "no bin/quillmere"

entry="$prefix/share/applications/quillmere.desktop"
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
field() { sed -n "s/^$1=//p" "$entry"; }
[ "$(field Name)" = "Quillmere" ] || fail "Name is '$(field Name)'"
[ "$(field Type)" = "Application" ] || fail "Type is '$(field Type)'"
[ -n "$(field Comment)" ] || fail "no Comment"
for category in Utility TextEditor; do
    case ";$(field Categories)" in
    *";$category;"*) ;;
    *) fail "Categories '$(field Categories)' lack $category" ;;
    esac
done
# The program opens no file from its command line, so the launcher passes none.
[ "$(field Exec)" = "quillmere" ] || fail "Exec is '$(field Exec)'"

# The installed program starts from anywhere, with its icons compiled in.
bash "$startup" "$prefix/bin/quillmere"
echo "PASS: install.sh"
