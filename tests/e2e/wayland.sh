#!/usr/bin/env bash
# A Wayland session without X: the program starts under a headless weston
# of its own, shows its window with the desktop entry's app id, and ends
# when it is told to. The headless compositor offers no input, so the
# window is observed through the client's side of the protocol
# (WAYLAND_DEBUG): the toplevel gets its title and app id, the compositor
# configures it, and the program attaches a drawn buffer to it.
source "$(dirname "$0")/common.sh"

skip() {
    echo "SKIP: $*"
    exit 77
}
command -v weston >/dev/null || skip "weston is not installed"
plugins=$(dirname "$(realpath "$(ldd "$QUILLMERE" | awk '/libQt6Core/ {print $3}')")")
ls "$plugins"/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
    skip "the toolkit's Wayland plugin (qt6-wayland) is not installed"

SOCKET=quillmere-e2e
weston --backend=headless-backend.so --socket="$SOCKET" --idle-time=0 --no-config \
    >"$WORK/weston.log" 2>&1 &
WESTON_PID=$!
trap 'kill "$WESTON_PID" 2>/dev/null || true; cleanup' EXIT
# Ready, or gone for good.
compositor_ready() {
    [ -S "$XDG_RUNTIME_DIR/$SOCKET" ] && return 0
    ! kill -0 "$WESTON_PID" 2>/dev/null
}
wait_until "weston's socket" compositor_ready
[ -S "$XDG_RUNTIME_DIR/$SOCKET" ] || skip "weston cannot run here: $(tail -n 3 "$WORK/weston.log")"

export WAYLAND_DISPLAY=$SOCKET QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client
start_program

log_has() {
    grep -Eq "$1" "$WORK/program.log"
}
window_drawn() {
    log_has 'xdg_toplevel@[0-9]+\.set_title\("untitled\.txt - Quillmere"\)' &&
        log_has 'xdg_toplevel@[0-9]+\.set_app_id\("quillmere"\)' &&
        log_has 'xdg_surface@[0-9]+\.ack_configure' &&
        log_has 'wl_surface@[0-9]+\.attach\(wl_buffer@[0-9]+'
}
wait_until "the window on the Wayland compositor" window_drawn
program_running || fail "the program ended after showing its window"

kill -TERM "$PROGRAM_PID"
expect_exit_status 143
pass
