#!/usr/bin/env bash
# The walk of the central directory that every open makes first, on an archive of 100,000 empty
# entries: against minizip asked entry by entry for each record and its name (what the walk
# gives; at most 0.6, since minizip still reads each record once to move to it), and against
# `unzip -Z1` listing the same names (at most 0.5); and the numbering of names that share a base
# name against the walk (at most 0.34). The two walks are timed inside one process,
# best of five each; unzip as a whole process, best of three.
set -euo pipefail
source "$BENCH_LIB"

tool="$BUILD_DIR/bench/central_directory_tool"
require_tool central_directory "$tool"

zip="$WORK_DIR/central_directory_100k.zip"
empty_files_zip "$zip"

read -r _ entries _ walk_t _ minizip_t _ renames_t < <("$tool" "$zip")
if [ "$entries" != 100000 ]; then
    echo "central_directory: the walk gave $entries entries, expected 100000" >&2
    exit 1
fi
unzip_t=$(best_of 3 unzip -Z1 "$zip")
report "walk of 100,000 records" "$walk_t" "minizip each" "$minizip_t" 0.6
report "walk of 100,000 records" "$walk_t" "unzip -Z1" "$unzip_t" 0.5
# Telling apart entries that share a base name costs an open a pass over the walk's names, made
# twice (placeholders, listing index): each pass at most a third of the walk itself.
report "numbering of 100,000 names" "$renames_t" "the walk" "$walk_t" 0.34
