#!/usr/bin/env bash
# The open flow of the real program (the window on Qt's offscreen platform, driven by
# dunmere-unzip-drive): Open on an archive of 100,000 empty entries empties the workspace, makes
# the 100,000 placeholders and lists them. Timed into an empty workspace (against
# `unzip -qoj` extracting the archive into an empty folder: at most 0.8) and again (the
# workspace then holds the 100,000 placeholders, which the clearing deletes; at most 1.0 against
# the same unzip figure), and in each round against a bare loop of mknodat making the same names
# in an empty folder (the median of the rounds' ratios at most 1.2). Also the peak memory of the
# program with the 100,000 rows listed (at most 55 MB) and with 1,000,000 entries opened and
# listed (at most 450 MB), MB as 1,000 KiB of /usr/bin/time's figure.
#
# The driver's transcript carries no times, so each figure is the difference of two scripts run
# as whole processes: start only, start and open, start and open twice. Best of three each; the
# tools take turns in every round, and every run starts from a fresh, flushed folder.
set -euo pipefail
source "$BENCH_LIB"

driver="$BUILD_DIR/driver/dunmere-unzip-drive"
mknod_loop="$BUILD_DIR/bench/mknod_loop_tool"
require_tool open_flow "$driver"
require_tool open_flow "$mknod_loop"

zip="$WORK_DIR/open_flow_100k.zip"
empty_files_zip "$zip"

scripts="$WORK_DIR/open_flow_scripts"
mkdir -p "$scripts"
printf 'start\n' >"$scripts/start.txt"
printf 'start\nanswer open %s\ncommand 57601\n' "$zip" >"$scripts/once.txt"
printf 'start\nanswer open %s\ncommand 57601\nanswer open %s\ncommand 57601\ndump state\n' \
    "$zip" "$zip" >"$scripts/twice.txt"

# The program's settings stay inside the scratch folder: its registry, its documents folder, no
# storage cards.
export QT_QPA_PLATFORM=offscreen
export DUNMERE_REGISTRY_DIR="$WORK_DIR/open_flow_registry"
export DUNMERE_MY_DOCUMENTS="$WORK_DIR/open_flow_documents"
export DUNMERE_STORAGE_CARDS=""
mkdir -p "$DUNMERE_REGISTRY_DIR" "$DUNMERE_MY_DOCUMENTS"

program="$WORK_DIR/open_flow_program"
# run_script NAME: runs the script in a program folder with an empty workspace; prints the wall
# time in seconds and the peak resident set in KiB. The transcript goes to $scripts/NAME.out.
run_script() {
    rm -rf "$program"
    mkdir -p "$program"
    sync
    # The workspace leads into the private cache folder, made afresh in the program's folder.
    XDG_CACHE_HOME="$program/cache" \
    /usr/bin/time -f '%e %M' -o "$scripts/$1.time" \
        "$driver" --program-path "$program/viewer" "$scripts/$1.txt" >"$scripts/$1.out" 2>/dev/null
    cat "$scripts/$1.time"
}
run_unzip() { seconds_in_fresh_dir unzip -qoj "$zip" -d; }
# The file system's floor: a bare loop of mknodat making the same 100,000 names in an empty
# folder, timed by the loop itself.
run_mknod() {
    local dir
    dir=$(mktemp -d -p "$WORK_DIR" mknod.XXXXXX)
    sync
    "$mknod_loop" "$dir" 100000 | awk '{ print $2 }'
    rm -rf "$dir"
}
larger() { if [ -z "$1" ] || [ "$2" -gt "$1" ]; then echo "$2"; else echo "$1"; fi; }

start_t="" once_t="" twice_t="" unzip_t="" peak_kib=""
floor_ratios=() opens=() floors=()
for _ in 1 2 3; do
    read -r t _ < <(run_script start)
    start_t=$(faster "$start_t" "$t")
    round_start=$t
    read -r t kib < <(run_script once)
    once_t=$(faster "$once_t" "$t")
    round_open=$(echo "$t - $round_start" | bc -l)
    round_floor=$(run_mknod)
    opens+=("$round_open") floors+=("$round_floor")
    floor_ratios+=("$(ratio "$round_open" "$round_floor")")
    peak_kib=$(larger "$peak_kib" "$kib")
    read -r t kib < <(run_script twice)
    twice_t=$(faster "$twice_t" "$t")
    peak_kib=$(larger "$peak_kib" "$kib")
    unzip_t=$(faster "$unzip_t" "$(run_unzip)")
done

# The twice script must have ended with the archive open and every row listed.
if ! grep -q $'^state\topened=1\tfiles=100000\t' "$scripts/twice.out"; then
    echo "open_flow: the program did not list the 100,000 files:" >&2
    cat "$scripts/twice.out" >&2
    exit 1
fi

open_empty=$(echo "$once_t - $start_t" | bc -l)
open_again=$(echo "$twice_t - $once_t" | bc -l)
printf 'program start alone %.3fs; start and open %.3fs; start and open twice %.3fs\n' \
    "$start_t" "$once_t" "$twice_t"
report "open 100,000 files, empty workspace" "$open_empty" "unzip -qoj" "$unzip_t" 0.8
report "open 100,000 files again" "$open_again" "unzip -qoj" "$unzip_t" 1.0
# Paired in each round: the open into an empty workspace against the mknodat loop.
echo "open into an empty workspace ${opens[*]}; mknodat loop ${floors[*]}"
report_median "open 100,000 files / mknodat floor" "$(median "${opens[@]}")" "mknodat loop" \
    "$(median "${floors[@]}")" "$(median "${floor_ratios[@]}")" 1.2

# peak_line NAME KIB LIMIT_MB: the peak resident set against a limit in MB of 1,000 KiB.
peak_line() {
    local limit_kib=$(($3 * 1000)) verdict
    if [ "$2" -le "$limit_kib" ]; then verdict=within; else verdict=OVER; fi
    printf '%-40s ours %8d KiB  (limit %d KiB: %s)\n' "$1" "$2" "$limit_kib" "$verdict"
}
peak_line "open flow peak memory, 100,000 rows" "$peak_kib" 55

# A million entries opened and listed once, for the peak memory alone.
million="$WORK_DIR/open_flow_1m.zip"
empty_files_zip "$million" 1000000
printf 'start\nanswer open %s\ncommand 57601\ndump state\n' "$million" >"$scripts/million.txt"
read -r t kib < <(run_script million)
if ! grep -q $'^state\topened=1\tfiles=1000000\t' "$scripts/million.out"; then
    echo "open_flow: the program did not list the 1,000,000 files:" >&2
    cat "$scripts/million.out" >&2
    exit 1
fi
printf 'open 1,000,000 files and list them: %.3fs\n' "$t"
peak_line "open flow peak memory, 1,000,000 rows" "$kib" 450
