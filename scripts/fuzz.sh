#!/usr/bin/env bash
# Builds the fuzz targets with Clang and libFuzzer (fuzz/README.md) and runs each one for a
# while from its seed corpus, then prints what each run did: executions in all and per second.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (default: 60 seconds each, every target)
#   BUILD_DIR  the fuzz build (default: build/fuzz, configured here when missing)
#   WORKERS    processes per target, each with its own findings folder (default: 1)
#   KEEP_DIR   where the findings folders go (default: a fresh temporary folder, removed after)
# A crash, a sanitizer report or a failed check ends that process: the end of its log goes to
# standard error, its artifact and log stay in KEEP_DIR when that is set, and the script ends
# with status 1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
need_packages "${BUILD_PACKAGES[@]}" clang libclang-rt-14-dev

seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(fuzz_archive_operations fuzz_code_page_detection fuzz_text_conversion fuzz_registry_hive)
fi
build=$(realpath -m "${BUILD_DIR:-$root/build/fuzz}")
workers=${WORKERS:-1}

if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DDUNMERE_FUZZ=ON -DDUNMERE_SANITIZE=ON -DDUNMERE_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target "${targets[@]}" >/dev/null

keep=${KEEP_DIR:-}
work=${keep:-$(mktemp -d)}
[ -n "$keep" ] || trap 'rm -rf "$work"' EXIT
failed=0
for target in "${targets[@]}"; do
    pids=()
    for w in $(seq 1 "$workers"); do
        dir="$work/$target-$w"
        mkdir -p "$dir/found"
        (cd "$dir" && exec "$build/fuzz/$target" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
            -max_total_time="$seconds" -print_final_stats=1 found "$root/fuzz/corpus/$target" \
            >"$dir/log" 2>&1) &
        pids+=($!)
    done
    status=0
    for pid in "${pids[@]}"; do wait "$pid" || status=1; done
    runs=0
    rate=0
    for w in $(seq 1 "$workers"); do
        log="$work/$target-$w/log"
        n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
        r=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
        runs=$((runs + ${n:-0}))
        rate=$((rate + ${r:-0}))
    done
    verdict=ok
    if [ "$status" -ne 0 ]; then
        verdict=FAILED
        failed=1
        for w in $(seq 1 "$workers"); do tail -n 30 "$work/$target-$w/log" >&2; done
    fi
    printf '%-26s %3d worker(s) %6ds  %12d runs  %9d exec/s per worker  %s\n' "$target" \
        "$workers" "$seconds" "$runs" $((rate / workers)) "$verdict"
done
exit "$failed"
