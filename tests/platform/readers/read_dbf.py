# Reads a dBase file with the dbf package and prints what it holds as JSON:
# header bytes, the table type the package sees, its code page, the fields
# and every record (deleted ones marked), values as the package decodes them.
import json
import sys

import dbf

path = sys.argv[1]
with open(path, 'rb') as f:
    head = f.read(32)
kind = dbf.guess_table_type(path)
table = dbf.Table(path)
table.open()
fields = []
for name in table.field_names:
    info = table.field_info(name)
    fields.append([name, chr(info.field_type) if isinstance(info.field_type, int) else str(info.field_type),
                   info.length, info.decimal])
records = []
for rec in table:
    values = []
    for v in rec:
        if isinstance(v, str):
            values.append(v)
        elif v is None:
            values.append(None)
        else:
            values.append(float(v))
    records.append({'deleted': dbf.is_deleted(rec), 'values': values})
table.close()
print(json.dumps({'version': head[0], 'ldid': head[29], 'type': kind[0][0], 'codepage': table.codepage.name,
                  'fields': fields, 'records': records}, ensure_ascii=False))
