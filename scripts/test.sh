#!/usr/bin/env bash
# Builds and runs every test: the optimised build with warnings as errors, then the whole suite
# again under AddressSanitizer and UndefinedBehaviorSanitizer, then the formatting check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/deps.sh
need_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" clang-format

jobs=$(nproc)
status=0
for preset in ci asan; do
    echo "== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    echo "== $preset tests"
    ctest --preset "$preset" -j "$jobs" || status=1
done

echo "== formatting"
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ ${#sources[@]} -gt 0 ] && ! clang-format --dry-run --Werror "${sources[@]}"; then
    echo "Some files are not clang-formatted (run: clang-format -i FILE...)."
    status=1
fi
exit $status
