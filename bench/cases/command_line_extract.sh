#!/usr/bin/env bash
# `dunmere-unzip --extract-to DIR ARCHIVE`, the whole program run from a shell with no display,
# against `unzip -qo -d DIR` and `bsdtar -xf ARCHIVE -C DIR` on the archives of extract_all (8
# entries of 64 MiB and 4,096 of 128 KiB of deflated text), best of 3 each, tools taking turns.
# Beside it, Extract all through the archive operations alone (archive_tool), whose ratio the
# command line should match: the program's start is all it adds.
set -euo pipefail
source "$BENCH_LIB"
program="$BUILD_DIR/shell/dunmere-unzip"
tool="$BUILD_DIR/bench/archive_tool"
require_tool command_line_extract "$program"
require_tool command_line_extract "$tool"

make_archive() {
    python3 - "$1" "$2" "$3" <<'PY'
import sys, zipfile, random
path, count, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
random.seed(1)
words = [''.join(random.choice('abcdefghijklmnopqrstuvwxyz') for _ in range(random.randint(2, 9)))
         for _ in range(5000)]
lines = [' '.join(random.choice(words) for _ in range(12)) + '\n' for _ in range(65536)]
text = ''.join(lines).encode()
while len(text) < 2 * size:
    text += text
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED, compresslevel=6) as z:
    for i in range(count):
        start = (i * 7919 * 64) % size
        z.writestr('text%04d.txt' % i, text[start:start + size])
PY
}

# The program's settings point into the scratch folder, so no run sees the user's.
settings="$WORK_DIR/command_line_settings"
mkdir -p "$settings/registry" "$settings/cache"

measure() {
    local name=$1 zip=$2
    run_cli() {
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
            DUNMERE_REGISTRY_DIR="$settings/registry" XDG_CACHE_HOME="$settings/cache" \
            "$program" --extract-to "$1" "$zip"
    }
    run_tool() { "$tool" extract-all "$zip" "$1"; }
    run_bsdtar() { bsdtar -xf "$zip" -C "$1"; }
    run_unzip() { unzip -qo "$zip" -d "$1"; }
    local cli="" lib="" bsdtar_t="" unzip_t=""
    for _ in 1 2 3; do
        cli=$(faster "$cli" "$(seconds_in_fresh_dir run_cli)")
        lib=$(faster "$lib" "$(seconds_in_fresh_dir run_tool)")
        bsdtar_t=$(faster "$bsdtar_t" "$(seconds_in_fresh_dir run_bsdtar)")
        unzip_t=$(faster "$unzip_t" "$(seconds_in_fresh_dir run_unzip)")
    done

    # The command line must write what unzip writes.
    local ours theirs
    ours=$(mktemp -d -p "$WORK_DIR" check.XXXXXX)
    theirs=$(mktemp -d -p "$WORK_DIR" check.XXXXXX)
    run_cli "$ours"
    run_unzip "$theirs"
    if ! diff -rq "$ours" "$theirs" >/dev/null; then
        echo "command_line_extract: the command line's output differs from unzip's" >&2
        exit 1
    fi
    rm -rf "$ours" "$theirs"

    printf '%s peers: bsdtar %.3fs, unzip -qo %.3fs\n' "$name" "$bsdtar_t" "$unzip_t"
    report "$name, --extract-to vs unzip" "$cli" "unzip -qo -d" "$unzip_t" 0.25
    report "$name, --extract-to vs bsdtar" "$cli" "bsdtar -xf" "$bsdtar_t" 0.25
    report "$name, Extract all vs unzip" "$lib" "unzip -qo -d" "$unzip_t" 0.25
    report "$name, Extract all vs bsdtar" "$lib" "bsdtar -xf" "$bsdtar_t" 0.25
    report "$name, --extract-to vs Extract all" "$cli" "Extract all" "$lib" 1.1
}

big="$WORK_DIR/text8x64m.zip"
small="$WORK_DIR/text4096x128k.zip"
[ -f "$big" ] || make_archive "$big" 8 $((64 << 20))
[ -f "$small" ] || make_archive "$small" 4096 $((128 << 10))
measure "--extract-to 8 x 64 MiB" "$big"
measure "--extract-to 4096 x 128 KiB" "$small"
