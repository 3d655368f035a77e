#!/usr/bin/env bash
# A save past the file-size limit (`ulimit -f`, with the signal it raises at
# its default, deadly disposition) is a failed save like any other: the
# program warns, keeps running with the text still modified, and the file
# keeps its old content.
source "$(dirname "$0")/common.sh"

file="$WORK/files/big.txt"
head -c 16384 /dev/zero | tr '\0' 'a' >"$file"
cp "$file" "$WORK/old.txt"
FILE_SIZE_LIMIT_KB=8 start_program
window=$(wait_for_window "untitled.txt - Quillmere")
open_through_dialog "$window" "$file"

focus "$window"
type_text "b"
wait_for_window "big.txt\* - Quillmere" >/dev/null
press ctrl+s
warning=$(wait_for_window "Quillmere")
program_running || fail "the program ended on the save"
focus "$warning"
press Return
wait_for_no_window "Quillmere"
wait_for_window "big.txt\* - Quillmere" >/dev/null
program_running || fail "the program ended after the warning"
cmp -s "$file" "$WORK/old.txt" || fail "the file changed"
[ -z "$(find "$WORK/files" -name '.*' -type f)" ] || fail "a temporary file was left"

escape_close_prompt "$window"
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true

# With no file size allowed at all, closing still ends cleanly, though the
# settings store cannot write its file.
FILE_SIZE_LIMIT_KB=0 start_program
window=$(wait_for_window "untitled.txt - Quillmere")
focus "$window"
press ctrl+q
expect_exit_status 0
pass
