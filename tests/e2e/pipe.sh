#!/usr/bin/env bash
# A save into a FIFO whose reader goes away during the write is a failed save
# like any other ("Broken pipe"): the signal such a write raises, deadly at
# its default disposition, does not end the program, which warns and keeps
# the text, still modified. And a FIFO put in the place of the document's own
# file is never written as that file.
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

# Another program puts a FIFO in the file's place: Save refuses it at once.
rm "$file"
mkfifo "$file"
received="$WORK/received"
timeout 60 cat "$file" >"$received" &
swapped_reader=$!
press ctrl+s
refusal=$(wait_for_window "Quillmere")
focus "$refusal"
press Return
wait_for_no_window "Quillmere"
program_running || fail "the program ended on the refused save"
# Nothing was written into it: its reader still waits, and has nothing.
kill -0 "$swapped_reader" 2>/dev/null || fail "the FIFO in the file's place was written"
[ ! -s "$received" ] || fail "text went into the FIFO in the file's place"
kill "$swapped_reader" 2>/dev/null || true
wait "$swapped_reader" 2>/dev/null || true

# Save As onto a FIFO of the user's own whose reader leaves after a little.
fifo="$WORK/files/pipe"
mkfifo "$fifo"
timeout 60 head -c 100 "$fifo" >/dev/null &
reader=$!
focus "$window"
press alt+f
press a
dialog=$(wait_for_window "Save As")
focus "$dialog"
type_text "$fifo"
press Return
# The dialog asks before replacing what exists; Yes.
confirmation() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Save As$' 2>/dev/null); do
        [ "$id" != "$dialog" ] && return 0
    done
    ! program_running
}
wait_until "the question before replacing" confirmation
for id in $(xdotool search --onlyvisible --name '^Save As$' 2>/dev/null); do
    [ "$id" != "$dialog" ] && focus "$id"
done
press alt+y
wait_until "the warning" has_window "Quillmere"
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
