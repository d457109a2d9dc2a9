#!/usr/bin/env bash
# ExtractAll of 512 MiB of deflated text in two layouts, 8 entries of 64 MiB and 4,096 of
# 128 KiB, and of 100,000 entries of 1 KiB, against `bsdtar -xf` (and `unzip -qoj`, printed) of
# the same archive, in paired rounds (ROUNDS, default 3): the figures are the medians of the
# rounds and the ratios the medians of the rounds' ratios. Ours runs twice: with one worker on one
# processor (taskset) and with its default pool. Limits against bsdtar: 8 x 64 MiB one worker
# 0.5, pool 0.08; 4,096 x 128 KiB one worker 0.4, pool 0.08; 100,000 x 1 KiB pool 0.5. Also
# prints our peak memory, which must stay under 16 MiB per worker whatever the entry sizes, and
# the one-worker figure against the floor on one processor: a bare loop of ISA-L's inflate, in
# the same pieces as ours, and the file system's own work per file (inflate_loop_tool), run in
# the same rounds.
set -euo pipefail
source "$BENCH_LIB"
tool="$BUILD_DIR/bench/archive_tool"
floor_tool="$BUILD_DIR/bench/inflate_loop_tool"
require_tool extract_all "$tool"
require_tool extract_all "$floor_tool"
rounds=${ROUNDS:-3}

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

# report_info NAME OURS PEER_NAME PEER RATIO: a figure the case prints without a limit.
report_info() {
    printf '%-40s ours %8.3fs  %-14s %8.3fs  ratio %6s\n' "$1" "$2" "$3" "$4" "$5"
}

# measure NAME ZIP ONE_LIMIT POOL_LIMIT: paired rounds of ours with one worker and with the pool,
# bsdtar and unzip; ONE_LIMIT may be "-" for a figure without a limit.
measure() {
    local name=$1 zip=$2 one_limit=$3 pool_limit=$4
    run_one() { DUNMERE_EXTRACT_WORKERS=1 taskset -c "$one_cpu" "$tool" extract-all "$zip" "$1"; }
    run_pool() { "$tool" extract-all "$zip" "$1"; }
    run_bsdtar() { bsdtar -xf "$zip" -C "$1"; }
    run_unzip() { unzip -qoj "$zip" -d "$1"; }
    run_floor() { taskset -c "$one_cpu" "$floor_tool" "$zip" "$1"; }
    # Every run extracts into its own empty folder, made and flushed to disk before the clock
    # starts. The tools take turns in each round, and each round's ratios are taken within it,
    # so a busy moment falls on one round's both sides.
    local ones=() pools=() bsdtars=() unzips=() floors=() rone=() rpool=() rfloor=() o p b u f
    for _ in $(seq "$rounds"); do
        o=$(seconds_in_fresh_dir run_one)
        p=$(seconds_in_fresh_dir run_pool)
        b=$(seconds_in_fresh_dir run_bsdtar)
        u=$(seconds_in_fresh_dir run_unzip)
        f=$(seconds_in_fresh_dir run_floor)
        ones+=("$o") pools+=("$p") bsdtars+=("$b") unzips+=("$u") floors+=("$f")
        rone+=("$(ratio "$o" "$b")") rpool+=("$(ratio "$p" "$b")") rfloor+=("$(ratio "$o" "$f")")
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

    echo "$name rounds: one worker ${ones[*]}; pool ${pools[*]}; bsdtar ${bsdtars[*]}; unzip -qoj ${unzips[*]}; bare loop ${floors[*]}"
    local bsdtar_m
    bsdtar_m=$(median "${bsdtars[@]}")
    if [ "$one_limit" = - ]; then
        report_info "$name, one worker on one cpu" "$(median "${ones[@]}")" bsdtar "$bsdtar_m" \
            "$(median "${rone[@]}")"
    else
        report_median "$name, one worker on one cpu" "$(median "${ones[@]}")" bsdtar "$bsdtar_m" \
            "$(median "${rone[@]}")" "$one_limit"
    fi
    report_median "$name, pool" "$(median "${pools[@]}")" bsdtar "$bsdtar_m" \
        "$(median "${rpool[@]}")" "$pool_limit"
    report_info "$name, one worker / bare loop" "$(median "${ones[@]}")" "bare loop" \
        "$(median "${floors[@]}")" "$(median "${rfloor[@]}")"
}

big="$WORK_DIR/text8x64m.zip"
small="$WORK_DIR/text4096x128k.zip"
tiny="$WORK_DIR/text100000x1k.zip"
[ -f "$big" ] || make_archive "$big" 8 $((64 << 20))
[ -f "$small" ] || make_archive "$small" 4096 $((128 << 10))
[ -f "$tiny" ] || make_archive "$tiny" 100000 1024
echo "rounds: $rounds; each figure the median of the rounds, each ratio the median of the rounds' ratios"
measure "extract-all 8 x 64 MiB" "$big" 0.5 0.08
measure "extract-all 4096 x 128 KiB" "$small" 0.4 0.08
measure "extract-all 100,000 x 1 KiB" "$tiny" - 0.5
