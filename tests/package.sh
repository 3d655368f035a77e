#!/usr/bin/env bash
# The Debian package, made as the README says: a release build of its own,
# hardened as Debian's packages are, packed by cpack. It holds every
# installed file, lintian finds no error in it and nothing to say about its
# hardening, and the binary it holds starts (end-to-end, in a private X
# server) without being installed.
#   package.sh SOURCE_DIR STARTUP_TEST LANGUAGES
# LANGUAGES: the program's languages, separated by spaces ("de fr ...").
set -euo pipefail
source=$(realpath "$1")
startup=$2
languages=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ -n "$languages" ] || fail "no languages given"

build=$work/build
{
    cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DCMAKE_EXPORT_COMPILE_COMMANDS=ON &&
        cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
} >"$work/build.log" 2>&1 || fail "the release build failed: $(tail -30 "$work/build.log")"
# lintian sees stack protection and immediate binding in the binary, but not
# whether the checked glibc functions were asked for: that is in the
# compile commands.
for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong; do
    unhardened=$(grep '"command"' "$build/compile_commands.json" |
        grep -vF -- "$flag" | head -3) || true
    [ -z "$unhardened" ] || fail "compiled without $flag: $(sed "s/.* -c //; s/\",$//" <<<"$unhardened")"
done

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
    fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(ls "$work"/out/quillmere_*_*.deb)
[ -f "$deb" ] || fail "no quillmere_<version>_<arch>.deb"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for file in usr/bin/quillmere usr/share/applications/quillmere.desktop \
    usr/share/metainfo/org.brimvale.quillmere.metainfo.xml \
    usr/share/man/man1/quillmere.1.gz usr/share/doc/quillmere/copyright \
    usr/share/icons/hicolor/scalable/apps/quillmere.svg \
    usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/quillmere.png; do
    grep -qx "\./$file" <<<"$contents" || fail "the package lacks $file"
done
for language in $languages; do
    file=usr/share/quillmere/translations/quillmere_$language.qm
    grep -qx "\./$file" <<<"$contents" || fail "the package lacks $file"
done

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Section)" = "editors" ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
# Computed from the binary by dpkg-shlibdeps.
case "$(field Depends)" in *libqt6widgets6*) ;; *) fail "Depends is '$(field Depends)'" ;; esac
# Without it a Wayland session with no X cannot show the window at all.
case "$(field Recommends)" in *qt6-wayland*) ;; *) fail "Recommends is '$(field Recommends)'" ;; esac

lintian --fail-on error --display-info "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$work/lintian.log")"
grep '^E:' "$work/lintian.log" && fail "lintian reports errors"
grep -E '^[EWI]: .* hardening-' "$work/lintian.log" && fail "lintian finds the binary unhardened"

dpkg-deb -x "$deb" "$work/root"
bash "$startup" "$work/root/usr/bin/quillmere"
echo "PASS: package.sh"
