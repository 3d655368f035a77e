#!/usr/bin/env bash
# Benchmarks reading and strictly decoding a file on every core against the
# parallel floor (pread by every core into one buffer, then QStringDecoder on
# a slice each, with no check, no count and no digest): 1 MB, 100 MB and
# 500 MiB of ordinary lines with warm caches, and the same files with one bad
# byte in their last piece. Prints a Markdown table of medians with the
# minimum and maximum of RUNS runs (default 5), all in the same run. Figures,
# not a test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}"

runs=${RUNS:-5}
build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_BENCHMARKS=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --parallel 6 --target textreadbench >/dev/null
bench=$(realpath "$build/bench/textreadbench")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" generate 1 "$work/lines1.txt"
"$bench" generate 100 "$work/big.txt"
head -c 100000000 "$work/big.txt" >"$work/lines100.txt"
rm "$work/big.txt"
"$bench" generate 500 "$work/lines500.txt"
# The same files with a byte that is no UTF-8 a few lines before their end.
for file in lines1 lines100 lines500; do
    cp "$work/$file.txt" "$work/$file-bad.txt"
    size=$(stat -c %s "$work/$file.txt")
    printf '\377' | dd of="$work/$file-bad.txt" bs=1 seek=$((size - 300)) conv=notrunc status=none
done

m="$work/m"
mkdir -p "$m"
for file in lines1 lines100 lines500 lines1-bad lines100-bad lines500-bad; do
    f="$work/$file.txt"
    cat "$f" >/dev/null # warm
    : >"$m/$file-floor"; : >"$m/$file-floor1"; : >"$m/$file-reader"; : >"$m/$file-reader1"
    : >"$m/$file-loader"
    for _ in $(seq "$runs"); do
        "$bench" floor "$f" >>"$m/$file-floor"
        "$bench" floor "$f" 1 >>"$m/$file-floor1"
        "$bench" reader "$f" >>"$m/$file-reader"
        "$bench" reader "$f" 1 >>"$m/$file-reader1"
        "$bench" loader "$f" >>"$m/$file-loader"
    done
done

# Median (min–max) of a column, scaled.
cell() {
    awk -v c="$2" -v s="${3:-1}" '{print $c / s}' "$1" | sort -g |
        awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
              printf "%.1f (%.1f–%.1f)\n", m, v[1], v[NR]}'
}
median() { cell "$@" | cut -d' ' -f1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
accepted() { awk '{a += $3} END {print (a == NR ? "accepted" : a == 0 ? "refused" : "mixed")}' "$1"; }

echo "Reading benchmarks, $(date -u +%Y-%m-%d), $(nproc) cores, $runs runs each, warm caches"
echo "($(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'))"
echo
echo "| file | floor, every core, ms | TextReader, every core, ms | ratio | floor, 1 core, ms | TextReader, 1 core, ms | readInPieces, ms | peak MB: floor / TextReader | result |"
echo "|---|---|---|---|---|---|---|---|---|"
for file in lines1 lines100 lines500 lines1-bad lines100-bad lines500-bad; do
    case $file in
    lines1) label="1 MiB of lines" ;;
    lines100) label="100 MB of lines" ;;
    lines500) label="500 MiB of lines" ;;
    lines1-bad) label="1 MiB, bad byte in the last piece" ;;
    lines100-bad) label="100 MB, bad byte in the last piece" ;;
    lines500-bad) label="500 MiB, bad byte in the last piece" ;;
    esac
    echo "| $label | $(cell "$m/$file-floor" 1) | $(cell "$m/$file-reader" 1) | $(ratio "$(median "$m/$file-reader" 1)" "$(median "$m/$file-floor" 1)") | $(cell "$m/$file-floor1" 1) | $(cell "$m/$file-reader1" 1) | $(cell "$m/$file-loader" 1) | $(median "$m/$file-floor" 2 1024) / $(median "$m/$file-reader" 2 1024) | $(accepted "$m/$file-reader") |"
done
