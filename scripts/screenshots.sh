#!/usr/bin/env bash
# Screenshots of the real program under Xvfb, for looking at by eye: the main window with the
# sample archive listed, a right click's popup at the pointer, and the main window on a dark
# Fusion palette. Usage: scripts/screenshots.sh [OUT_DIR]   (default: build/screenshots)
# Builds the ci tree first. Every setting folder and the message bus are the run's own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
need_packages "${BUILD_PACKAGES[@]}" xvfb xdotool imagemagick
out=$(realpath -m "${1:-$root/build/screenshots}")
mkdir -p "$out"
cmake --preset ci >/dev/null
cmake --build --preset ci >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/registry" "$work/documents" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"

xvfb-run -a -s "-screen 0 1024x768x24" env \
    QT_QPA_PLATFORM=xcb DUNMERE_REGISTRY_DIR="$work/registry" \
    DUNMERE_MY_DOCUMENTS="$work/documents" DUNMERE_STORAGE_CARDS="" \
    XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" DUNMERE_SCREENSHOTS="$out" \
    bash -c '
        "'"$root"'/build/ci/shell/dunmere-unzip" "'"$root"'/samples/sample.zip" &
        program=$!
        for _ in $(seq 100); do
            window=$(xdotool search --onlyvisible --name "Dunmere Unzip$" 2>/dev/null | head -1) && [ -n "$window" ] && break
            sleep 0.1
        done
        sleep 1
        xdotool windowmove "$window" 120 80
        sleep 0.5
        import -window root "'"$out"'/main_window.png"
        # A right click on the second row: its menu opens at the pointer.
        eval "$(xdotool getwindowgeometry --shell "$window")"
        xdotool mousemove $((X + 60)) $((Y + 78)) click 3
        sleep 1
        import -window root "'"$out"'/popup_at_pointer.png"
        echo "pointer at $((X + 60)),$((Y + 78))" >"'"$out"'/popup_at_pointer.txt"
        xdotool key Escape
        kill "$program"
        "'"$root"'/build/ci/tests/shell/tests_shell_dark_palette" >/dev/null
    '
ls -l "$out"
