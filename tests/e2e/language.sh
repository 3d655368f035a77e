#!/usr/bin/env bash
# In a German session the program speaks German: the Help menu's first entry
# opens the About box under its German title.
source "$(dirname "$0")/common.sh"

# Only the program gets the German locale; the tools that read its windows
# keep theirs.
cat >"$WORK/german" <<WRAPPER
#!/bin/sh
exec env -u LC_ALL LANG=de_DE.UTF-8 "$QUILLMERE" "\$@"
WRAPPER
chmod +x "$WORK/german"
QUILLMERE=$WORK/german
start_program
window=$(wait_for_window "untitled.txt - Quillmere")
focus "$window"
press alt+h
press Return
# The tools here run in the C locale, so the title's first letter is matched
# as bytes: "About Quillmere" would not match.
about=$(wait_for_window ".*ber Quillmere")
focus "$about"
press Return
wait_for_no_window ".*ber Quillmere"
pass
