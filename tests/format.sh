#!/usr/bin/env bash
# The C++ sources are formatted with the committed .clang-format, by the
# clang-format that scripts/deps.sh installs: other versions format some
# constructs differently.
#   format.sh SOURCE_DIR
set -euo pipefail
cd "$1"
formatter=clang-format-14
command -v "$formatter" >/dev/null || { echo "FAIL: $formatter is not installed" >&2; exit 1; }
mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests tools bench -name '*.cpp' -o -name '*.h')
"$formatter" --dry-run --Werror "${sources[@]}"
echo "PASS: ${#sources[@]} files formatted by $formatter"
