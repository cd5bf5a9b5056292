#!/usr/bin/env bash
# Builds an optimised tree and runs every benchmark. The runs at ten million
# readings (bench_itemviews, bench_peers) need about 3 GB of memory;
# bench_importwindow about 1.4 GB and 0.5 GB of temporary disk for its table.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DHB752_BENCHMARKS=ON
cmake --build build-bench -j"$(nproc)"
for b in build-bench/bench/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b"
done
# CSV and .xlsx on the same 10^6 rows beside pandas and libxlsxwriter alone.
echo "== table_peers"
/usr/bin/python3 bench/peers/table_peers.py build-bench
