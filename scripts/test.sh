#!/usr/bin/env bash
# Builds Quillmere with warnings as errors and runs the whole test suite:
# the in-process tests, the end-to-end tests in a private X server and the
# installation check; then the in-process tests once more, built with
# AddressSanitizer and UndefinedBehaviorSanitizer. Every stage runs even when
# an earlier one failed; the command fails if any of them did.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
source scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" || exit 1
ensure_build_folder build/test
ensure_build_folder build/sanitize

jobs=$(nproc)
failed=()
stage() {
    local name=$1
    shift
    echo "== $name"
    "$@" || failed+=("$name")
}
# A build that fails leaves nothing to test, so its tests are skipped.
build_and_test() {
    local name=$1 dir=$2 labels=$3
    shift 3
    if cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DQUILLMERE_WERROR=ON "$@" &&
        cmake --build "$dir" --parallel "$jobs"; then
        stage "$name tests" ctest --test-dir "$dir" --output-on-failure --no-tests=error \
            --parallel "$jobs" --label-regex "$labels"
    else
        failed+=("$name build")
    fi
}

build_and_test normal build/test '.'
build_and_test sanitizer build/sanitize '^inprocess$' -DQUILLMERE_SANITIZE=ON

if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED: ${failed[*]}" >&2
    exit 1
fi
echo "All stages passed."
