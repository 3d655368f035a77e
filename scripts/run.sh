#!/usr/bin/env bash
# Builds Quillmere and launches it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Quillmere needs a graphical display, and none is available here" >&2
    echo "(neither DISPLAY nor WAYLAND_DISPLAY is set). Run this from a desktop session." >&2
    exit 1
fi

ensure_packages "${BUILD_PACKAGES[@]}"
ensure_build_folder build/run
cmake -S . -B build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build build/run --parallel "$(nproc)" --target quillmere
exec build/run/src/quillmere "$@"
