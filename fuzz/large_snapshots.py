#!/usr/bin/env python3
"""Writes seeds near the snapshot reader's 64 MiB cap into a folder (the fuzz script's scratch corpus; they
are never merged into the repository's corpus, whose inputs stay under 1 MiB): unclosed lists, a flat list
and a wide object of tiny values, a section of 32,767 parts and one part with 200,000 properties."""
import json
import os
import sys

CAP = 64 << 20
out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def write(name, text):
    data = text.encode() if isinstance(text, str) else text
    assert len(data) <= CAP, name
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


def snapshot(sections):
    return json.dumps({"format": "rigview-snapshot", "version": 1, "program": "Rigview", "host":
                       {"name": "h", "address": "a"}, "scanned_at": "2026-12-13T09:30:00Z",
                       "namespace": "root\\cimv2", "sections": sections}, separators=(",", ":"))


def section(label, cls, instances):
    return {"label": label, "collector": "c", "class": cls, "count": min(len(instances), 32767),
            "report": [], "instances": instances}


write("large-open-lists", b"[" * (CAP - 1))
write("large-flat-list", b"[" + b"0," * ((CAP - 3) // 2) + b"0]")
write("large-wide-object", "{" + ",".join('"%x":0' % i for i in range(CAP // 12)) + "}")
usb = [{"kept": True, "properties": {"Name": "USB Device %d" % i, "DeviceID": "USB\\%d" % i,
                                     "Manufacturer": "Maker"}} for i in range(32767)]
write("large-many-parts", snapshot([section("USB", "Win32_USBControllerDevice", usb)]))
wide = {"kept": True, "properties": {"P%d" % i: "value %d" % i for i in range(200000)}}
write("large-wide-part", snapshot([section("Disk Drive", "Win32_DiskDrive", [wide])]))
