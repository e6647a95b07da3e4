"""Reads a DXF file with ezdxf, a real DXF reader, and prints what the tests check as JSON.

Usage: read_dxf.py FILE. Prints {"acadver", "insunits", "entities": [{"type", "closed", "count",
"points"}], "audit": {"errors": [...], "fixes": [...]}}; exits 3 when ezdxf cannot read the file.
"""
import json
import sys

import ezdxf

try:
    doc = ezdxf.readfile(sys.argv[1])
except (IOError, ezdxf.DXFStructureError) as error:
    print(f"ezdxf could not read the file: {error}", file=sys.stderr)
    sys.exit(3)

entities = []
for entity in doc.modelspace():
    item = {"type": entity.dxftype(), "layer": entity.dxf.layer}
    if entity.dxftype() == "LWPOLYLINE":
        item["closed"] = bool(entity.closed)
        item["count"] = len(entity)
        item["declared"] = entity.dxf.count
        item["points"] = [[x, y] for x, y in entity.get_points("xy")]
    entities.append(item)

auditor = doc.audit()
print(json.dumps({
    "ezdxf": ezdxf.__version__,
    "acadver": doc.header.get("$ACADVER"),
    "insunits": doc.header.get("$INSUNITS"),
    "units": doc.units,
    "entities": entities,
    "audit": {
        "errors": [f"{e.code}: {e.message}" for e in auditor.errors],
        "fixes": [f"{f.code}: {f.message}" for f in auditor.fixes],
    },
}))
