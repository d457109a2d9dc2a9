#!/usr/bin/env bash
# Runs every benchmark case against its peers on the same inputs, in one run, and prints the
# figures and ratios (ours / peer). Usage: bench/run.sh [CASE...]   (default: every case)
#   BUILD_DIR  the optimised build to measure (default: build/release-bench, built here)
#   WORK_DIR   scratch space for generated inputs (default: a fresh temporary folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
source "$root/scripts/deps.sh"
need_packages "${BUILD_PACKAGES[@]}" unzip libarchive-tools bc time
export BUILD_DIR=${BUILD_DIR:-$root/build/release-bench}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S "$root" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUNMERE_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$BUILD_DIR" >/dev/null
export WORK_DIR=${WORK_DIR:-$(mktemp -d)}
trap 'rm -rf "$WORK_DIR"' EXIT
source "$here/lib.sh"
export BENCH_LIB="$here/lib.sh"
cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
    for f in "$here"/cases/*.sh; do cases+=("$(basename "$f" .sh)"); done
fi
for c in "${cases[@]}"; do
    echo "== $c"
    bash "$here/cases/$c.sh"
done
