#!/usr/bin/env bash
# Ctrl+O asks for a file and loads it: the title names it, and what is typed
# then and saved with Ctrl+S lands in that file around its old text.
source "$(dirname "$0")/common.sh"

printf 'first line\nlast line' >"$WORK/files/notes.txt"
start_program
window=$(wait_for_window "untitled.txt - Quillmere")
open_through_dialog "$window" "$WORK/files/notes.txt"

focus "$window"
press ctrl+Home
type_text "new "
press ctrl+End
type_text "!"
wait_for_window "notes.txt\* - Quillmere" >/dev/null
press ctrl+s
wait_for_window "notes.txt - Quillmere" >/dev/null
expect_equal "$(cat "$WORK/files/notes.txt")" "new first line
last line!" "saved text"
pass
