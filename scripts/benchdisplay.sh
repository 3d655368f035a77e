# Sourced by the benchmark scripts: a scratch folder in $work, removed on
# exit with the X server; a home, settings and runtime folder of its own, so
# that no run reads or leaves the user's; and a private X server in DISPLAY.
work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
source tests/cleanenv.sh
clean_environment
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb LC_ALL=C
make_runtime_dir "$work/runtime"
mkdir -p "$HOME"
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"
xdpyinfo >/dev/null
