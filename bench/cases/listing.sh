#!/usr/bin/env bash
# The listing and the open flow on archives of many small files. The listing of 40,000 files
# against that of 10,000 shows how its cost grows (4 when linear, 16 when quadratic); the whole
# open flow (empty the workspace, make the placeholders, list them) of 40,000 files is timed
# against `unzip -qoj`, which writes the same 40,000 files flat into a folder.
set -euo pipefail
source "$BENCH_LIB"

tool="$BUILD_DIR/bench/workspace_tool"
if [ ! -x "$tool" ]; then
    echo "listing: $tool is not built" >&2
    exit 1
fi

# Entries of 0 to 99 bytes of text in 100 folders, stored, named as a packing tool would.
make_archive() {
    python3 - "$1" "$2" <<'PY'
import sys, zipfile
count = int(sys.argv[2])
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_STORED) as z:
    for i in range(count):
        z.writestr("d%02d/file%06d.txt" % (i % 100, i), "x" * (i % 100))
PY
}

small="$WORK_DIR/listing_10k.zip"
large="$WORK_DIR/listing_40k.zip"
make_archive "$small" 10000
make_archive "$large" 40000
mkdir -p "$WORK_DIR/small_program" "$WORK_DIR/large_program" "$WORK_DIR/open_program" \
    "$WORK_DIR/unzip_out"

# Untimed runs that fill the workspaces, so a failure stops the case instead of being timed.
"$tool" open "$small" "$WORK_DIR/small_program"
"$tool" open "$large" "$WORK_DIR/large_program"

list_small=$(best_of 3 "$tool" list "$small" "$WORK_DIR/small_program")
list_large=$(best_of 3 "$tool" list "$large" "$WORK_DIR/large_program")
report "listing 40,000 vs 10,000 files" "$list_large" "10,000 files" "$list_small" 6

open_ours=$(best_of 3 "$tool" open "$large" "$WORK_DIR/open_program")
open_peer=$(best_of 3 unzip -qoj "$large" -d "$WORK_DIR/unzip_out")
report "open flow, 40,000 files" "$open_ours" "unzip -qoj" "$open_peer" 1.5
