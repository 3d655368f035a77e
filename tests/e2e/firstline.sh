#!/usr/bin/env bash
# What is typed into the fresh window, and the first line of a short file
# opened into it, show on the editor's first line. In screenshots, the
# editor is the blank area of the fresh window; each line of text in it is a
# band of rows holding dark pixels, and the first band must lie nearer the
# editor's top than the second lies below the first. Nothing here depends
# on the font, its size or the screen's DPI.
source "$(dirname "$0")/common.sh"

shoot() {
    import -window "$window" "$WORK/$1.png"
    convert "$WORK/$1.png" -depth 8 txt:- >"$WORK/$1.txt"
    [ -z "${E2E_KEEP:-}" ] || cp "$WORK/$1.png" "$E2E_KEEP/"
}

# "top bottom" of the blank editor: the first run of 40 rows and more in
# which the middle column is white.
editor_top() {
    local width
    width=$(identify -format '%w' "$WORK/$1.png")
    awk -F'[(), :]+' -v width="$width" '
        NR > 1 && $1 == int(width / 2) { white[$2] = ($3 + $4 + $5 >= 750) }
        END {
            for (y = 0; y in white; ++y) {
                run = 0
                for (z = y; (z in white) && white[z]; ++z) ++run
                if (run >= 40) { print y, y + run - 1; exit }
            }
            print -1, -1
        }' "$WORK/$1.txt"
}

# The bands of rows in the editor whose dark pixels spread over at least 8
# columns (a caret alone is a pixel or two wide at any size), as "first-last"
# pairs.
text_bands() {
    awk -F'[(), :]+' -v top="$top" -v bottom="$bottom" '
        NR > 1 && $2 >= top && $2 <= bottom && $3 + $4 + $5 < 300 {
            if (!($2 in left) || $1 < left[$2]) left[$2] = $1
            if (!($2 in right) || $1 > right[$2]) right[$2] = $1
        }
        END {
            start = -1
            for (y = top; y <= bottom + 1; ++y) {
                if (y in left) {
                    if (start < 0) { start = y; lo = left[y]; hi = right[y] }
                    if (left[y] < lo) lo = left[y]
                    if (right[y] > hi) hi = right[y]
                } else if (start >= 0) {
                    if (hi - lo + 1 >= 8) printf "%d-%d ", start, y - 1
                    start = -1
                }
            }
            print ""
        }' "$WORK/$1.txt"
}

# Fails unless there are at least $2 bands and the first is on line 1.
expect_first_line() {
    local bands=($3) top=$4
    [ ${#bands[@]} -ge "$2" ] || fail "$1: expected $2 lines of text, found ${#bands[@]}: ${bands[*]}"
    local first=${bands[0]%-*} second=${bands[1]%-*}
    [ $((first - top)) -lt $((second - first)) ] ||
        fail "$1: the first text starts at row $first, the editor at $top: line 1 is blank (${bands[*]})"
}

start_program
window=$(wait_for_window "untitled.txt - Quillmere")
focus "$window"
shoot blank
read -r top bottom < <(editor_top blank)
[ "$top" -ge 0 ] || fail "no blank editor area in the fresh window"

type_text "MMMMMMMMMM"
press Return
type_text "MMMMMMMMMM"
wait_for_window "untitled.txt\* - Quillmere" >/dev/null
wait_until "both typed lines on screen" test "$(shoot typed; text_bands typed | wc -w)" -ge 2
expect_first_line "typed into the fresh window" 2 "$(text_bands typed)" "$top"

# Discard the typed text and open a short file.
printf 'MMMMMMMMMM\nWWWWWWWWWW\nMMMMMMMMMM\n' >"$WORK/files/short.txt"
focus "$window"
press ctrl+o
prompt=$(wait_for_window "Quillmere")
focus "$prompt"
# The buttons are Save, Discard and Cancel, Save having the focus.
press Tab space
dialog=$(wait_for_window "Open")
focus "$dialog"
type_text "$WORK/files/short.txt"
press Return
wait_for_window "short.txt - Quillmere" >/dev/null
wait_until "the file's lines on screen" test "$(shoot opened; text_bands opened | wc -w)" -ge 3
expect_first_line "a short file opened" 3 "$(text_bands opened)" "$top"
pass
