#!/usr/bin/env bash
# Converting 64 MiB of GBK text to UTF-16: BytesToWide (code page 936) against
# `iconv -f CP936 -t UTF-16LE` on the same file, best of three runs each.
set -euo pipefail
source "$BENCH_LIB"

tool="$BUILD_DIR/bench/convert_tool"
require_tool bytes_to_wide "$tool"

# A 1 MiB block of GBK text repeated to 64 MiB.
block="$WORK_DIR/bytes_to_wide_block.gbk"
input="$WORK_DIR/bytes_to_wide_64m.gbk"
gbk_block 936 "$block"
repeat_file 64 "$block" "$input"
size=$(stat -c %s "$input")

# One untimed run of each, so a failure stops the case instead of being timed.
"$tool" "$input"
iconv -f CP936 -t UTF-16LE "$input" >/dev/null

ours=$(best_of 3 "$tool" "$input")
peer=$(best_of 3 iconv -f CP936 -t UTF-16LE "$input")
report "BytesToWide cp936, $((size / 1048576)) MiB" "$ours" "iconv" "$peer" 1.5
