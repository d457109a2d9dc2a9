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
export -f seconds best_of ratio report
