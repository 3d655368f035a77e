#!/usr/bin/env bash
# Benchmarks the loading of large files: 100 MB of ordinary lines, 500 MB of
# them, and 100 MB of lines of two or three characters. For each: from the
# file's choice to the first screen drawn, the longest time the window did not
# answer meanwhile, and to the document complete, for Quillmere, for the bare
# toolkit's setPlainText (the floor) and for FeatherPad (the peer), with
# reading and strictly decoding the file alone (the limit of any load), all in
# the same run. Prints a Markdown table of medians with the minimum and
# maximum of RUNS runs (default 3). Figures, not a test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

runs=${RUNS:-3}
build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_BENCHMARKS=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --parallel 6 --target quillmere startupfloor documentbench xdrive >/dev/null
quillmere=$(realpath "$build/src/quillmere")
bench=$(realpath "$build/bench")

source scripts/benchdisplay.sh

# 100 MB are 10^8 bytes: FeatherPad opens no file above 100 MiB, so it gets
# no row at 500 MB.
"$bench/documentbench" generate 100 "$work/big.txt"
head -c 100000000 "$work/big.txt" >"$work/lines100.txt"
"$bench/documentbench" generate-short 100 "$work/big.txt"
head -c 100000000 "$work/big.txt" >"$work/short100.txt"
"$bench/documentbench" generate 500 "$work/lines500.txt"
rm "$work/big.txt"

m="$work/m"
mkdir -p "$m"
# The peer gets PEER_LIMIT seconds for a file (default 300); where it takes
# longer, its cells say so.
limit=${PEER_LIMIT:-300}
for file in lines100 lines500 short100; do
    f="$work/$file.txt"
    : >"$m/$file-load" ; : >"$m/$file-floor" ; : >"$m/$file-decode"
    : >"$m/$file-peer-shown" ; : >"$m/$file-peer-unanswered"
    [ "$file" = lines500 ] && echo "opens no file over 100 MiB" >"$m/$file-peer.over"
    for _ in $(seq "$runs"); do
        "$bench/documentbench" decode "$f" 2>/dev/null >>"$m/$file-decode"
        "$bench/documentbench" load "$f" 2>/dev/null >>"$m/$file-load"
        rm -rf "$XDG_CONFIG_HOME"
        "$bench/documentbench" load-floor "$f" 2>/dev/null >>"$m/$file-floor"
        if [ ! -s "$m/$file-peer.over" ]; then
            XDRIVE_TIMEOUT_MS=$((limit * 1000)) "$bench/xdrive" shown "$f" -- featherpad "$f" \
                2>/dev/null >>"$m/$file-peer-shown" || echo "> $limit s" >"$m/$file-peer.over"
            rm -rf "$XDG_CONFIG_HOME"
        fi
        if [ ! -s "$m/$file-peer.over" ]; then
            XDRIVE_TIMEOUT_MS=$((limit * 1000)) "$bench/xdrive" unanswered "$f" -- featherpad "$f" \
                2>/dev/null >>"$m/$file-peer-unanswered" ||
                echo "> $limit s" >"$m/$file-peer-unanswered.over"
            rm -rf "$XDG_CONFIG_HOME"
        fi
    done
done
# The same longest wait from outside, through window-manager pings, for the
# program itself: a check on the timer inside it.
: >"$m/lines100-unanswered"
for _ in $(seq "$runs"); do
    "$bench/xdrive" --dialog unanswered "$work/lines100.txt" -- "$quillmere" 2>/dev/null \
        >>"$m/lines100-unanswered"
    rm -rf "$XDG_CONFIG_HOME"
done

# Median (min–max) of a column, scaled; "–" for no figures.
cell() {
    local file=$1 column=$2 scale=${3:-1}
    [ -s "$file.over" ] && { cat "$file.over"; return; }
    [ -s "$file" ] || { echo "–"; return; }
    awk -v c="$column" -v s="$scale" '{print $c / s}' "$file" | sort -g |
        awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
              printf "%.0f (%.0f–%.0f)\n", m, v[1], v[NR]}'
}
peer() {
    if [ -s "$m/$1-peer.over" ]; then cat "$m/$1-peer.over"; else cell "$m/$1-peer-$2" "$3" "${4:-1}"; fi
}

echo "Loading benchmarks, $(date -u +%Y-%m-%d), $(nproc) cores, $runs runs each"
echo "($(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'))"
echo
echo "| file | measure | Quillmere | floor: setPlainText | peer (FeatherPad) | read + decode |"
echo "|---|---|---|---|---|---|"
for file in lines100 lines500 short100; do
    case $file in
    lines100) label="100 MB of lines" ;;
    lines500) label="500 MB of lines" ;;
    short100) label="100 MB of 2-3 character lines" ;;
    esac
    echo "| $label | file chosen -> first screen, ms | $(cell "$m/$file-load" 1) | $(cell "$m/$file-floor" 1) | $(peer "$file" shown 1) | $(cell "$m/$file-decode" 1) |"
    echo "| $label | longest unanswered, ms | $(cell "$m/$file-load" 2) | $(cell "$m/$file-floor" 2) | $(peer "$file" unanswered 1) | |"
    echo "| $label | file chosen -> complete, ms | $(cell "$m/$file-load" 3) | $(cell "$m/$file-floor" 3) | $(peer "$file" shown 1) | |"
    echo "| $label | peak memory, MB | $(cell "$m/$file-load" 4 1024) | $(cell "$m/$file-floor" 4 1024) | $(peer "$file" unanswered 2 1024) | $(cell "$m/$file-decode" 2 1024) |"
done
echo
echo "Longest unanswered from outside (window-manager pings), 100 MB of lines: $(cell "$m/lines100-unanswered" 1) ms"
