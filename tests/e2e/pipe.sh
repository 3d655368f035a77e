#!/usr/bin/env bash
# A save into a FIFO whose reader goes away during the write is a failed save
# like any other ("Broken pipe"): the signal such a write raises, deadly at
# its default disposition, does not end the program, which warns and keeps
# the text, still modified.
source "$(dirname "$0")/common.sh"

file="$WORK/files/notes.txt"
# Far more than a pipe holds, so that the save is still writing when the
# reader leaves.
awk 'BEGIN { for (i = 0; i < 55000; i++) print "a line of the notes" }' >"$file"
start_program
window=$(wait_for_window "untitled.txt - Quillmere")
open_through_dialog "$window" "$file"
focus "$window"
type_text "b"
wait_for_window "notes.txt\* - Quillmere" >/dev/null

# Another program puts a FIFO in the file's place and reads a little of it.
rm "$file"
mkfifo "$file"
timeout 60 head -c 100 "$file" >/dev/null &
reader=$!

press ctrl+s
question=$(wait_for_window "Quillmere")
focus "$question"
# Cancel is the default; the other button is Save.
press Tab space
other_box() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Quillmere$' 2>/dev/null); do
        [ "$id" != "$question" ] && return 0
    done
    ! program_running
}
wait_until "the warning" other_box
program_running || fail "the program ended on the save"
wait "$reader" || true
warning=$(visible_window "Quillmere")
focus "$warning"
press Return
wait_for_no_window "Quillmere"
wait_for_window "notes.txt\* - Quillmere" >/dev/null
program_running || fail "the program ended after the warning"

escape_close_prompt "$window"
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
pass
