# Helpers shared by the benchmark cases (sourced).

# seconds CMD...: runs CMD once and prints its wall time in seconds.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

# best_of N CMD...: the fastest of N runs, in seconds.
best_of() {
    local n=$1 best="" t
    shift
    for _ in $(seq "$n"); do
        t=$(seconds "$@")
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
    done
    echo "$best"
}

# ratio OURS PEER: ours / peer with three decimals.
ratio() { echo "scale=3; $1 / $2" | bc -l; }

# report NAME OURS PEER_NAME PEER LIMIT: one line of figures, and whether the ratio is within LIMIT.
report() {
    local r verdict
    r=$(ratio "$2" "$4")
    if [ "$(echo "$r <= $5" | bc -l)" = 1 ]; then verdict=within; else verdict=OVER; fi
    printf '%-40s ours %8.3fs  %-14s %8.3fs  ratio %6s  (limit %s: %s)\n' "$1" "$2" "$3" "$4" "$r" "$5" "$verdict"
}
# median N...: the median of the numbers given (the mean of the middle two for an even count).
median() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        if (NR % 2) print v[(NR + 1) / 2]; else printf "%.6f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# report_median NAME OURS PEER_NAME PEER RATIO LIMIT: as report, with the ratio given (the median
# of paired ratios rather than the ratio of the medians).
report_median() {
    local verdict
    if [ "$(echo "$5 <= $6" | bc -l)" = 1 ]; then verdict=within; else verdict=OVER; fi
    printf '%-40s ours %8.3fs  %-14s %8.3fs  ratio %6s  (limit %s: %s)\n' "$1" "$2" "$3" "$4" "$5" "$6" "$verdict"
}

# require_tool CASE PATH: stops the case unless PATH is a built executable.
require_tool() {
    if [ ! -x "$2" ]; then
        echo "$1: $2 is not built" >&2
        exit 1
    fi
}

# gbk_block SEED OUT: a 1 MiB block of GBK text in OUT: 16384 lines of 30 hanzi drawn from the
# whole unified range (all of which GBK holds) by a generator seeded with SEED, a full stop and
# CR LF, 64 bytes a line, no NUL. Written as UTF-8 in OUT.utf8 and converted by iconv.
gbk_block() {
    python3 - "$1" "$2.utf8" <<'PY'
import random, sys
rng = random.Random(int(sys.argv[1]))
lines = []
for _ in range(16384):
    lines.append("".join(chr(rng.randint(0x4E00, 0x9FA5)) for _ in range(30)) + "\u3002\r\n")
with open(sys.argv[2], "w", encoding="utf-8", newline="") as out:
    out.write("".join(lines))
PY
    iconv -f UTF-8 -t CP936 "$2.utf8" >"$2"
}

# repeat_file N BLOCK OUT: OUT made of N copies of BLOCK.
repeat_file() {
    : >"$3"
    for _ in $(seq "$1"); do cat "$2" >>"$3"; done
}
# faster A B: the smaller of two times; A may be empty (no time yet).
faster() {
    if [ -z "$1" ] || [ "$(echo "$2 < $1" | bc -l)" = 1 ]; then echo "$2"; else echo "$1"; fi
}

# seconds_in_fresh_dir CMD...: the wall time of CMD with a new empty folder as its last argument;
# making and removing the folder is not part of the time.
seconds_in_fresh_dir() {
    local dir t
    dir=$(mktemp -d -p "$WORK_DIR" run.XXXXXX)
    sync
    t=$(seconds "$@" "$dir")
    rm -rf "$dir"
    echo "$t"
}
# empty_files_zip OUT [COUNT]: an archive of COUNT (default 100,000) empty stored entries
# docs/file000000.txt and on, each dated 2002-04-15 13:26:36; kept when OUT exists already.
empty_files_zip() {
    [ -f "$1" ] && return
    python3 - "$1" "${2:-100000}" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_STORED) as z:
    for i in range(int(sys.argv[2])):
        z.writestr(zipfile.ZipInfo('docs/file%06d.txt' % i, (2002, 4, 15, 13, 26, 36)), b'')
PY
}
export -f seconds best_of ratio report median report_median require_tool gbk_block repeat_file faster seconds_in_fresh_dir \
    empty_files_zip
