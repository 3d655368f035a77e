#!/usr/bin/env bash
# The Debian package: built by cpack from the build folder, it holds every
# installed file, lintian finds no error in it, and the binary it holds
# starts (end-to-end, in a private X server) without being installed.
#   package.sh BUILD_DIR STARTUP_TEST
set -euo pipefail
build=$(realpath "$1")
startup=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
    fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(ls "$work"/out/quillmere_*_*.deb)
[ -f "$deb" ] || fail "no quillmere_<version>_<arch>.deb"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for file in usr/bin/quillmere usr/share/applications/quillmere.desktop \
    usr/share/metainfo/org.brimvale.quillmere.metainfo.xml \
    usr/share/man/man1/quillmere.1.gz usr/share/doc/quillmere/copyright \
    usr/share/icons/hicolor/scalable/apps/quillmere.svg \
    usr/share/quillmere/translations/quillmere_{de,fr,es}.qm \
    usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/quillmere.png; do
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

lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
grep '^E:' "$work/lintian.log" && fail "lintian reports errors"

dpkg-deb -x "$deb" "$work/root"
bash "$startup" "$work/root/usr/bin/quillmere"
echo "PASS: package.sh"
