#!/usr/bin/env bash
# Start-up: the untitled window appears at the default place and size, and a
# file named on the command line is not opened.
source "$(dirname "$0")/common.sh"

echo "do not open me" >"$WORK/files/given.txt"
start_program "$WORK/files/given.txt" --some-option
window=$(wait_for_window "untitled.txt - Quillmere")
expect_equal "$(window_geometry "$window")" "200 200 400 400" "first-start geometry"

# Typing shows that the editor is empty: only the typed text appears.
focus "$window"
type_text "abc"
wait_for_window "untitled.txt\* - Quillmere" >/dev/null
pass
