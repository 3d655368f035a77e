#!/usr/bin/env bash
# The six toolbar buttons show their pictures: in a screenshot of the window,
# the toolbar strip holds six separate runs of coloured, drawn pixels.
source "$(dirname "$0")/common.sh"

start_program
window=$(wait_for_window "untitled.txt - Quillmere")
focus "$window"
# With text selected Cut and Copy are enabled and drawn in colour too.
type_text "abc"
press ctrl+a
wait_for_window "untitled.txt\* - Quillmere" >/dev/null

shot="$WORK/window.png"
import -window "$window" "$shot"
read -r width height < <(identify -format '%w %h\n' "$shot")

# Below the menu bar, above the editor: the toolbar strip.
convert "$shot" -crop "${width}x32+0+22" +repage -depth 8 txt:- >"$WORK/strip.txt"

# A column is drawn where a pixel differs clearly from the strip's background
# (its right-most pixel on the same row); a run of such columns is a picture
# when it is at least 8 pixels wide (the toolbar grips are narrower) and holds
# a coloured pixel (text and grips are grey).
runs=$(awk -F'[(), :]+' -v width="$width" '
    NR > 1 {
        x = $1; y = $2; r[x, y] = $3; g[x, y] = $4; b[x, y] = $5
        if (y + 1 > rows) rows = y + 1
    }
    function abs(v) { return v < 0 ? -v : v }
    END {
        edge = width - 1
        for (x = 0; x < width; ++x) {
            drawn[x] = 0; coloured[x] = 0
            for (y = 0; y < rows; ++y) {
                d = abs(r[x, y] - r[edge, y])
                if (abs(g[x, y] - g[edge, y]) > d) d = abs(g[x, y] - g[edge, y])
                if (abs(b[x, y] - b[edge, y]) > d) d = abs(b[x, y] - b[edge, y])
                if (d > 40) drawn[x] = 1
                hi = r[x, y]; lo = r[x, y]
                if (g[x, y] > hi) hi = g[x, y]; if (g[x, y] < lo) lo = g[x, y]
                if (b[x, y] > hi) hi = b[x, y]; if (b[x, y] < lo) lo = b[x, y]
                if (hi - lo > 40) coloured[x] = 1
            }
        }
        count = 0; start = -1
        for (x = 0; x <= width; ++x) {
            if (x < width && drawn[x]) {
                if (start < 0) { start = x; colour = 0 }
                if (coloured[x]) colour = 1
            } else if (start >= 0) {
                if (x - start >= 8 && colour) { ++count; printf "%d-%d ", start, x - 1 }
                start = -1
            }
        }
        printf "\n%d\n", count
    }' "$WORK/strip.txt")
count=$(echo "$runs" | tail -n 1)
[ "$count" -eq 6 ] || fail "expected 6 drawn toolbar pictures, found $count at: $(echo "$runs" | head -n 1)"
pass
