#!/usr/bin/env bash
# The View-file dialog on GBK text of 16 MiB and of 64 MiB: the time from DoModal to the end of
# the text box's first paint (the real dialog on the offscreen platform, run by the program's own
# modal host), which must grow no faster than the file (64 MiB at most 4.5 times 16 MiB) and for
# 64 MiB stay within 2.0 times `iconv -f CP936 -t UTF-16LE` of the same file; the dialog's
# conversion alone against the same iconv (at most 1.5 times); and the dialog's peak memory,
# at most 3 times the UTF-16 size of the text. Best of three runs each.
set -euo pipefail
source "$BENCH_LIB"

tool="$BUILD_DIR/bench/view_file_tool"
require_tool view_file "$tool"

# A 1 MiB block of GBK text repeated. No NUL, so the dialog converts the whole file, up to the
# NUL its mapping provides after the end.
block="$WORK_DIR/view_file_block.gbk"
small="$WORK_DIR/view_file_16m.gbk"
large="$WORK_DIR/view_file_64m.gbk"
gbk_block 140 "$block"
repeat_file 16 "$block" "$small"
repeat_file 64 "$block" "$large"

# The tool prints "seconds S chars N"; the best S of three runs.
shown_best_of() {
    local best="" t
    for _ in 1 2 3; do
        t=$("$tool" view "$1" 2>/dev/null | awk '/^seconds/ { print $2 }')
        if [ -z "$t" ]; then
            echo "view_file: the dialog showed no text for $1" >&2
            exit 1
        fi
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
    done
    echo "$best"
}

# One untimed run of each, so a failure stops the case instead of being timed.
"$tool" view "$small" >/dev/null 2>&1
"$tool" convert "$large" >/dev/null
iconv -f CP936 -t UTF-16LE "$large" >/dev/null

small_s=$(shown_best_of "$small")
large_s=$(shown_best_of "$large")
peer=$(best_of 3 iconv -f CP936 -t UTF-16LE "$large")
report "View 64 MiB / View 16 MiB (shown)" "$large_s" "16 MiB" "$small_s" 4.5
report "View 64 MiB GBK, first screen" "$large_s" "iconv" "$peer" 2.0

ours=$(best_of 3 "$tool" convert "$large")
report "View's conversion, 64 MiB GBK" "$ours" "iconv" "$peer" 1.5

# Peak resident set of a whole dialog run on 64 MiB against the size of the text as UTF-16.
peak_kib=$(/usr/bin/time -f '%M' "$tool" view "$large" 2>&1 >/dev/null | tail -1)
utf16_bytes=$(iconv -f CP936 -t UTF-16LE "$large" | wc -c)
limit_kib=$((3 * utf16_bytes / 1024))
if [ "$peak_kib" -le "$limit_kib" ]; then verdict=within; else verdict=OVER; fi
printf '%-40s ours %8d KiB  UTF-16 text %8d KiB  ratio %6s  (limit 3: %s)\n' \
    "View 64 MiB GBK, peak memory" "$peak_kib" "$((utf16_bytes / 1024))" \
    "$(ratio "$peak_kib" "$((utf16_bytes / 1024))")" "$verdict"
