"""Reads an XLSX workbook with openpyxl, a real spreadsheet reader, and prints what the tests
check as JSON.

Usage: read_xlsx.py FILE. Prints {"sheets": [{"name", "frozen", "widths": [...], "header":
[{"value", "bold", "fill", "align"}], "rows": [[...]]}]}: widths in character units per column
of the header, cell values as read (null for an empty cell, numbers as Python floats or ints).
"""
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter

book = openpyxl.load_workbook(sys.argv[1])
sheets = []
for sheet in book.worksheets:
    rows = [list(row) for row in sheet.iter_rows(values_only=True)]
    header = []
    for cell in next(sheet.iter_rows(min_row=1, max_row=1), ()):
        header.append({
            "value": cell.value,
            "bold": bool(cell.font.bold),
            "fill": cell.fill.fill_type and cell.fill.fgColor.rgb,
            "align": cell.alignment.horizontal,
        })
    widths = [sheet.column_dimensions[get_column_letter(i + 1)].width
              for i in range(len(header))]
    # A data cell with any style other than the default would show here.
    styled = any(cell.has_style and cell.style_id != 0
                 for row in sheet.iter_rows(min_row=2) for cell in row)
    sheets.append({"name": sheet.title, "frozen": sheet.freeze_panes, "widths": widths,
                   "header": header, "rows": rows[1:], "styledData": styled})
print(json.dumps({"sheets": sheets}))
