#!/usr/bin/env bash
# Reading the user's hive as a run of the program does (bench/hive_tool.cpp), on hives of 1, 4
# and 16 MiB (16 MiB is the largest the registry accepts): keys of four string values each, the
# recent-file key last. The 16 MiB time against the 1 MiB time shows how the cost grows: about
# 16 when linear, 256 when quadratic. `grep -c` counting the value lines of the same file is the
# cost of reading its bytes at all.
set -euo pipefail
source "$BENCH_LIB"

tool="$BUILD_DIR/bench/hive_tool"
require_tool hive_read "$tool"

# make_hive MIB DIR: DIR/HKCU.reg of just under MIB MiB.
make_hive() {
    mkdir -p "$2"
    python3 - "$1" "$2/HKCU.reg" <<'PY'
import sys
limit = int(sys.argv[1]) * 1024 * 1024
tail = ('[HKEY_CURRENT_USER\\Software\\Dunmere\\Unzip\\Recent File List]\r\n'
        '"File1"="\\\\My Documents\\\\a.zip"\r\n')
parts = ["REGEDIT4\r\n\r\n"]
size = len(parts[0]) + len(tail)
i = 0
while True:
    block = ('[HKEY_CURRENT_USER\\Software\\Bench\\Key%07d]\r\n' % i +
             "".join('"Value%d"="%s"\r\n' % (v, "x" * 40) for v in range(4)) + "\r\n")
    if size + len(block) > limit:
        break
    parts.append(block)
    size += len(block)
    i += 1
parts.append(tail)
with open(sys.argv[2], "w", encoding="utf-8", newline="") as out:
    out.write("".join(parts))
PY
}

declare -A took
for mib in 1 4 16; do
    dir="$WORK_DIR/hive_${mib}m"
    make_hive "$mib" "$dir"
    # Saved by an earlier run, as a hive is at start: one that changed in the last seconds is
    # read again at every open, since its time stamp cannot yet tell a later change apart.
    touch -d '1 hour ago' "$dir/HKCU.reg"
    # One untimed run, so a failure stops the case instead of being timed.
    "$tool" "$dir" >/dev/null
    took[$mib]=$(best_of 3 "$tool" "$dir")
done
peer=$(best_of 3 grep -c '^"' "$WORK_DIR/hive_16m/HKCU.reg")
for mib in 1 4 16; do
    printf 'hive of %2d MiB: %8.3fs\n' "$mib" "${took[$mib]}"
done
report "hive of 16 MiB vs grep -c of it" "${took[16]}" "grep -c" "$peer" 100
report "hive of 16 MiB vs 1 MiB" "${took[16]}" "1 MiB" "${took[1]}" 24
