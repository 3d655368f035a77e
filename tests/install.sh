#!/usr/bin/env bash
# Installation: `cmake --install` gives the program, a valid desktop entry
# that starts it without a file, the application icon in the icon theme's
# sizes, valid software-centre metadata, a clean manual page and the
# translations; and the installed program runs.
#   install.sh BUILD_DIR STARTUP_TEST LANGUAGES
# LANGUAGES: the program's languages, separated by spaces ("de fr ...").
set -euo pipefail
build=$1
startup=$2
languages=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ -n "$languages" ] || fail "no languages given"

cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/quillmere" ] || fail "no bin/quillmere"

entry="$prefix/share/applications/quillmere.desktop"
[ -f "$entry" ] || fail "no desktop entry"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects the entry: $report"
[ -z "$report" ] || fail "desktop-file-validate reports: $report"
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

[ "$(field Icon)" = "quillmere" ] || fail "Icon is '$(field Icon)'"
for size in 16 22 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/quillmere.png"
    [ -f "$icon" ] || fail "no ${size}x${size} application icon"
    [ "$(identify -format '%w %h' "$icon")" = "$size $size" ] || fail "$icon is not $size by $size"
    # For desktops that scale by two.
    icon="$prefix/share/icons/hicolor/${size}x${size}@2/apps/quillmere.png"
    [ -f "$icon" ] || fail "no ${size}x${size}@2 application icon"
    [ "$(identify -format '%w %h' "$icon")" = "$((size * 2)) $((size * 2))" ] ||
        fail "$icon is not $((size * 2)) by $((size * 2))"
done
svg="$prefix/share/icons/hicolor/scalable/apps/quillmere.svg"
[ -f "$svg" ] && grep -q "<svg " "$svg" || fail "no scalable application icon"

metainfo="$prefix/share/metainfo/org.brimvale.quillmere.metainfo.xml"
[ -f "$metainfo" ] || fail "no metainfo"
# No errors, no warnings, nothing pedantic either.
report=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli: $report"
case "$report" in *"Validation was successful."*) ;; *) fail "appstreamcli reports: $report" ;; esac
grep -q '<launchable type="desktop-id">quillmere.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch the desktop entry"
# Software centres tell from it that the program is translated, and find the
# catalogues by their name, share/quillmere/translations/quillmere_*.qm.
grep -q '<translation type="qt">quillmere</translation>' "$metainfo" ||
    fail "the metainfo does not name the program's translations"
# Launchers and software centres speak each language of the program.
for language in $languages; do
    for key in GenericName Comment Keywords; do
        grep -q "^$key\[$language\]=." "$entry" || fail "the entry has no $key[$language]"
    done
    for element in summary p li; do
        grep -q "<$element xml:lang=\"$language\">" "$metainfo" ||
            fail "the metainfo has no $element in $language"
    done
done

manual="$prefix/share/man/man1/quillmere.1.gz"
[ -f "$manual" ] || fail "no manual page"
warnings=$(zcat "$manual" | groff -man -ww -z 2>&1) || fail "groff fails on the manual page"
[ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
zcat "$manual" | grep -q '^\.SH "EXIT STATUS"' || fail "the manual page has no exit status"

for language in $languages; do
    [ -s "$prefix/share/quillmere/translations/quillmere_$language.qm" ] ||
        fail "no $language translation"
done

# The installed program starts from anywhere, with its icons compiled in.
bash "$startup" "$prefix/bin/quillmere"
echo "PASS: install.sh"
