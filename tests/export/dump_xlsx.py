#!/usr/bin/python3
"""Dumps a workbook written by the .xlsx export as JSON, read with openpyxl,
an independent reader, so the test can check types, values and formats.

Usage: dump_xlsx.py WORKBOOK
Prints {"rows", "columns", "freeze", "widths", "cells"}: cells holds each row
as a list of [kind, value, number format], kind "n" number, "d" date-time
("yyyy-mm-dd hh:mm:ss", with ".ffffff" when off the second), "s" text, "e" empty.
"""
import datetime
import json
import sys

import openpyxl


def cell_of(cell):
    value = cell.value
    if value is None:
        return ["e", None, cell.number_format]
    if isinstance(value, datetime.datetime):
        # A fraction of a second is shown, so that a time off the second is seen.
        shown = value.strftime("%Y-%m-%d %H:%M:%S")
        if value.microsecond:
            shown += ".%06d" % value.microsecond
        return ["d", shown, cell.number_format]
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        return ["s", str(value), cell.number_format]
    return ["n", value, cell.number_format]


def main(path):
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    widths = {letter: dim.width for letter, dim in sheet.column_dimensions.items()}
    print(json.dumps({
        "sheets": len(book.worksheets),
        "rows": sheet.max_row,
        "columns": sheet.max_column,
        "freeze": sheet.freeze_panes,
        "widths": widths,
        "cells": [[cell_of(c) for c in row] for row in sheet.iter_rows()],
    }, ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv[1])
