#!/usr/bin/env bash
# ExtractAll of a deflated archive of 512 MiB of text (one 384 MiB entry and 128 of 1 MiB)
# against `bsdtar -xf` and `unzip -qoj` of the same archive, best of 3 each; ours must not be
# slower than the fastest peer. Also prints our peak memory, which must stay under 16 MiB
# whatever the entry sizes.
set -euo pipefail
source "$BENCH_LIB"
tool="$BUILD_DIR/bench/archive_tool"
zip="$WORK_DIR/text512.zip"

if [ ! -f "$zip" ]; then
    python3 - "$zip" <<'PY'
import sys, zipfile, random
random.seed(1)
words = [''.join(random.choice('abcdefghijklmnopqrstuvwxyz') for _ in range(random.randint(2, 9)))
         for _ in range(5000)]
def text(size):
    # Lines of random words: compresses like prose, about 3:1.
    block = '\n'.join(' '.join(random.choice(words) for _ in range(12)) for _ in range(4096))
    block = (block + '\n').encode()
    out = bytearray()
    while len(out) < size:
        out += block
        block = block[1:] + block[:1]
    return bytes(out[:size])
mib = 1 << 20
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED, compresslevel=6) as z:
    with z.open('big.txt', 'w', force_zip64=False) as f:
        chunk = text(8 * mib)
        for _ in range(48):
            f.write(chunk)
    small = text(mib)
    for i in range(128):
        z.writestr('small%03d.txt' % i, small[i:] + small[:i])
PY
fi

# Every run extracts into its own empty folder, made and flushed to disk before the clock starts,
# so no tool pays for truncating or unlinking the files of an earlier run. The tools take turns
# in each of the three rounds, so a busy moment on the machine does not fall on one of them.
run_ours() { "$tool" extract-all "$zip" "$1"; }
run_bsdtar() { bsdtar -xf "$zip" -C "$1"; }
run_unzip() { unzip -qoj "$zip" -d "$1"; }
ours="" bsdtar_t="" unzip_t=""
for _ in 1 2 3; do
    ours=$(faster "$ours" "$(seconds_in_fresh_dir run_ours)")
    bsdtar_t=$(faster "$bsdtar_t" "$(seconds_in_fresh_dir run_bsdtar)")
    unzip_t=$(faster "$unzip_t" "$(seconds_in_fresh_dir run_unzip)")
done

# Our output must be what a peer writes.
ours_dir=$(mktemp -d -p "$WORK_DIR" check.XXXXXX)
unzip_dir=$(mktemp -d -p "$WORK_DIR" check.XXXXXX)
rss_kib=$(run_ours "$ours_dir" | sed -n 's/^peak RSS: \([0-9]*\) KiB$/\1/p')
run_unzip "$unzip_dir"
if ! diff -rq "$ours_dir" "$unzip_dir" >/dev/null; then
    echo "extract_all: our output differs from unzip's" >&2
    exit 1
fi
rm -rf "$ours_dir" "$unzip_dir"

if [ "$(echo "$bsdtar_t < $unzip_t" | bc -l)" = 1 ]; then
    peer=bsdtar; peer_t=$bsdtar_t
else
    peer="unzip -qoj"; peer_t=$unzip_t
fi
printf 'peers: bsdtar %.3fs, unzip -qoj %.3fs\n' "$bsdtar_t" "$unzip_t"
report "extract-all 512 MiB text" "$ours" "$peer" "$peer_t" 1.0

limit_kib=$((16 * 1024))
if [ "$rss_kib" -le "$limit_kib" ]; then verdict=within; else verdict=OVER; fi
printf '%-40s ours %8d KiB  (limit %d KiB: %s)\n' "extract-all peak memory" "$rss_kib" "$limit_kib" "$verdict"
