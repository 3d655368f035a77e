#!/usr/bin/env bash
# The six toolbar buttons show their pictures: in a screenshot of the window,
# the toolbar strip holds six separate runs of coloured, drawn pixels.
# Nothing here depends on the font, its size or the screen's DPI.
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
convert "$shot" -depth 8 txt:- >"$WORK/shot.txt"

# The toolbar strip is found in the picture itself, whatever the font or DPI
# made of the menu bar above it: it is the topmost band of rows holding
# coloured pixels (menu texts and frames are grey; the selected text in the
# editor is coloured too, but lies below a band without colour).
# Within the strip, a column is drawn where a pixel differs clearly from the
# strip's background (its right-most pixel on the same row); a run of such
# columns is a picture when it is at least 8 pixels wide (the toolbar grips
# are narrower) and holds a coloured pixel.
runs=$(awk -F'[(), :]+' -v width="$width" -v height="$height" '
    NR > 1 {
        x = $1; y = $2; r[x, y] = $3; g[x, y] = $4; b[x, y] = $5
        hi = $3; lo = $3
        if ($4 > hi) hi = $4; if ($4 < lo) lo = $4
        if ($5 > hi) hi = $5; if ($5 < lo) lo = $5
        if (hi - lo > 40) { coloured[x, y] = 1; rowColoured[y] = 1 }
    }
    function abs(v) { return v < 0 ? -v : v }
    END {
        top = -1
        for (y = 0; y < height && top < 0; ++y) if (rowColoured[y]) top = y
        if (top < 0) { printf "no coloured rows\n0\n"; exit }
        # Up to two rows without colour may lie inside the strip.
        bottom = top; gap = 0
        for (y = top + 1; y < height && gap <= 2; ++y) {
            if (rowColoured[y]) { bottom = y; gap = 0 } else ++gap
        }
        edge = width - 1
        for (x = 0; x < width; ++x) {
            drawn[x] = 0; colour[x] = 0
            for (y = top; y <= bottom; ++y) {
                d = abs(r[x, y] - r[edge, y])
                if (abs(g[x, y] - g[edge, y]) > d) d = abs(g[x, y] - g[edge, y])
                if (abs(b[x, y] - b[edge, y]) > d) d = abs(b[x, y] - b[edge, y])
                if (d > 40) drawn[x] = 1
                if (coloured[x, y]) colour[x] = 1
            }
        }
        count = 0; start = -1
        for (x = 0; x <= width; ++x) {
            if (x < width && drawn[x]) {
                if (start < 0) { start = x; hasColour = 0 }
                if (colour[x]) hasColour = 1
            } else if (start >= 0) {
                if (x - start >= 8 && hasColour) { ++count; printf "%d-%d ", start, x - 1 }
                start = -1
            }
        }
        printf "(rows %d-%d)\n%d\n", top, bottom, count
    }' "$WORK/shot.txt")
count=$(echo "$runs" | tail -n 1)
[ "$count" -eq 6 ] || fail "expected 6 drawn toolbar pictures, found $count at: $(echo "$runs" | head -n 1)"
pass
