#!/usr/bin/env bash
# Converting 64 MiB of GBK text to UTF-16: BytesToWide (code page 936) against
# `iconv -f CP936 -t UTF-16LE` on the same file, best of three runs each.
set -euo pipefail
source "$BENCH_LIB"

tool="$BUILD_DIR/bench/convert_tool"
if [ ! -x "$tool" ]; then
    echo "bytes_to_wide: $tool is not built" >&2
    exit 1
fi

# A 1 MiB block of GBK text: 16384 lines of 30 hanzi drawn from the whole unified range
# (all of which GBK holds), a full stop and CR LF, 64 bytes a line. Written as UTF-8 and
# converted by iconv, then repeated to 64 MiB.
block_utf8="$WORK_DIR/bytes_to_wide_block.utf8"
block_gbk="$WORK_DIR/bytes_to_wide_block.gbk"
input="$WORK_DIR/bytes_to_wide_64m.gbk"
python3 - "$block_utf8" <<'PY'
import random, sys
rng = random.Random(936)
lines = []
for _ in range(16384):
    lines.append("".join(chr(rng.randint(0x4E00, 0x9FA5)) for _ in range(30)) + "\u3002\r\n")
with open(sys.argv[1], "w", encoding="utf-8", newline="") as out:
    out.write("".join(lines))
PY
iconv -f UTF-8 -t CP936 "$block_utf8" >"$block_gbk"
: >"$input"
for _ in $(seq 64); do cat "$block_gbk" >>"$input"; done
size=$(stat -c %s "$input")

# One untimed run of each, so a failure stops the case instead of being timed.
"$tool" "$input"
iconv -f CP936 -t UTF-16LE "$input" >/dev/null

ours=$(best_of 3 "$tool" "$input")
peer=$(best_of 3 iconv -f CP936 -t UTF-16LE "$input")
report "BytesToWide cp936, $((size / 1048576)) MiB" "$ours" "iconv" "$peer" 1.5
