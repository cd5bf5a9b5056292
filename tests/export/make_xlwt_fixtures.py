#!/usr/bin/python3
"""Writes workbooks in the export's layout with xlwt, an independent writer.

Usage: make_xlwt_fixtures.py OUTPUT_DIR
  fahrenheit.xls   two readings in degrees Fahrenheit, time as date cells
  text_times.xls   one reading in Celsius whose time is a text cell
  short_row.xls    a sheet five columns wide: every row is short
  empty_cells.xls  two readings, a row missing its last values, one more reading
  header_only.xls  the header row alone
  plain_numbers.xls  values as number cells, as a spreadsheet program keeps
                   them once edited
  offset_table.xls the table below two blank rows and starting in column B,
                   with a formatted blank cell at A1
"""
import datetime
import os
import sys

import xlwt

HEADER = ["No.", "Time", "Temperature", "Humidity", "Dew Point", "Wet Bulb"]
DATE = xlwt.easyxf(num_format_str="yyyy-MM-dd hh:mm:ss")
TEXT = xlwt.easyxf(num_format_str="@")


def book(path, rows, header=HEADER, top=0, left=0, before=None):
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Sheet1")
    if before:
        before(ws)
    for c, title in enumerate(header):
        ws.write(top, left + c, title)
    for r, row in enumerate(rows, start=top + 1):
        for c, value in enumerate(row):
            if isinstance(value, datetime.datetime):
                style = DATE
            elif isinstance(value, str):
                style = TEXT
            else:
                style = xlwt.Style.default_style
            ws.write(r, left + c, value, style)
    wb.save(path)


def main(out):
    os.makedirs(out, exist_ok=True)
    t = datetime.datetime(2024, 3, 1, 12, 30, 5)
    book(os.path.join(out, "fahrenheit.xls"), [
        [7, t, "86.0 \u2109", "55.0 %RH", "50.0 \u2109", "68.0 \u2109"],
        [8, t + datetime.timedelta(seconds=1), "32.0 \u2109", "60.5 %RH", "-4.0 \u2109", "14.0 \u2109"],
    ])
    book(os.path.join(out, "text_times.xls"), [
        [3, "2023-12-31 23:59:59", "21.5 \u2103", "40.0 %RH", "7.6 \u2103", "13.9 \u2103"],
    ])
    book(os.path.join(out, "short_row.xls"), [
        [1, t, "20.0 \u2103", "50.0 %RH", "9.3 \u2103"],
        [2, t, "21.0 \u2103", "51.0 %RH", "10.5 \u2103"],
    ], HEADER[:5])
    book(os.path.join(out, "empty_cells.xls"), [
        [1, t, "20.0 \u2103", "50.0 %RH", "9.3 \u2103", "13.8 \u2103"],
        [2, t, "21.0 \u2103", "51.0 %RH", "10.5 \u2103", "14.9 \u2103"],
        [3, t, "22.0 \u2103"],
        [4, t, "23.0 \u2103", "52.0 %RH", "12.5 \u2103", "16.9 \u2103"],
    ])
    book(os.path.join(out, "header_only.xls"), [])
    book(os.path.join(out, "plain_numbers.xls"), [
        [1, t, 25.5, 45.2, 12.9, 17.8],
        [2, t + datetime.timedelta(seconds=1), "77.9 \u00b0F", 45, "55.4 \u00b0F", 64],
    ])
    book(os.path.join(out, "offset_table.xls"), [
        [5, t, "20.5 \u2103", "50.5 %RH", "9.8 \u2103", "14.3 \u2103"],
        [6, t + datetime.timedelta(seconds=1), "21.0 \u2103", "51.0 %RH", "10.4 \u2103", "14.9 \u2103"],
    ], top=2, left=1, before=lambda ws: ws.write(0, 0, None, TEXT))


if __name__ == "__main__":
    main(sys.argv[1])
