#!/usr/bin/env bash
# `make fuzz`: each target under libFuzzer for SECONDS, starting from the seeds (shared fixtures
# and generated files) and the stored corpus; new inputs gather in BUILD/corpus/<target>.
# A fault stops the run with libFuzzer's report and the input that caused it (crash-*, timeout-*).
# With --store the stored corpus fuzz/corpus/<target> becomes a minimised merge of itself and
# what the run gathered and the seeds (run it from the repository's top folder).
# Usage: fuzz/run.sh BUILD SECONDS FIXTURES [--store]
set -euo pipefail

build=$1 seconds=$2 fixtures=$3 store=${4:-}
# Every input is written to a file: keep those files in memory where the machine allows.
[[ -d /dev/shm && -w /dev/shm ]] && export TMPDIR=/dev/shm
targets=(terragen bitmap raw png raw16 hgt asc tiff r32 pgm open)
# Raw files are 66 049 bytes; room for the open command's name byte and name on top. PNG inputs
# go up to 1 MB, enough for a stream that declares a large picture and holds many rows of it. The
# real SRTM tiles, ASCII grids and GeoTIFFs among the seeds are larger: up to 3 MB for those.
max_len_of() {
    case $1 in
        png) echo 1048576 ;;
        hgt | asc | tiff) echo 3000000 ;;
        *) echo 70000 ;;
    esac
}
# The PNG reader keeps one row in memory whatever size a file declares: 512 MB of resident memory
# (and no single allocation above it, libFuzzer's malloc limit) is far above what any input of
# 1 MB needs, and far below what decoding a declared picture whole would take.
rss_limit_of() { [[ $1 == png ]] && echo 512 || echo 4096; }

"$build/bin/velmora-fuzz-seeds" "$fixtures" "$build/seeds"
summary=$build/fuzz-summary.txt
: >"$summary"
for target in "${targets[@]}"; do
    fuzzer=$build/bin/velmora-fuzz-$target
    mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
    echo "fuzz: $target for ${seconds}s"
    "$fuzzer" -max_total_time="$seconds" -timeout=5 -max_len="$(max_len_of "$target")" -rss_limit_mb="$(rss_limit_of "$target")" \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$target/" \
        "$build/corpus/$target" "$build/seeds/$target" "fuzz/corpus/$target" >"$build/fuzz-$target.log" 2>&1 \
        || { tail -n 60 "$build/fuzz-$target.log"; echo "fuzz: $target FAILED, input in $build/artifacts/$target/"; exit 1; }
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$build/fuzz-$target.log" | tail -n 1)
    runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' "$build/fuzz-$target.log")
    speed=$(sed -nE 's/^stat::average_exec_per_sec: *([0-9]+)/\1/p' "$build/fuzz-$target.log")
    cov=$(sed -nE 's/.* cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+).*/cov \1, features \2, corpus \3/p' <<<"$done_line")
    printf '%-9s %9s runs  %6s exec/s  %s\n' "$target" "$runs" "$speed" "$cov" | tee -a "$summary"
done

if [[ $store == --store ]]; then
    for target in "${targets[@]}"; do
        merged=$build/merged/$target
        rm -rf "$merged" && mkdir -p "$merged"
        "$build/bin/velmora-fuzz-$target" -merge=1 -timeout=5 -max_len="$(max_len_of "$target")" -rss_limit_mb="$(rss_limit_of "$target")" \
            "$merged" "fuzz/corpus/$target" "$build/corpus/$target" "$build/seeds/$target" >"$build/merge-$target.log" 2>&1
        rm -rf "fuzz/corpus/$target" && cp -r "$merged" "fuzz/corpus/$target"
        echo "fuzz: fuzz/corpus/$target holds $(ls "$merged" | wc -l) inputs, $(du -sh "$merged" | cut -f1)"
    done
fi
