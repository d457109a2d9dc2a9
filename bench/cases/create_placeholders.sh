#!/usr/bin/env bash
# CreatePlaceholders of 100,000 empty entries into an empty folder against `unzip -qoj` of the
# same archive into an empty folder, best of 3 each (a fresh folder for every run); ours must
# not be slower.
set -euo pipefail
source "$BENCH_LIB"
tool="$BUILD_DIR/bench/archive_tool"
zip="$WORK_DIR/empty100k.zip"

empty_files_zip "$zip"

# Each run gets its own empty folder; making it is not part of the time.
ours="" unzip_t=""
for _ in 1 2 3; do
    ours=$(faster "$ours" "$(seconds_in_fresh_dir "$tool" placeholders "$zip")")
    unzip_t=$(faster "$unzip_t" "$(seconds_in_fresh_dir unzip -qoj "$zip" -d)")
done

check=$(mktemp -d -p "$WORK_DIR" check.XXXXXX)
"$tool" placeholders "$zip" "$check" >/dev/null
count=$(find "$check" -type f -size 0 | wc -l)
rm -rf "$check"
if [ "$count" -ne 100000 ]; then
    echo "create_placeholders: $count placeholders, expected 100000" >&2
    exit 1
fi
report "placeholders 100,000 entries" "$ours" "unzip -qoj" "$unzip_t" 1.0
