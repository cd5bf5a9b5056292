#!/usr/bin/env bash
# Fuzzes the spreadsheet import with libFuzzer and AddressSanitizer (clang).
# Usage: tools/fuzz-import.sh [SECONDS] [JOBS]   (default 600 s, 4 jobs)
# The target runs the reader as the application does: libfreexl in a child
# process, whose crashes and hangs the reader turns into a failed read. Those
# are the library's faults, absorbed by design; libFuzzer still saves the
# inputs (the child dies through its handler), so every saved input is run
# once more and kept only if it fails this process: a finding is our fault.
# Seeds: workbooks of the project's own writer and of python3-xlwt.
# Findings land in build-fuzz/fuzz/artifacts/; keep each as a fixture in
# tests/export/fixtures/ named for its fault.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
jobs=${2:-4}
build=build-fuzz
fuzzer="$build/fuzz/fuzz_xlsreader"

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHB752_FUZZ=ON -DHB752_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer" >/dev/null
cmake --build "$build" --target fuzz_xlsreader fuzz_make_seeds -j"$(nproc)"

seeds="$build/fuzz/seeds"
mkdir -p "$seeds"
/usr/bin/python3 tests/export/make_xlwt_fixtures.py "$seeds"
"$build/fuzz/fuzz_make_seeds" "$seeds"

# Leaks inside libfreexl on damaged files would stop every run at once.
export ASAN_OPTIONS=detect_leaks=0
corpus="$build/fuzz/corpus"
saved="$build/fuzz/saved"
artifacts="$build/fuzz/artifacts"
replay="$build/fuzz/replay"
rm -rf "$saved" "$replay"
mkdir -p "$corpus" "$saved" "$artifacts" "$replay"
limits=(-timeout=30 -rss_limit_mb=4096)
"$fuzzer" "$corpus" "$seeds" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -max_len=65536 "${limits[@]}" -artifact_prefix="$saved/" \
    -print_final_stats=1 > "$build/fuzz/fuzz_xlsreader.log" 2>&1 || true

absorbed=0
for input in "$saved"/*; do
    [ -f "$input" ] || continue
    if "$fuzzer" -runs=1 "${limits[@]}" -artifact_prefix="$replay/" "$input" \
        > "$replay/last.log" 2>&1; then
        absorbed=$((absorbed + 1))
    else
        mv "$input" "$artifacts/"
        cp "$replay/last.log" "$artifacts/$(basename "$input").log"
    fi
done
rm -rf "$saved" "$replay"

grep -E "^#[0-9]+: cov|INFO: fuzzed for|stat::" "$build/fuzz/fuzz_xlsreader.log" | tail -4
echo "library faults absorbed by the child process: $absorbed"
echo "inputs that fail the reader itself (build-fuzz/fuzz/artifacts/):"
ls "$artifacts" | grep -v '\.log$' | sed 's/^/   /' || echo "   none"
