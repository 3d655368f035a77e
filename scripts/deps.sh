# Sourced by the other scripts: installs the Debian packages a step needs.
# As root it installs what is missing; otherwise it prints the exact command
# and stops, since nothing else can install them.

# qt6-wayland: the toolkit's platform plugin for Wayland sessions without X.
# libxxhash-dev: the digest of a file's bytes, compiled in from its header.
# qt6-tools-dev: the toolkit's CMake commands for translations
# (qt_add_translations), which run lupdate and lrelease from qt6-l10n-tools.
BUILD_PACKAGES=(cmake make g++ qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    qt6-wayland fonts-dejavu-core libxxhash-dev)
# The fonts a desktop has, so that the tests meet right-to-left scripts, emoji
# and CJK as users see them, and Type 1 fonts (fonts-urw-base35, which any
# printing stack brings with ghostscript); a second run of the in-process
# tests leaves DejaVu alone (fontconfig, tests/dejavufonts.conf).
TEST_PACKAGES=(xvfb xdotool x11-utils imagemagick desktop-file-utils clang-format-14
    appstream groff-base dpkg-dev file lintian weston
    fontconfig fonts-noto-core fonts-noto-color-emoji fonts-noto-cjk fonts-urw-base35)
BENCH_PACKAGES=(xvfb x11-utils xdotool pkg-config libxcb1-dev libxcb-xtest0-dev libxcb-keysyms1-dev
    featherpad)

ensure_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local command="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Quillmere needs Debian packages that are not installed. As root, run:" >&2
        echo "  $command" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update -q &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Stops, saying what to do, unless this user can build in the folder DIR
# (relative to the repository): a build by one user leaves files that another
# may not rewrite, as root's do for everyone else, and root's build in a
# user's folder would leave files that user may not rewrite.
ensure_build_folder() {
    local dir=$1 me stranger owner parent
    me=$(id -un)
    if [ -e "$dir" ]; then
        stranger=$(find "$dir" ! -user "$(id -u)" -print -quit 2>/dev/null || true)
        if [ -n "$stranger" ]; then
            owner=$(stat -c %U "$stranger")
            # What to remove so that this user can make the folder again.
            local removed=$dir
            while [ "$(dirname "$removed")" != . ] && [ ! -w "$(dirname "$removed")" ]; do
                removed=$(dirname "$removed")
            done
            local why="$me may not rewrite it"
            [ "$(id -u)" -eq 0 ] && why="a build in it as root would leave files that $owner may not rewrite"
            echo "The build folder $PWD/$dir was built by $owner, and $why:" \
                "run this as $owner, or remove $PWD/$removed (as root: rm -rf '$PWD/$removed')" \
                "and run this again as $me." >&2
            exit 1
        fi
        return 0
    fi
    parent=$(dirname "$dir")
    while [ ! -e "$parent" ]; do parent=$(dirname "$parent"); done
    if [ ! -w "$parent" ] || [ ! -x "$parent" ]; then
        owner=$(stat -c %U "$parent")
        [ "$parent" = . ] && parent=$PWD || parent=$PWD/$parent
        echo "$me may not create the build folder $PWD/$dir, as $parent belongs to $owner:" \
            "run this as $owner, or from a copy of the repository in a folder of your own." >&2
        exit 1
    fi
}
