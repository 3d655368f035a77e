#!/usr/bin/env bash
# Builds a release configuration and benchmarks Quillmere against the bare
# toolkit and against the editor users would most likely pick instead
# (FeatherPad, from Debian): start-up, reading and writing 1, 10 and 50 MB,
# time to interactive, typing, jumping, copying and saving in a 10 MB file,
# CPU and memory, and files of one long line. Prints a Markdown table of
# medians with the minimum and maximum of RUNS runs (default 7), each next to
# the floor and the peer measured in the same run. Figures, not a test: it
# fails only if a measurement cannot be taken.
#
# `scripts/bench.sh edits` takes only the rows of edits, resizes and memory
# in large documents instead: 1 MB and 100 MB of ordinary lines side by side,
# and 100 MB of lines of two and three characters.
#
# `scripts/bench.sh longline` takes only `bench/longlinebench`: one line of
# 1, 10 and 100 MB beside 10 MB of ordinary lines and the other long-line
# files, offscreen, each figure in a child process of its own with a time
# limit (BIG_RUNS runs of the 100 MB files, default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

runs=${RUNS:-7}
build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_BENCHMARKS=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target quillmere startupfloor mapwatch documentbench \
    editbench xdrive longlinebench >/dev/null
quillmere=$(realpath "$build/src/quillmere")
bench=$(realpath "$build/bench")

source scripts/benchdisplay.sh

# One figure of an editbench run: the value on the line that names it.
# Medians of these (min–max) over the runs, as cell() does for the others.
edits_measure() { # output mode file [runs]
    : >"$1"
    for _ in $(seq "${4:-$runs}"); do
        "$bench/editbench" "$2" "$3" 2>/dev/null >>"$1" || { echo "failed: editbench $2 $3" >&2; exit 1; }
        rm -rf "$XDG_CONFIG_HOME"
    done
}
figure() { # file name scale
    awk -v name="$2" -v scale="$3" '$1 == name {print $2 / scale}' "$1" | sort -g |
        awk '{v[NR] = $1} END {if (NR == 0) {print "–"; exit}
              m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
              printf "%.1f (%.1f–%.1f)\n", m, v[1], v[NR]}'
}
median_of() { figure "$@" | cut -d' ' -f1; }
quotient() {
    awk -v a="$1" -v b="$2" 'BEGIN {if (a == "–" || b == "–" || b == 0) print "–"; else printf "%.2f", a / b}'
}
edits_rows() {
    local e="$work/e"
    mkdir -p "$e"
    "$bench/documentbench" generate 1 "$work/1.txt"
    "$bench/documentbench" generate 100 "$work/100.txt"
    "$bench/editbench" generate-short 100 "$work/short.txt"
    for size in 1 100; do
        edits_measure "$e/ours$size" edits "$work/$size.txt"
        edits_measure "$e/bare$size" edits-floor "$work/$size.txt"
        edits_measure "$e/toolkit$size" memory-floor "$work/$size.txt"
        edits_measure "$e/finished$size" memory-floor-finished "$work/$size.txt"
        m=$e
        measure_outside "peak$size" busy "$work/$size.txt" nofloor
    done
    # A run on the short lines takes minutes: one is enough to show where
    # they stand (SHORT_RUNS).
    edits_measure "$e/oursshort" edits-part "$work/short.txt" "${SHORT_RUNS:-1}"
    edits_measure "$e/toolkitshort" memory-floor "$work/short.txt" "${SHORT_RUNS:-1}"

    echo "Quillmere edits in large documents, $(date -u +%Y-%m-%d), $(nproc) cores, $runs runs each"
    echo "($(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'))"
    echo
    echo "| measure | 1 MB | 100 MB | 100 MB / 1 MB | floor at 100 MB | 100 MB / floor | target |"
    echo "|---|---|---|---|---|---|---|"
    local name label target
    while IFS='|' read -r name label target; do
        local a b
        a=$(median_of "$e/ours1" "$name" 1)
        b=$(median_of "$e/ours100" "$name" 1)
        printf '| %s | %s | %s | %s | – | – | %s |\n' "$label" "$(figure "$e/ours1" "$name" 1)" \
            "$(figure "$e/ours100" "$name" 1)" "$(quotient "$b" "$a")" "$target"
    done <<'ROWS'
return-ms|Return in the middle, until drawn, ms|≤ 3 × 1 MB
join-ms|Backspace joining two lines, ms|≤ 3 × 1 MB
paste1000-ms|paste of 1000 lines, ms|≤ 3 × 1 MB
paste1000-undo-ms|its undo, ms|≤ 3 × 1 MB
resize-ms|a new width, until drawn, ms|≤ 3 × 1 MB
ROWS
    for name in delete-all-ms delete-all-undo-ms; do
        local label=$([ "$name" = delete-all-ms ] && echo "select all + Delete, ms (floor: a bare QTextDocument)" ||
            echo "its undo, ms (floor: a bare QTextDocument)")
        local a b f
        a=$(median_of "$e/ours1" "$name" 1)
        b=$(median_of "$e/ours100" "$name" 1)
        f=$(median_of "$e/bare100" "$name" 1)
        printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$label" "$(figure "$e/ours1" "$name" 1)" \
            "$(figure "$e/ours100" "$name" 1)" "$(quotient "$b" "$a")" \
            "$(figure "$e/bare100" "$name" 1)" "$(quotient "$b" "$f")" "nothing added"
    done
    for name in resident-kB peak-kB; do
        local label=$([ "$name" = resident-kB ] && echo "resident memory once shown, MiB" ||
            echo "peak memory until shown, MiB")
        local target=$([ "$name" = resident-kB ] && echo "≤ 5.5 bytes a byte" || echo "≤ 8 bytes a byte")
        local b f
        b=$(median_of "$e/ours100" "$name" 1024)
        f=$(median_of "$e/toolkit100" "$name" 1024)
        printf '| %s (floor: the toolkit'"'"'s own editor) | %s | %s | %s bytes a byte | %s | %s | %s |\n' \
            "$label" "$(figure "$e/ours1" "$name" 1024)" "$(figure "$e/ours100" "$name" 1024)" \
            "$(quotient "$b" 100)" "$(figure "$e/toolkit100" "$name" 1024)" "$(quotient "$b" "$f")" \
            "$target"
    done
    for name in resident-kB peak-kB; do
        printf '| %s, MiB (floor: the toolkit'"'"'s own editor once its layout has finished) | %s | %s | – | %s | %s | |\n' \
            "$([ "$name" = resident-kB ] && echo "resident memory" || echo "peak memory")" \
            "$(figure "$e/ours1" "$name" 1024)" "$(figure "$e/ours100" "$name" 1024)" \
            "$(figure "$e/finished100" "$name" 1024)" \
            "$(quotient "$(median_of "$e/ours100" "$name" 1)" "$(median_of "$e/finished100" "$name" 1)")"
    done
    printf '| peak memory, MiB, from outside (peer: FeatherPad) | %s | %s | – | %s | %s | |\n' \
        "$(cell "$e/peak1" 2 1024)" "$(cell "$e/peak100" 2 1024)" "$(cell "$e/peak100-peer" 2 1024)" \
        "$(ratio "$e/peak100" "$e/peak100-peer" 2 1024)"
    echo
    echo "| 100 MB of lines of two and three characters | Quillmere | the toolkit's own editor | ratio | target |"
    echo "|---|---|---|---|---|"
    printf '| blocks | %s | | | |\n' "$(figure "$e/oursshort" blocks 1)"
    for name in resident-kB peak-kB; do
        printf '| %s, MiB | %s | %s | %s | ≤ the toolkit'"'"'s |\n' \
            "$([ "$name" = resident-kB ] && echo "resident once shown" || echo "peak until shown")" \
            "$(figure "$e/oursshort" "$name" 1024)" "$(figure "$e/toolkitshort" "$name" 1024)" \
            "$(quotient "$(median_of "$e/oursshort" "$name" 1)" "$(median_of "$e/toolkitshort" "$name" 1)")"
    done
    for name in return-ms join-ms paste1000-ms paste1000-undo-ms resize-ms; do
        printf '| %s | %s | | | |\n' "$name" "$(figure "$e/oursshort" "$name" 1)"
    done
}


# Runs a measurement $runs times; each run prints "milliseconds kilobytes".
measure() {
    local output=$1
    shift
    : >"$output"
    for _ in $(seq "$runs"); do
        "$@" 2>/dev/null >>"$output" || { echo "failed: $*" >&2; exit 1; }
        rm -rf "$XDG_CONFIG_HOME"
    done
}
# The same from outside, through the window title and the X server, for the
# three editors in turn in each round; a scenario that saves gets a fresh
# copy of the file each time.
# The peer may get PEER_LIMIT seconds: where it takes longer, the row says so.
#   measure_outside NAME SCENARIO FILE [floor|nofloor [PEER_LIMIT]]
measure_outside() {
    local name=$1 scenario=$2 file=$3 with_floor=${4:-floor} limit=${5:-300}
    local copy="$work/edited-$(basename "$3")"
    : >"$m/$name"
    : >"$m/$name-peer"
    [ "$with_floor" = floor ] && : >"$m/$name-floor"
    for _ in $(seq "$runs"); do
        cp "$file" "$copy"
        "$bench/xdrive" --dialog "$scenario" "$copy" -- "$quillmere" 2>/dev/null >>"$m/$name" ||
            { echo "failed: quillmere $scenario $file" >&2; exit 1; }
        rm -rf "$XDG_CONFIG_HOME"
        # A peer that took too long once will not be quicker the next time.
        if [ ! -s "$m/$name-peer.over" ]; then
            cp "$file" "$copy"
            XDRIVE_TIMEOUT_MS=$((limit * 1000)) "$bench/xdrive" "$scenario" "$copy" -- \
                featherpad "$copy" 2>/dev/null >>"$m/$name-peer" ||
                echo "> $limit s" >"$m/$name-peer.over"
            rm -rf "$XDG_CONFIG_HOME"
        fi
        if [ "$with_floor" = floor ]; then
            cp "$file" "$copy"
            "$bench/xdrive" "$scenario" "$copy" -- "$bench/startupfloor" "$copy" 2>/dev/null \
                >>"$m/$name-floor" || { echo "failed: floor $scenario $file" >&2; exit 1; }
            rm -rf "$XDG_CONFIG_HOME"
        fi
    done
}
# Median, minimum and maximum of one column, scaled.
stats() {
    awk -v column="$2" -v scale="$3" '{print $column / scale}' "$1" | sort -g |
        awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
              printf "%.1f %.1f %.1f\n", m, v[1], v[NR]}'
}
# Median (min–max) of a file's column, or "–" when there is no such file.
cell() {
    [ -s "$1.over" ] && { cat "$1.over"; return; }
    [ -s "$1" ] || { echo "–"; return; }
    read -r median low high < <(stats "$1" "$2" "$3")
    echo "$median ($low–$high)"
}
# A ratio to almost nothing says nothing.
ratio() {
    [ -s "$1" ] && [ -s "$2" ] && [ ! -s "$2.over" ] || { echo "–"; return; }
    local a b
    a=$(stats "$1" "$3" "$4" | cut -d' ' -f1)
    b=$(stats "$2" "$3" "$4" | cut -d' ' -f1)
    awk -v a="$a" -v b="$b" 'BEGIN {if (b < 1) print "–"; else printf "%.2f", a / b}'
}
row() { # label target program-file floor-file peer-file column scale
    printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$1" "$(cell "$3" "$6" "$7")" \
        "$(cell "$4" "$6" "$7")" "$(ratio "$3" "$4" "$6" "$7")" "$(cell "$5" "$6" "$7")" \
        "$(ratio "$3" "$5" "$6" "$7")" "$2"
}

# `scripts/bench.sh long-lines`: one 10 MB line beside 10 MB of ordinary
# lines, a 10 KB line, 100 lines of 100 KB and the 256 KiB paragraphs without
# a break opportunity. BASELINE=path/to/editbench adds the same runs of
# another build (the one before a change) as a column of its own.
long_lines_rows() {
    local l="$work/l"
    mkdir -p "$l"
    "$bench/documentbench" generate 10 "$work/lines10.txt"
    "$bench/editbench" generate-words 10240 1 "$work/line10m.txt"
    "$bench/editbench" generate-words 10 1 "$work/line10k.txt"
    "$bench/editbench" generate-words 100 100 "$work/lines100k.txt"
    "$bench/editbench" generate-nbsp 256 "$work/nbsp256.txt"
    "$bench/documentbench" generate-line 256 "$work/letters256.txt"
    local files="lines10 line10m line10k lines100k nbsp256 letters256"
    for _ in $(seq "$runs"); do
        for file in $files; do
            "$bench/editbench" long-lines "$work/$file.txt" 2>/dev/null >>"$l/ours-$file" ||
                { echo "failed: editbench long-lines $file" >&2; exit 1; }
            rm -rf "$XDG_CONFIG_HOME"
            if [ -n "${BASELINE:-}" ]; then
                "$BASELINE" long-lines "$work/$file.txt" 2>/dev/null >>"$l/base-$file" ||
                    { echo "failed: $BASELINE long-lines $file" >&2; exit 1; }
                rm -rf "$XDG_CONFIG_HOME"
            fi
        done
    done
    # From outside, as the other rows: the file shown in the title, and a
    # key right after that (at the caret, at the start), or Ctrl+End and a
    # key, until the title marks the document modified.
    for file in lines10 line10m; do
        for scenario in shown first-char end-char; do
            for _ in $(seq "$runs"); do
                cp "$work/$file.txt" "$work/edited.txt"
                "$bench/xdrive" --dialog "$scenario" "$work/edited.txt" -- "$quillmere" \
                    2>/dev/null >>"$l/x-$file-$scenario" ||
                    { echo "failed: xdrive $scenario $file" >&2; exit 1; }
                rm -rf "$XDG_CONFIG_HOME"
            done
        done
    done
    # The load of the 10 MB line with the longest time the window did not
    # answer, and its stretches laid out alone (not yet used by the editor).
    for _ in $(seq "$runs"); do
        "$bench/documentbench" load "$work/line10m.txt" 2>/dev/null >>"$l/load-line10m"
        rm -rf "$XDG_CONFIG_HOME"
        "$bench/documentbench" load "$work/lines10.txt" 2>/dev/null >>"$l/load-lines10"
        rm -rf "$XDG_CONFIG_HOME"
        "$bench/editbench" stretches "$work/line10m.txt" 2>/dev/null >>"$l/stretches"
    done
    echo "Quillmere long lines, $(date -u +%Y-%m-%d), $(nproc) cores, $runs runs each"
    echo "($(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'))"
    echo
    echo "| file | measure, ms | Quillmere | before (BASELINE) |"
    echo "|---|---|---|---|"
    local file name label
    for file in $files; do
        case $file in
        lines10) label="10 MB of ordinary lines" ;;
        line10m) label="one 10 MB line with spaces" ;;
        line10k) label="one 10 KB line" ;;
        lines100k) label="100 lines of 100 KB" ;;
        nbsp256) label="one 256 KiB line of words joined by no-break spaces" ;;
        letters256) label="one 256 KiB line of letters" ;;
        esac
        for name in shown-ms complete-ms complete-percent key-start-ms key-start-again-ms key-middle-ms end-key-ms; do
            local a="–" b="–"
            [ -s "$l/ours-$file" ] && a=$(figure "$l/ours-$file" "$name" 1)
            [ -s "$l/base-$file" ] && b=$(figure "$l/base-$file" "$name" 1)
            [ "$a" = "–" ] && [ "$b" = "–" ] && continue
            printf '| %s | %s | %s | %s |\n' "$label" "$name" "$a" "$b"
        done
        if [ -s "$l/load-$file" ]; then
            printf '| %s | load: first screen, ms | %s | |\n' "$label" "$(cell "$l/load-$file" 1 1)"
            printf '| %s | load: longest unanswered, ms | %s | |\n' "$label" "$(cell "$l/load-$file" 2 1)"
            printf '| %s | load: complete, ms | %s | |\n' "$label" "$(cell "$l/load-$file" 3 1)"
            printf '| %s | load: peak memory, MB | %s | |\n' "$label" "$(cell "$l/load-$file" 4 1024)"
        fi
        for scenario in shown first-char end-char; do
            [ -s "$l/x-$file-$scenario" ] || continue
            printf '| %s | from outside: %s | %s | |\n' "$label" "$scenario" \
                "$(cell "$l/x-$file-$scenario" 1 1)"
        done
    done
    echo
    echo "| one 10 MB line in stretches (LongBlockLayout alone, 760 px) | ms |"
    echo "|---|---|"
    for name in first-stretch-ms middle-stretch-ms middle-key-ms end-stretch-ms whole-layout-ms; do
        echo "| $name | $(figure "$l/stretches" "$name" 1) |"
    done
}

if [ "${1:-}" = edits ]; then
    edits_rows
    exit 0
fi
if [ "${1:-}" = long-lines ]; then
    long_lines_rows
    exit 0
fi
if [ "${1:-}" = longline ]; then
    "$bench/longlinebench" --runs "$runs" --big-runs "${BIG_RUNS:-3}" 2>/dev/null ||
        { echo "failed: longlinebench" >&2; exit 1; }
    exit 0
fi

for size in 1 10 50; do
    "$bench/documentbench" generate "$size" "$work/$size.txt"
done
for kib in 128 256 1024; do
    "$bench/documentbench" generate-line "$kib" "$work/line$kib.txt"
done

m="$work/m"
mkdir -p "$m"
measure "$m/start" "$bench/mapwatch" "$quillmere"
measure "$m/start-floor" "$bench/mapwatch" "$bench/startupfloor"
measure "$m/start-peer" "$bench/mapwatch" featherpad
: >"$work/empty.txt"
measure "$m/read0" "$bench/documentbench" read "$work/empty.txt"
measure "$m/read-floor0" "$bench/documentbench" read-floor "$work/empty.txt"
for size in 1 10 50; do
    cp "$work/$size.txt" "$work/$size-w.txt"
    measure "$m/read$size" "$bench/documentbench" read "$work/$size.txt"
    measure "$m/read-floor$size" "$bench/documentbench" read-floor "$work/$size.txt"
    measure "$m/write$size" "$bench/documentbench" write "$work/$size-w.txt"
    measure "$m/write-floor-sync$size" "$bench/documentbench" write-floor-sync "$work/$size-w.txt"
done
measure "$m/write-floor10" "$bench/documentbench" write-floor "$work/10-w.txt"
measure "$m/interactive" "$bench/documentbench" interactive "$work/10.txt"
measure "$m/interactive-floor" "$bench/documentbench" interactive-floor "$work/10.txt"
for scenario in shown first-char end-char busy type-start type-end copy save; do
    measure_outside "x-$scenario" "$scenario" "$work/10.txt"
done
measure_outside x-busy50 busy "$work/50.txt"
measure_outside x-shown1 shown "$work/1.txt" nofloor
# Word wrap is quadratic in a run without a break: the bare toolkit takes
# minutes at 1 MiB, so only its 128 KiB figure is taken.
measure_outside x-line128-shown shown "$work/line128.txt"
measure_outside x-line128-char first-char "$work/line128.txt"
for kib in 256 1024; do
    measure_outside "x-line$kib-shown" shown "$work/line$kib.txt" nofloor
    measure_outside "x-line$kib-char" first-char "$work/line$kib.txt" nofloor 60
done

echo "Quillmere benchmarks, $(date -u +%Y-%m-%d), $(nproc) cores, $runs runs each"
echo "($(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'))"
echo
echo "| measure | Quillmere: median (min–max) | floor | ratio to floor | peer (FeatherPad) | ratio to peer | target |"
echo "|---|---|---|---|---|---|---|"
row "start-up to window shown, ms" "≤ 1.1 floor" "$m/start" "$m/start-floor" "$m/start-peer" 1 1
row "resident memory at start-up, MB" "" "$m/start" "$m/start-floor" "$m/start-peer" 2 1024
row "read an empty file, ms (the Open command's fixed cost)" "" "$m/read0" "$m/read-floor0" "" 1 1
for size in 1 10 50; do
    row "read $size MB, ms (in-process)" "≤ 1.1 floor" "$m/read$size" "$m/read-floor$size" "" 1 1
done
for size in 1 10 50; do
    row "write $size MB, ms (floor: plain write + flush to disk)" "≤ 1.5 floor" \
        "$m/write$size" "$m/write-floor-sync$size" "" 1 1
done
row "write 10 MB, ms (floor: plain write, no flush to disk)" "" "$m/write10" "$m/write-floor10" "" 1 1
row "interactive after a 10 MB read, ms (in-process)" "" "$m/interactive" "$m/interactive-floor" "" 1 1
row "10 MB: file shown, ms" "" "$m/x-shown" "$m/x-shown-floor" "$m/x-shown-peer" 1 1
row "10 MB: first character right after it is shown, ms" "≤ 0.6 floor" "$m/x-first-char" \
    "$m/x-first-char-floor" "$m/x-first-char-peer" 1 1
row "10 MB: Ctrl+End and a character right after it is shown, ms" "≤ 2 peer, ≤ 0.5 floor" \
    "$m/x-end-char" "$m/x-end-char-floor" "$m/x-end-char-peer" 1 1
row "10 MB: CPU busy after it is shown, ms" "≤ 0.5 floor" "$m/x-busy" "$m/x-busy-floor" \
    "$m/x-busy-peer" 1 1
row "10 MB: Ctrl+Home, 20 characters, Ctrl+S, until saved, ms" "≤ 2 peer, ≤ 2 at the end" \
    "$m/x-type-start" "$m/x-type-start-floor" "$m/x-type-start-peer" 1 1
row "10 MB: Ctrl+End, 20 characters, Ctrl+S, until saved, ms" "" "$m/x-type-end" \
    "$m/x-type-end-floor" "$m/x-type-end-peer" 1 1
row "10 MB: select all and copy, ms" "" "$m/x-copy" "$m/x-copy-floor" "$m/x-copy-peer" 1 1
row "10 MB: one character and Ctrl+S, until saved, ms" "" "$m/x-save" "$m/x-save-floor" \
    "$m/x-save-peer" 1 1
row "10 MB: peak memory, MB" "" "$m/x-busy" "$m/x-busy-floor" "$m/x-busy-peer" 2 1024
row "50 MB: CPU busy after it is shown, ms" "" "$m/x-busy50" "$m/x-busy50-floor" \
    "$m/x-busy50-peer" 1 1
row "50 MB: peak memory, once idle, MB" "≤ 1 peer" "$m/x-busy50" "$m/x-busy50-floor" \
    "$m/x-busy50-peer" 2 1024
row "1 MB of ordinary lines: file shown, ms" "" "$m/x-shown1" "" "$m/x-shown1-peer" 1 1
for kib in 128 256 1024; do
    row "one line of $kib KiB: file shown, ms" "linear" "$m/x-line$kib-shown" \
        "$m/x-line$kib-shown-floor" "$m/x-line$kib-shown-peer" 1 1
    row "one line of $kib KiB: a keystroke in it, ms" "linear" "$m/x-line$kib-char" \
        "$m/x-line$kib-char-floor" "$m/x-line$kib-char-peer" 1 1
done
