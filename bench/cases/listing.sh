#!/usr/bin/env bash
# The listing and the open flow on archives of many small files. The listing of 40,000 files
# against that of 10,000 shows how its cost grows (4 when linear, 16 when quadratic). The whole
# open flow without the window (empty the workspace, make the placeholders, list them) of an
# archive of 100,000 empty entries is timed into an empty workspace (at most 1.0 against
# `unzip -qoj` writing the same files flat into an empty folder) and again over the 100,000
# placeholders of the previous open, which the clearing deletes (at most 2.0 against the same
# figure). The walk that decides the code page of the archive's names, which every open makes
# first, is timed alone: at most 0.05 of the open flow into an empty workspace.
# bench/cases/open_flow.sh times the same flow through the real window.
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
mkdir -p "$WORK_DIR/small_program" "$WORK_DIR/large_program"

# Untimed runs that fill the workspaces, so a failure stops the case instead of being timed.
"$tool" open "$small" "$WORK_DIR/small_program"
"$tool" open "$large" "$WORK_DIR/large_program"

list_small=$(best_of 3 "$tool" list "$small" "$WORK_DIR/small_program")
list_large=$(best_of 3 "$tool" list "$large" "$WORK_DIR/large_program")
report "listing 40,000 vs 10,000 files" "$list_large" "10,000 files" "$list_small" 6

empty="$WORK_DIR/listing_empty100k.zip"
empty_files_zip "$empty"

# Each timed run starts from a folder made and flushed before the clock starts: an empty
# workspace, a workspace holding the previous open's placeholders, or an empty folder for unzip.
fresh_program() {
    rm -rf "$WORK_DIR/flow_program"
    mkdir -p "$WORK_DIR/flow_program"
}
open_empty() {
    fresh_program
    sync
    seconds "$tool" open "$empty" "$WORK_DIR/flow_program"
}
open_again() {
    fresh_program
    "$tool" open "$empty" "$WORK_DIR/flow_program" >/dev/null
    sync
    seconds "$tool" open "$empty" "$WORK_DIR/flow_program"
}
unzip_empty() { seconds_in_fresh_dir unzip -qoj "$empty" -d; }
decide() { seconds "$tool" decide "$empty" "$WORK_DIR/flow_program"; }
empty_t="" again_t="" peer_t="" decide_t=""
for _ in 1 2 3; do
    empty_t=$(faster "$empty_t" "$(open_empty)")
    again_t=$(faster "$again_t" "$(open_again)")
    peer_t=$(faster "$peer_t" "$(unzip_empty)")
    decide_t=$(faster "$decide_t" "$(decide)")
done
rows=$("$tool" list "$empty" "$WORK_DIR/flow_program")
if [ "$rows" != "rows 100000 packed 0 unpacked 0" ]; then
    echo "listing: the open flow left \"$rows\", expected 100000 rows" >&2
    exit 1
fi
rm -rf "$WORK_DIR/flow_program"
report "open flow, 100,000 files, empty" "$empty_t" "unzip -qoj" "$peer_t" 1.0
report "open flow, 100,000 files, again" "$again_t" "unzip -qoj" "$peer_t" 2.0
report "names' code page, 100,000 files" "$decide_t" "open flow, empty" "$empty_t" 0.05
