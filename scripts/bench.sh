#!/usr/bin/env bash
# Builds a release configuration and benchmarks Quillmere against the bare
# toolkit: start-up, reading and writing 1, 10 and 50 MB, time to interactive
# after a 10 MB load, and memory. Prints a Markdown table of medians with the
# minimum and maximum of RUNS runs (default 7), each next to its floor
# measured in the same run. Figures, not a test: it fails only if a
# measurement cannot be taken.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

runs=${RUNS:-7}
build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_BENCHMARKS=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target quillmere startupfloor mapwatch documentbench >/dev/null
quillmere=$(realpath "$build/src/quillmere")
bench=$(realpath "$build/bench")

work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb
mkdir -p "$HOME"
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"
xdpyinfo >/dev/null

for size in 1 10 50; do
    "$bench/documentbench" generate "$size" "$work/$size.txt"
done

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
# Median, minimum and maximum of one column, scaled.
stats() {
    awk -v column="$2" -v scale="$3" '{print $column / scale}' "$1" | sort -g |
        awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
              printf "%.1f %.1f %.1f\n", m, v[1], v[NR]}'
}
row() { # label target program-file floor-file column scale
    read -r pm pmin pmax < <(stats "$3" "$5" "$6")
    read -r fm fmin fmax < <(stats "$4" "$5" "$6")
    # A ratio to a floor of almost nothing says nothing.
    local ratio
    ratio=$(awk -v a="$pm" -v b="$fm" 'BEGIN {if (b < 1) print "–"; else printf "%.2f", a / b}')
    printf '| %s | %s (%s–%s) | %s (%s–%s) | %s | %s |\n' "$1" "$pm" "$pmin" "$pmax" \
        "$fm" "$fmin" "$fmax" "$ratio" "$2"
}

m="$work/m"
mkdir -p "$m"
measure "$m/start" "$bench/mapwatch" "$quillmere"
measure "$m/start-floor" "$bench/mapwatch" "$bench/startupfloor"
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

echo "Quillmere benchmarks, $(date -u +%Y-%m-%d), $(nproc) cores, $runs runs each"
echo "($(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'))"
echo
echo "| measure | Quillmere: median (min–max) | floor: median (min–max) | ratio | target |"
echo "|---|---|---|---|---|"
row "start-up to window shown, ms" "≤ 1.2" "$m/start" "$m/start-floor" 1 1
row "resident memory at start-up, MB" "" "$m/start" "$m/start-floor" 2 1024
row "read an empty file, ms (the Open command's fixed cost)" "" "$m/read0" "$m/read-floor0" 1 1
for size in 1 10 50; do
    row "read $size MB, ms" "≤ 1.1" "$m/read$size" "$m/read-floor$size" 1 1
done
for size in 1 10 50; do
    row "write $size MB, ms (floor: plain write + flush to disk)" "≤ 1.5" \
        "$m/write$size" "$m/write-floor-sync$size" 1 1
done
row "write 10 MB, ms (floor: plain write, no flush to disk)" "" "$m/write10" "$m/write-floor10" 1 1
row "interactive after a 10 MB read, ms" "≤ 1.2" "$m/interactive" "$m/interactive-floor" 1 1
row "peak memory, 50 MB read, MB" "" "$m/read50" "$m/read-floor50" 2 1024
