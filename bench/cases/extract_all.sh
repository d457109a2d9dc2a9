#!/usr/bin/env bash
# ExtractAll of 512 MiB of deflated text in two layouts, 8 entries of 64 MiB and 4,096 of
# 128 KiB, against `bsdtar -xf` and `unzip -qoj` of the same archive, best of 3 each. Ours runs
# twice: with one worker on one processor (taskset), where it must take at most half the fastest
# peer's time, and with its default pool, at most a quarter. Also prints our peak memory, which
# must stay under 16 MiB per worker whatever the entry sizes.
set -euo pipefail
source "$BENCH_LIB"
tool="$BUILD_DIR/bench/archive_tool"
require_tool extract_all "$tool"

# make_archive ZIP COUNT SIZE: COUNT deflated entries of SIZE bytes of text each.
make_archive() {
    python3 - "$1" "$2" "$3" <<'PY'
import sys, zipfile, random
path, count, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
random.seed(1)
words = [''.join(random.choice('abcdefghijklmnopqrstuvwxyz') for _ in range(random.randint(2, 9)))
         for _ in range(5000)]
# Lines of random words: compresses like prose, about 3:1. Each entry starts at another line.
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

# The first processor this process may run on, for the one-processor runs.
one_cpu=$(taskset -cp $$ | sed 's/.*: //; s/[-,].*//')

measure() {
    local name=$1 zip=$2
    run_one() { DUNMERE_EXTRACT_WORKERS=1 taskset -c "$one_cpu" "$tool" extract-all "$zip" "$1"; }
    run_pool() { "$tool" extract-all "$zip" "$1"; }
    run_bsdtar() { bsdtar -xf "$zip" -C "$1"; }
    run_unzip() { unzip -qoj "$zip" -d "$1"; }
    # Every run extracts into its own empty folder, made and flushed to disk before the clock
    # starts. The tools take turns in each round, so a busy moment falls on none of them alone.
    local one="" pool="" bsdtar_t="" unzip_t=""
    for _ in 1 2 3; do
        one=$(faster "$one" "$(seconds_in_fresh_dir run_one)")
        pool=$(faster "$pool" "$(seconds_in_fresh_dir run_pool)")
        bsdtar_t=$(faster "$bsdtar_t" "$(seconds_in_fresh_dir run_bsdtar)")
        unzip_t=$(faster "$unzip_t" "$(seconds_in_fresh_dir run_unzip)")
    done

    # Our output must be what a peer writes, with one worker and with the pool.
    local unzip_dir dir report workers rss limit verdict
    unzip_dir=$(mktemp -d -p "$WORK_DIR" check.XXXXXX)
    run_unzip "$unzip_dir"
    for run in run_one run_pool; do
        dir=$(mktemp -d -p "$WORK_DIR" check.XXXXXX)
        report=$($run "$dir")
        if ! diff -rq "$dir" "$unzip_dir" >/dev/null; then
            echo "extract_all: our output ($run) differs from unzip's" >&2
            exit 1
        fi
        rm -rf "$dir"
        # A tool that does not say how many workers it ran had one.
        workers=$(echo "$report" | sed -n 's/^workers: \([0-9]*\)$/\1/p')
        workers=${workers:-1}
        rss=$(echo "$report" | sed -n 's/^peak RSS: \([0-9]*\) KiB$/\1/p')
        limit=$((16 * 1024 * workers))
        if [ "$rss" -le "$limit" ]; then verdict=within; else verdict=OVER; fi
        printf '%-40s ours %8d KiB  %d worker(s)  (limit %d KiB: %s)\n' \
            "$name peak memory (${run#run_})" "$rss" "$workers" "$limit" "$verdict"
    done
    rm -rf "$unzip_dir"

    local peer peer_t
    if [ "$(echo "$bsdtar_t < $unzip_t" | bc -l)" = 1 ]; then
        peer=bsdtar; peer_t=$bsdtar_t
    else
        peer="unzip -qoj"; peer_t=$unzip_t
    fi
    printf '%s peers: bsdtar %.3fs, unzip -qoj %.3fs\n' "$name" "$bsdtar_t" "$unzip_t"
    report "$name, one worker on one cpu" "$one" "$peer" "$peer_t" 0.5
    report "$name, pool" "$pool" "$peer" "$peer_t" 0.25
}

big="$WORK_DIR/text8x64m.zip"
small="$WORK_DIR/text4096x128k.zip"
[ -f "$big" ] || make_archive "$big" 8 $((64 << 20))
[ -f "$small" ] || make_archive "$small" 4096 $((128 << 10))
measure "extract-all 8 x 64 MiB" "$big"
measure "extract-all 4096 x 128 KiB" "$small"
