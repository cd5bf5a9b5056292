#!/usr/bin/env bash
# Fuzzes the spreadsheet import with libFuzzer and AddressSanitizer (clang).
# Usage: tools/fuzz-import.sh [SECONDS] [JOBS]   (default 600 s, 4 jobs)
#   fuzz_xlsreader: the reader as the application runs it; any crash is ours.
#   fuzz_freexl:    libfreexl called directly; its crashes are collected
#                   (-ignore_crashes) to show what the child process absorbs.
# Seeds: workbooks of the project's own writer and of python3-xlwt.
# Crashing inputs land in build-fuzz/fuzz/artifacts-*/; keep each as a
# fixture in tests/export/fixtures/ named for its fault.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
jobs=${2:-4}
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHB752_FUZZ=ON -DHB752_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer" >/dev/null
cmake --build "$build" --target fuzz_xlsreader fuzz_freexl fuzz_make_seeds -j"$(nproc)"

seeds="$build/fuzz/seeds"
mkdir -p "$seeds"
/usr/bin/python3 tests/export/make_xlwt_fixtures.py "$seeds"
"$build/fuzz/fuzz_make_seeds" "$seeds"

# Leaks inside libfreexl on damaged files would stop every run at once.
export ASAN_OPTIONS=detect_leaks=0
for target in fuzz_xlsreader fuzz_freexl; do
    corpus="$build/fuzz/corpus-$target"
    artifacts="$build/fuzz/artifacts-$target/"
    mkdir -p "$corpus" "$artifacts"
    "$build/fuzz/$target" "$corpus" "$seeds" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 \
        -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -max_len=65536 \
        -artifact_prefix="$artifacts" -print_final_stats=1 > "$build/fuzz/$target.log" 2>&1 &
done
wait
for target in fuzz_xlsreader fuzz_freexl; do
    echo "== $target"
    grep -E "^#[0-9]+: cov|INFO: fuzzed for|stat::|crashes:" "$build/fuzz/$target.log" | tail -4
    ls "$build/fuzz/artifacts-$target" | sed 's/^/   /'
done
