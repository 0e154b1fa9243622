#!/usr/bin/env python3
"""Reads an export back with readers that are not ours and prints it as JSON.

A workbook through openpyxl: every cell's kind ("s" text, "n" number, "d" date, "f" formula) and value,
the frozen pane, the column widths, the header's boldness and the dates' number format.
A CSV file through Python's csv module in strict mode, after checking the byte-order mark and that every
line ends in CR LF; a quoting fault stops the reader with an error.
With --part, one part of a workbook's zip as it is stored.
"""
import csv
import io
import json
import sys


def read_workbook(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheet = book.active
    rows = []
    formats = set()
    for row in sheet.iter_rows():
        cells = []
        for cell in row:
            if cell.value is None:
                cells.append({"t": "s", "v": ""})
            elif cell.data_type == "f":
                cells.append({"t": "f", "v": str(cell.value)})
            elif cell.is_date:
                cells.append({"t": "d", "v": cell.value.date().isoformat()})
                formats.add(cell.number_format)
            elif cell.data_type == "n":
                cells.append({"t": "n", "v": cell.value})
            else:
                cells.append({"t": "s", "v": cell.value})
        rows.append(cells)
    widths = {k: v.width for k, v in sheet.column_dimensions.items() if v.width}
    return {
        "sheet": sheet.title,
        "rows": rows,
        "freeze": sheet.freeze_panes,
        "widths": widths,
        "headerBold": all(c.font.bold for c in sheet[1] if c.value is not None),
        "dateFormats": sorted(formats),
    }


def read_csv(path):
    data = open(path, "rb").read()
    if not data.startswith(b"\xef\xbb\xbf"):
        raise SystemExit("no UTF-8 byte-order mark")
    text = data[3:].decode("utf-8")
    # Outside quotes a line ends in CR LF and nowhere else; the strict reader below checks the quoting.
    quoted = False
    for i, c in enumerate(text):
        if c == '"':
            quoted = not quoted
        elif not quoted and c == "\r" and text[i + 1:i + 2] != "\n":
            raise SystemExit("a bare CR outside quotes")
        elif not quoted and c == "\n" and text[i - 1:i] != "\r":
            raise SystemExit("a bare LF outside quotes")
    rows = list(csv.reader(io.StringIO(text, newline=""), strict=True))
    if not text.endswith("\r\n"):
        raise SystemExit("the last line does not end in CR LF")
    return {"rows": [[{"t": "s", "v": v} for v in row] for row in rows]}


def main():
    if sys.argv[1] == "--part":
        # One part of a workbook's zip, as stored, for a byte-for-byte comparison.
        import zipfile
        sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[2]).read(sys.argv[3]))
        return
    path = sys.argv[1]
    result = read_workbook(path) if path.endswith(".xlsx") else read_csv(path)
    json.dump(result, sys.stdout)


if __name__ == "__main__":
    main()
