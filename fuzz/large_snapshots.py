#!/usr/bin/env python3
"""Writes seeds near the snapshot reader's 64 MiB cap into a folder (the fuzz script's scratch corpus; they
are never merged into the repository's corpus, whose inputs stay under 1 MiB): unclosed lists, a flat list
and a wide object of tiny values, each refused at a bound. Large snapshots that read (32,767 parts, one
part with 200,000 properties) take minutes an input under the sanitizers; the unit tests and
bench/snapshot_scale_bench cover them."""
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


write("large-open-lists", b"[" * (CAP - 1))
write("large-flat-list", b"[" + b"0," * ((CAP - 3) // 2) + b"0]")
write("large-wide-object", "{" + ",".join('"%x":0' % i for i in range(CAP // 12)) + "}")
