#!/usr/bin/env bash
# The C++ sources are formatted with the committed .clang-format.
#   format.sh SOURCE_DIR
set -euo pipefail
cd "$1"
mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests tools bench -name '*.cpp' -o -name '*.h')
clang-format --dry-run --Werror "${sources[@]}"
echo "PASS: ${#sources[@]} files formatted"
