#!/usr/bin/python3
"""Reads a CSV written by the export with Python's csv module and, when it is
installed, pandas.read_csv with no options, and prints what they saw as JSON.

Usage: dump_csv.py FILE
Prints {"csv": rows as lists of texts, "pandas": null or {"columns",
"dtypes", "values", "times"}}; "times" is the Time column parsed by pandas.
"""
import csv
import json
import sys


def main(path):
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f, strict=True))
    result = {"csv": rows, "pandas": None}
    try:
        import pandas
    except ImportError:
        pandas = None
    if pandas is not None:
        frame = pandas.read_csv(path)
        times = pandas.to_datetime(frame["Time"], format="%Y-%m-%d %H:%M:%S")
        result["pandas"] = {
            "columns": list(frame.columns),
            "dtypes": [str(t) for t in frame.dtypes],
            "values": frame.drop(columns=["Time"]).values.tolist(),
            "times": [t.strftime("%Y-%m-%d %H:%M:%S") for t in times],
        }
    print(json.dumps(result, ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv[1])
