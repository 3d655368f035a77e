#!/usr/bin/env bash
# Runs a test with nothing of the caller's desktop session in its environment:
# no display, no toolkit settings (scale factor, font DPI, style, platform
# theme), no desktop or session bus, no locale. A variable the test needs is
# given on the command line.
#   cleanenv.sh RUNTIME_DIR [NAME=VALUE ...] -- COMMAND [ARGUMENT ...]
# Sourced, it only defines clean_environment.

clean_environment() {
    local name
    for name in $(compgen -e); do
        case $name in
        QT_* | QML_* | XDG_* | DBUS_SESSION_BUS_ADDRESS | WAYLAND_DISPLAY | DISPLAY | \
            XAUTHORITY | DESKTOP_SESSION | SESSION_MANAGER | GNOME_* | KDE_* | \
            LANG | LANGUAGE | LC_*)
            unset "$name"
            ;;
        esac
    done
}

# A runtime folder of its own, as the toolkit expects it: owned by the user,
# mode 0700.
make_runtime_dir() {
    mkdir -p "$1"
    chmod 0700 "$1"
    export XDG_RUNTIME_DIR=$1
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    clean_environment
    make_runtime_dir "$1"
    shift
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        export "${1?}"
        shift
    done
    shift
    exec "$@"
fi
