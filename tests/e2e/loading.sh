#!/usr/bin/env bash
# A large file comes in behind its first screen: closing the window while it
# does ends the program at once, with no question, and a second start shows
# the whole file named in the title.
source "$(dirname "$0")/common.sh"

file="$WORK/files/large.txt"
# Far above the size that loads at once, and long enough to be closed during.
head -c $((64 * 1024 * 1024)) \
    < <(yes "a line of ordinary text, as long as a line of prose often is, and a bit") >"$file"

start_program
window=$(wait_for_window "untitled.txt - Quillmere")
focus "$window"
press ctrl+o
dialog=$(wait_for_window "Open")
focus "$dialog"
type_text "$file"
press Return
wait_for_no_window "Open"
focus "$window"
press ctrl+q
# A question would keep it running.
expect_exit_status 0

start_program
window=$(wait_for_window "untitled.txt - Quillmere")
TIMEOUT=120 open_through_dialog "$window" "$file"
focus "$window"
press ctrl+q
expect_exit_status 0
pass
