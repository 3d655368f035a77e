# Shared by the end-to-end tests: a private X server, the program started like
# a user would start it, and waits on conditions with a time limit.
#
# A test script sources this file with the program's path as $1, then calls
# start_program and the wait_* and expect_* helpers. Everything it starts is
# stopped on exit, and its temporary folder is removed.

set -euo pipefail

QUILLMERE=$(realpath "$1")
shift
TIMEOUT=${E2E_TIMEOUT:-20} # seconds for any one condition

# Nothing of the caller's session reaches the program: it gets a private X
# server, a HOME and runtime folder of its own, and the C locale.
source "$(dirname "${BASH_SOURCE[0]}")/../cleanenv.sh"
clean_environment
WORK=$(mktemp -d)
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config"
export QT_QPA_PLATFORM=xcb LC_ALL=C
make_runtime_dir "$WORK/runtime"
mkdir -p "$HOME" "$WORK/cwd" "$WORK/files"
SETTINGS="$XDG_CONFIG_HOME/Brimvale/Quillmere Example.conf"

XVFB_PID=
PROGRAM_PID=

cleanup() {
    [ -n "$PROGRAM_PID" ] && kill "$PROGRAM_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -n "$PROGRAM_PID" ]; then
        program_running && echo "the program is running" >&2 || echo "the program has ended" >&2
        echo "its output:" >&2
        sed 's/^/  /' "$WORK/program.log" >&2 || true
    fi
    if [ -n "${DISPLAY:-}" ]; then
        echo "visible windows:" >&2
        for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
            echo "  $id: $(xdotool getwindowname "$id" 2>/dev/null)" >&2
        done
    fi
    exit 1
}

# Polls a command until it succeeds; fails the test after $TIMEOUT seconds.
wait_until() {
    local what=$1
    shift
    local deadline=$((SECONDS + TIMEOUT))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || fail "timed out waiting for $what"
        sleep 0.05
    done
}

# The X server picks a free display number itself and reports it.
start_xvfb() {
    local report="$WORK/display"
    # -noreset: the server would otherwise reset whenever its last client
    # leaves, and refuse the next one while it does.
    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$report" 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    wait_until "the X server" test -s "$report"
    export DISPLAY=":$(head -n 1 "$report")"
    wait_until "the X server to answer" xdpyinfo
}

# Starts the program from a folder with no image files in it, in the test's
# own X server.
start_program() {
    # Other platforms than X bring their own display server.
    [ -n "${XVFB_PID}" ] || [ "$QT_QPA_PLATFORM" != xcb ] || start_xvfb
    # FILE_SIZE_LIMIT_KB, when set, is the program's `ulimit -f`.
    (cd "$WORK/cwd" && { [ -z "${FILE_SIZE_LIMIT_KB:-}" ] || ulimit -f "$FILE_SIZE_LIMIT_KB"; } &&
        exec "$QUILLMERE" "$@") >"$WORK/program.log" 2>&1 &
    PROGRAM_PID=$!
}

visible_window() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

has_window() {
    [ -n "$(visible_window "$1")" ]
}
has_no_window() {
    [ -z "$(visible_window "$1")" ]
}

# Waits for a visible window with exactly this title (a regular expression);
# prints its id.
wait_for_window() {
    wait_until "a window titled '$1'" window_shown_or_program_gone "$1"
    has_window "$1" || fail "the program ended before a window titled '$1' appeared"
    visible_window "$1"
}
window_shown_or_program_gone() {
    has_window "$1" || { [ -n "$PROGRAM_PID" ] && ! program_running; }
}

wait_for_no_window() {
    wait_until "the window '$1' to close" has_no_window "$1"
}

# Gives the window the keyboard and types into it, like a person would.
focus() {
    xdotool windowfocus --sync "$1"
}
press() {
    xdotool key --delay 20 "$@"
}
type_text() {
    xdotool type --delay 20 "$1"
}

# Opens a file through Ctrl+O and the Open dialog, and waits until the
# window is named after it.
open_through_dialog() {
    local window=$1 file=$2
    focus "$window"
    press ctrl+o
    local dialog
    dialog=$(wait_for_window "Open")
    focus "$dialog"
    type_text "$file"
    press Return
    wait_for_window "$(basename "$file") - Quillmere" >/dev/null
}

program_running() {
    kill -0 "$PROGRAM_PID" 2>/dev/null
}
program_ended() {
    ! program_running
}

# Waits for the program to end and checks its exit status.
expect_exit_status() {
    local expected=$1
    wait_until "the program to exit" program_ended
    local status=0
    wait "$PROGRAM_PID" || status=$?
    PROGRAM_PID=
    [ "$status" -eq "$expected" ] || fail "exit status $status, expected $expected"
}

# Asks the window to close with unsaved text and answers the prompt with
# Escape: the prompt goes, the program keeps running.
escape_close_prompt() {
    focus "$1"
    press ctrl+q
    local prompt
    prompt=$(wait_for_window "Quillmere")
    focus "$prompt"
    press Escape
    wait_for_no_window "Quillmere"
    program_running || fail "the program ended after Escape at the prompt"
}

# "x y width height" of a window.
window_geometry() {
    xdotool getwindowgeometry --shell "$1" | awk -F= '
        /^X=/ {x=$2} /^Y=/ {y=$2} /^WIDTH=/ {w=$2} /^HEIGHT=/ {h=$2}
        END {print x, y, w, h}'
}

expect_equal() {
    [ "$1" = "$2" ] || fail "$3: got '$1', expected '$2'"
}

pass() {
    echo "PASS: $(basename "$0")"
}
