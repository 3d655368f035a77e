#!/usr/bin/env bash
# Closing: a clean document closes at once with status 0; unsaved text brings
# the prompt, where Escape keeps the program running and Discard ends it.
source "$(dirname "$0")/common.sh"

start_program
window=$(wait_for_window "untitled.txt - Quillmere")
focus "$window"
press ctrl+q
expect_exit_status 0

start_program
window=$(wait_for_window "untitled.txt - Quillmere")
focus "$window"
type_text "unsaved"
wait_for_window "untitled.txt\* - Quillmere" >/dev/null
escape_close_prompt "$window"

focus "$window"
press ctrl+q
prompt=$(wait_for_window "Quillmere")
focus "$prompt"
# The buttons are Save, Discard and Cancel, Save having the focus.
press Tab space
expect_exit_status 0
pass
