#!/usr/bin/env bash
# Typing puts the marker in the title; Ctrl+S asks for a name and writes
# exactly what was typed; the title then names the file.
source "$(dirname "$0")/common.sh"

start_program
window=$(wait_for_window "untitled.txt - Quillmere")
focus "$window"
type_text "Hello, Quillmere!"
press Return
type_text "second line"
wait_for_window "untitled.txt\* - Quillmere" >/dev/null

press ctrl+s
dialog=$(wait_for_window "Save As")
focus "$dialog"
type_text "$WORK/files/typed.txt"
press Return
wait_for_window "typed.txt - Quillmere" >/dev/null
expect_equal "$(cat "$WORK/files/typed.txt")" "Hello, Quillmere!
second line" "saved text"
expect_equal "$(tail -c 1 "$WORK/files/typed.txt" | od -An -c | tr -d ' ')" "e" "no line end added"
pass
