#!/usr/bin/env bash
# The window reopens where it was closed, as large as it was; a close
# cancelled at the prompt stores nothing.
source "$(dirname "$0")/common.sh"

start_program
window=$(wait_for_window "untitled.txt - Quillmere")
xdotool windowmove --sync "$window" 123 145
xdotool windowsize --sync "$window" 640 480
has_geometry() {
    [ "$(window_geometry "$window")" = "$1" ]
}
wait_until "the window to move and resize" has_geometry "123 145 640 480"
focus "$window"
press ctrl+q
expect_exit_status 0
grep -q '^pos=@Point(123 145)$' "$SETTINGS" || fail "no pos in $(cat "$SETTINGS")"
grep -q '^size=@Size(640 480)$' "$SETTINGS" || fail "no size in $(cat "$SETTINGS")"

start_program
window=$(wait_for_window "untitled.txt - Quillmere")
expect_equal "$(window_geometry "$window")" "123 145 640 480" "reopened geometry"

stored=$(cat "$SETTINGS")
xdotool windowmove --sync "$window" 300 310
focus "$window"
type_text "unsaved"
wait_for_window "untitled.txt\* - Quillmere" >/dev/null
escape_close_prompt "$window"
expect_equal "$(cat "$SETTINGS")" "$stored" "settings after a cancelled close"
pass
