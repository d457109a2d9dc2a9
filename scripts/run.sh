#!/usr/bin/env bash
# Builds the program and starts it on the bundled sample archive (or on the archive given).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/deps.sh
need_packages "${BUILD_PACKAGES[@]}"
# The window shows Chinese names and texts: make sure a CJK font is there.
if ! fc-list :lang=zh 2>/dev/null | grep -q .; then
    need_packages fonts-wqy-microhei
fi
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
archive=${1:-$root/samples/sample.zip}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display here: run it under Xvfb instead: apt-get install -y xvfb && xvfb-run -a scripts/run.sh"
    exit 1
fi
exec build/release/shell/dunmere-unzip "$archive"
