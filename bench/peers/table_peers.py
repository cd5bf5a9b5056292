#!/usr/bin/python3
"""This program's CSV import, CSV export and .xlsx export beside pandas and
libxlsxwriter alone, on the same file of a long recording.

    /usr/bin/python3 bench/peers/table_peers.py [BUILD_DIR] [--rows N] [--runs N]

BUILD_DIR (default build-bench) holds bench/table_hb752 and bench/xlsx_floor.
The CSV is made once by this program's CSV export (a reading a second with a
daily swing and noise); then, for each of --runs rounds, each pair is timed
in fresh processes one after the other, the side that goes first taking
turns:

- importing that CSV into readings against pandas.read_csv(path,
  parse_dates=["Time"]), each after an untimed read of its first 1,000 rows;
- exporting the file's readings as CSV against DataFrame.to_csv(path,
  index=False) of the file's frame;
- exporting them as .xlsx against xlsx_floor, the same cells written by
  libxlsxwriter alone in constant-memory mode from values in memory.

Each process times only its own call. Prints every run, then the medians and
the peer's time over this program's. Checks that the files agree: the
re-export is the CSV byte for byte, pandas' CSV differs only in its line
ends, and both workbooks hold the same sheet and styles.

Needs Debian's python3-pandas, hence /usr/bin/python3.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time
import zipfile


def pandas_read(path, warmup):
    import pandas

    pandas.read_csv(warmup, parse_dates=["Time"])
    start = time.perf_counter()
    frame = pandas.read_csv(path, parse_dates=["Time"])
    seconds = time.perf_counter() - start
    if frame.shape[1] != 6 or str(frame["Time"].dtype) != "datetime64[ns]":
        sys.exit("pandas read %s as %s" % (path, frame.dtypes.to_dict()))
    print("%.4f" % seconds)


def pandas_write(source, path):
    import pandas

    frame = pandas.read_csv(source, parse_dates=["Time"])
    start = time.perf_counter()
    frame.to_csv(path, index=False)
    print("%.4f" % (time.perf_counter() - start))


def timed(command):
    """Seconds a child printed for its timed call."""
    done = subprocess.run(command, stdout=subprocess.PIPE, text=True, check=True)
    return float(done.stdout.split()[-1])


def same_lines(a, b):
    """The two files' lines, line ends aside."""
    with open(a, "rb") as one, open(b, "rb") as other:
        for x, y in zip(one, other):
            if x.rstrip(b"\r\n") != y.rstrip(b"\r\n"):
                return False
        return one.read(1) == b"" and other.read(1) == b""


def same_bytes(a, b, chunk=1 << 20):
    with open(a, "rb") as one, open(b, "rb") as other:
        while True:
            x, y = one.read(chunk), other.read(chunk)
            if x != y:
                return False
            if not x:
                return True


def same_parts(a, b, parts, chunk=1 << 20):
    with zipfile.ZipFile(a) as one, zipfile.ZipFile(b) as other:
        for part in parts:
            with one.open(part) as x, other.open(part) as y:
                while True:
                    p, q = x.read(chunk), y.read(chunk)
                    if p != q:
                        return False
                    if not p:
                        break
    return True


def load():
    return open("/proc/loadavg").read().split()[:3]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build", nargs="?", default="build-bench")
    parser.add_argument("--rows", type=int, default=1000000)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()

    tools = os.path.join(os.path.abspath(args.build), "bench")
    own = os.path.join(tools, "table_hb752")
    floor = os.path.join(tools, "xlsx_floor")
    me = os.path.abspath(__file__)
    # On the build's disk: the .xlsx exports keep half a gigabyte of
    # temporary files beside the target, which a tmpfs would hold in memory.
    with tempfile.TemporaryDirectory(prefix="table-peers.", dir=args.build) as work:
        csv = os.path.join(work, "readings.csv")
        warmup = os.path.join(work, "head.csv")
        subprocess.run([own, "make", str(args.rows), csv], stdout=subprocess.DEVNULL, check=True)
        with open(csv, "rb") as whole, open(warmup, "wb") as head:
            for _, line in zip(range(1001), whole):
                head.write(line)
        out = {name: os.path.join(work, name) for name in
               ("hb752.csv", "pandas.csv", "hb752.xlsx", "floor.xlsx")}

        pairs = [
            ("CSV import", "read into readings", "pandas.read_csv(parse_dates=[\"Time\"])",
             [own, "read-csv", csv, warmup],
             [sys.executable, me, "--pandas-read", csv, warmup]),
            ("CSV export", "CsvWriter", "DataFrame.to_csv(index=False)",
             [own, "write-csv", csv, out["hb752.csv"]],
             [sys.executable, me, "--pandas-write", csv, out["pandas.csv"]]),
            (".xlsx export", "XlsxWriter", "libxlsxwriter alone, constant memory",
             [own, "write-xlsx", csv, out["hb752.xlsx"]],
             [floor, csv, out["floor.xlsx"]]),
        ]
        print("load average before: %s" % " ".join(load()))
        times = {pair[0]: ([], []) for pair in pairs}
        for run in range(args.runs):
            for name, _, _, mine, theirs in pairs:
                ours, peers = times[name]
                if run % 2 == 0:
                    ours.append(timed(mine))
                    peers.append(timed(theirs))
                else:
                    peers.append(timed(theirs))
                    ours.append(timed(mine))
                print("run %d %-12s HB752 %7.3f s  peer %7.3f s" % (run + 1, name, ours[-1], peers[-1]),
                      flush=True)
        print("load average after: %s" % " ".join(load()))

        print()
        print("| %s rows, median of %d runs | HB752 | time | peer | time | peer's time ÷ HB752's |"
              % (format(args.rows, ","), args.runs))
        print("|---|---|---|---|---|---|")
        for name, mine, peer, _, _ in pairs:
            ours, peers = (statistics.median(t) for t in times[name])
            print("| %s | %s | %.3f s | %s | %.3f s | %.2f× |" % (name, mine, ours, peer, peers, peers / ours))

        print()
        checks = [
            ("HB752's CSV export of the imported readings is the CSV, byte for byte",
             same_bytes(csv, out["hb752.csv"])),
            ("pandas' CSV is the same, line ends aside",
             same_lines(csv, out["pandas.csv"])),
            ("the two .xlsx hold the same sheet and styles",
             same_parts(out["hb752.xlsx"], out["floor.xlsx"], ["xl/worksheets/sheet1.xml", "xl/styles.xml"])),
        ]
        for what, ok in checks:
            print("%s: %s" % (what, "yes" if ok else "NO"))
        return 0 if all(ok for _, ok in checks) else 1


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--pandas-read":
        pandas_read(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[1] == "--pandas-write":
        pandas_write(sys.argv[2], sys.argv[3])
    else:
        sys.exit(main())
