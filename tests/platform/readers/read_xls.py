# Reads an Excel 97 workbook with xlrd and prints its sheets as JSON: the
# BIFF version, each sheet's name and rows, a cell as text, number or null.
import json
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1])
sheets = []
for sheet in book.sheets():
    rows = []
    for r in range(sheet.nrows):
        row = []
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                row.append(None)
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                row.append(cell.value)
            else:
                row.append(str(cell.value))
        rows.append(row)
    sheets.append({'name': sheet.name, 'rows': rows})
print(json.dumps({'biff': book.biff_version, 'sheets': sheets}, ensure_ascii=False))
