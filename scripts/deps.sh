# Installs the Debian packages a script needs when they are missing (sourced by run.sh and test.sh).
# Usage: need_packages PKG...
need_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages. Install them with:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config zlib1g-dev libminizip-dev libisal-dev libicu-dev
    qt6-base-dev libqt6svg6 libgl-dev libgtest-dev libgmock-dev libbenchmark-dev python3 dbus-daemon
    desktop-file-utils appstream dpkg-dev file qt6-l10n-tools qt6-translations-l10n)
# What the tests need besides the build: lintian judges the Debian package, tzdata gives the
# time zones the local-time tests read.
TEST_PACKAGES=(lintian tzdata)
