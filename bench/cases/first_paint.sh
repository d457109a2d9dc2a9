#!/usr/bin/env bash
# The program's start as a person sees it: the seconds from main to the end of the main window's
# first paint, with an archive of 100,000 empty entries on the command line and with none (the
# real application on Qt's offscreen platform). The archive opens after the first paint, so the
# window shows at once: at most 1.5 against the start without an archive. Also how long the
# archive then takes to be listed. Best of five each, the two starts taking turns, each into an
# empty workspace.
set -euo pipefail
source "$BENCH_LIB"

tool="$BUILD_DIR/bench/first_paint_tool"
require_tool first_paint "$tool"

zip="$WORK_DIR/first_paint_100k.zip"
empty_files_zip "$zip"

# The program's settings and workspace stay inside the scratch folder.
export QT_QPA_PLATFORM=offscreen
export DUNMERE_REGISTRY_DIR="$WORK_DIR/first_paint_registry"
export DUNMERE_MY_DOCUMENTS="$WORK_DIR/first_paint_documents"
export DUNMERE_STORAGE_CARDS=""
export XDG_CACHE_HOME="$WORK_DIR/first_paint_cache"
mkdir -p "$DUNMERE_REGISTRY_DIR" "$DUNMERE_MY_DOCUMENTS"
program="$WORK_DIR/first_paint_program"

# run [ARCHIVE]: one start with an empty workspace; prints the tool's lines.
run() {
    rm -rf "$program" "$XDG_CACHE_HOME"
    mkdir -p "$program"
    cp "$tool" "$program/first_paint_tool"
    sync
    "$program/first_paint_tool" "$@" 2>/dev/null
}

bare="" loaded="" listed="" rows=""
for _ in 1 2 3 4 5; do
    out=$(run)
    bare=$(faster "$bare" "$(sed -n 's/^paint //p' <<<"$out")")
    out=$(run "$zip")
    loaded=$(faster "$loaded" "$(sed -n 's/^paint //p' <<<"$out")")
    listed=$(faster "$listed" "$(sed -n 's/^listed \([^ ]*\) .*/\1/p' <<<"$out")")
    rows=$(sed -n 's/^listed .* rows //p' <<<"$out")
done

if [ "$rows" != 100000 ]; then
    echo "first_paint: the program did not list the 100,000 files (rows: $rows)" >&2
    exit 1
fi
printf 'archive of 100,000 files listed %.3fs after start\n' "$listed"
report "first paint, 100,000-file archive" "$loaded" "no archive" "$bare" 1.5
