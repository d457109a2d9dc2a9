#!/usr/bin/env bash
# The View-file dialog on GBK text of 64 MiB, 512 MiB and 1 GiB (the real dialog on the offscreen
# platform, run by the program's own modal host), against `iconv -f CP936 -t UTF-16LE` of the
# same file, in paired rounds: each round times ours and iconv back to back, and the figures are
# the medians of the rounds' times and of their ratios, so a busy moment of the machine falls on
# both sides of a ratio.
#   - first screen: from DoModal to the end of the box's first paint, after a first dialog on the
#     file's first 4 KiB (the program's window has drawn with the same fonts before any View):
#     at most 0.25 of iconv at 64 MiB and 512 MiB.
#   - the first View of a fresh process at 64 MiB: in the real program, whose window has shown
#     and painted, half a second after that paint (a person takes longer to open an archive and
#     choose an entry): at most 0.25 of iconv. The same in a process that has shown no window at
#     all (the fonts found, the dialog's glyphs drawn for the first time) is printed beside it.
#   - first screen of a UTF-8 text of 760 MiB (the same hanzi), whose UTF-8 is checked whole
#     before the code page is known: at most 0.25 of `iconv -f UTF-8 -t UTF-16LE` of it.
#   - Ctrl+End on 512 MiB: from the key to the end of the paint of the last screen, at most 0.25
#     of the same iconv.
#   - the whole conversion that the Comment dialog still does (ConvertDisplayText) of 64 MiB, at
#     most 1.5 times iconv.
#   - peak memory of a whole dialog run (/usr/bin/time), at most the text's size plus 100 MB
#     (MB as 1,000 KiB), at 64 MiB, 512 MiB and 1 GiB.
# ROUNDS sets the number of rounds (default 5).
set -euo pipefail
source "$BENCH_LIB"

tool="$BUILD_DIR/bench/view_file_tool"
require_tool view_file "$tool"
rounds=${ROUNDS:-5}

# The program's settings and workspace stay inside the scratch folder.
export QT_QPA_PLATFORM=offscreen
export DUNMERE_REGISTRY_DIR="$WORK_DIR/view_file_registry"
export DUNMERE_MY_DOCUMENTS="$WORK_DIR/view_file_documents"
export DUNMERE_STORAGE_CARDS=""
export XDG_CACHE_HOME="$WORK_DIR/view_file_cache"
export XDG_DATA_HOME="$WORK_DIR/view_file_data"
mkdir -p "$DUNMERE_REGISTRY_DIR" "$DUNMERE_MY_DOCUMENTS"

# A 1 MiB block of GBK text repeated. No NUL, so the dialog shows the whole file, up to the NUL
# its mapping provides after the end.
block="$WORK_DIR/view_file_block.gbk"
t64="$WORK_DIR/view_file_64m.gbk"
t512="$WORK_DIR/view_file_512m.gbk"
t1g="$WORK_DIR/view_file_1g.gbk"
gbk_block 140 "$block"
repeat_file 64 "$block" "$t64"
repeat_file 8 "$t64" "$t512"
repeat_file 2 "$t512" "$t1g"
tutf8="$WORK_DIR/view_file_760m.utf8"
repeat_file 512 "$block.utf8" "$tutf8"

# field NAME LINE: the number after NAME in the tool's line "seconds S end E bytes N".
field() { awk -v name="$1" '{ for (i = 1; i < NF; ++i) if ($i == name) print $(i + 1) }' <<<"$2"; }
run_tool() {
    local out
    out=$("$tool" "$@" 2>/dev/null)
    if [ -z "$(field seconds "$out")" ]; then
        echo "view_file: the dialog showed no text for $*" >&2
        exit 1
    fi
    echo "$out"
}

# One untimed run of each, so a failure stops the case instead of being timed.
run_tool end "$t64" >/dev/null
"$tool" convert "$t64" >/dev/null
iconv -f CP936 -t UTF-16LE "$t64" >/dev/null

first64=() cold64=() bare64=() iconv64=() r64=() rcold64=() rbare64=() convert64=() rconvert64=()
first512=() end512=() iconv512=() r512=() rend512=()
firstutf8=() iconvutf8=() rutf8=()
for _ in $(seq "$rounds"); do
    out=$(run_tool view-warm "$t64")
    a=$(field seconds "$out")
    out=$(run_tool program "$t64")
    c=$(field seconds "$out")
    out=$(run_tool view "$t64")
    b=$(field seconds "$out")
    v=$(seconds "$tool" convert "$t64")
    p=$(seconds iconv -f CP936 -t UTF-16LE "$t64")
    first64+=("$a") cold64+=("$c") bare64+=("$b") convert64+=("$v") iconv64+=("$p")
    r64+=("$(ratio "$a" "$p")") rcold64+=("$(ratio "$c" "$p")") rbare64+=("$(ratio "$b" "$p")")
    rconvert64+=("$(ratio "$v" "$p")")

    out=$(run_tool end "$t512")
    a=$(field seconds "$out")
    e=$(field end "$out")
    p=$(seconds iconv -f CP936 -t UTF-16LE "$t512")
    first512+=("$a") end512+=("$e") iconv512+=("$p")
    r512+=("$(ratio "$a" "$p")") rend512+=("$(ratio "$e" "$p")")

    out=$(run_tool view-warm "$tutf8")
    a=$(field seconds "$out")
    p=$(seconds iconv -f UTF-8 -t UTF-16LE "$tutf8")
    firstutf8+=("$a") iconvutf8+=("$p") rutf8+=("$(ratio "$a" "$p")")
done

echo "rounds: $rounds; each figure the median of the rounds, each ratio the median of the rounds' ratios"
echo "64 MiB: first screen ${first64[*]}; fresh process ${cold64[*]}; no window ${bare64[*]};" \
    "iconv ${iconv64[*]}"
echo "512 MiB: first screen ${first512[*]}; Ctrl+End ${end512[*]}; iconv ${iconv512[*]}"
echo "760 MiB UTF-8: first screen ${firstutf8[*]}; iconv ${iconvutf8[*]}"
report_median "View 64 MiB GBK, first screen" "$(median "${first64[@]}")" "iconv" \
    "$(median "${iconv64[@]}")" "$(median "${r64[@]}")" 0.25
report_median "View 64 MiB GBK, fresh process" "$(median "${cold64[@]}")" "iconv" \
    "$(median "${iconv64[@]}")" "$(median "${rcold64[@]}")" 0.25
printf '%-40s ours %8.3fs  ratio %6s  (no limit: no window has drawn before)\n' \
    "View 64 MiB GBK, no window before" "$(median "${bare64[@]}")" "$(median "${rbare64[@]}")"
report_median "View 512 MiB GBK, first screen" "$(median "${first512[@]}")" "iconv" \
    "$(median "${iconv512[@]}")" "$(median "${r512[@]}")" 0.25
report_median "View 512 MiB GBK, Ctrl+End" "$(median "${end512[@]}")" "iconv" \
    "$(median "${iconv512[@]}")" "$(median "${rend512[@]}")" 0.25
report_median "View 760 MiB UTF-8, first screen" "$(median "${firstutf8[@]}")" "iconv" \
    "$(median "${iconvutf8[@]}")" "$(median "${rutf8[@]}")" 0.25
report_median "Whole conversion, 64 MiB GBK" "$(median "${convert64[@]}")" "iconv" \
    "$(median "${iconv64[@]}")" "$(median "${rconvert64[@]}")" 1.5

# Peak resident set of a whole dialog run against the text's size plus 100 MB.
for file in "$t64" "$t512" "$t1g"; do
    size=$(stat -c %s "$file")
    peak_kib=$(/usr/bin/time -f '%M' "$tool" view "$file" 2>&1 >/dev/null | tail -1)
    limit_kib=$((size / 1024 + 100000))
    if [ "$peak_kib" -le "$limit_kib" ]; then verdict=within; else verdict=OVER; fi
    printf '%-40s ours %8d KiB  text %8d KiB  (limit text + 100 MB, %d KiB: %s)\n' \
        "View $((size >> 20)) MiB GBK, peak memory" "$peak_kib" "$((size / 1024))" \
        "$limit_kib" "$verdict"
done
