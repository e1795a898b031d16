#!/usr/bin/python3
"""Independent figures for the corpus tests: what each DXF file should bring
in, computed with ezdxf (Debian's python3-ezdxf) rather than with the reader
under test. Prints one line per file:
  name points lines arcs minx maxx miny maxy
Lines and arcs count the straight and curved pieces of LINE, ARC, CIRCLE,
POINT, LWPOLYLINE and POLYLINE entities in model space, with inserts
exploded to any depth; zero-length lines and segments are not counted."""
import math
import sys

import ezdxf
from ezdxf import bbox

FILES = sys.argv[1:]


def walk(entities, depth=0):
    for e in entities:
        t = e.dxftype()
        if t == "INSERT":
            try:
                yield from walk(e.virtual_entities(), depth + 1)
            except Exception:
                pass
        else:
            yield e


def count(path):
    doc = ezdxf.readfile(path)
    pts = lines = arcs = 0
    box = bbox.BoundingBox()
    for e in walk(doc.modelspace()):
        t = e.dxftype()
        if t == "POINT":
            pts += 1
            box.extend([e.dxf.location])
        elif t == "LINE":
            if e.dxf.start != e.dxf.end:
                lines += 1
                box.extend([e.dxf.start, e.dxf.end])
        elif t in ("ARC", "CIRCLE"):
            arcs += 1
            box.extend(bbox.extents([e]))
        elif t in ("LWPOLYLINE", "POLYLINE"):
            if t == "POLYLINE" and (e.is_poly_face_mesh or e.is_polygon_mesh):
                continue
            for v in e.virtual_entities():
                vt = v.dxftype()
                if vt == "LINE":
                    if v.dxf.start != v.dxf.end:
                        lines += 1
                        box.extend([v.dxf.start, v.dxf.end])
                elif vt == "ARC":
                    arcs += 1
                    box.extend(bbox.extents([v]))
    return pts, lines, arcs, box


for f in FILES:
    p, l, a, b = count(f)
    if b.has_data:
        print(f.split("/")[-1], p, l, a, "%.6f %.6f %.6f %.6f" % (b.extmin.x, b.extmax.x, b.extmin.y, b.extmax.y))
    else:
        print(f.split("/")[-1], p, l, a)
