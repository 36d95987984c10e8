#!/usr/bin/env python3
"""Writes the binary and compressed fixtures beside this script from scene data of their own:
cube.bin.x (binary, 32-bit floats), cube64.bin.x (binary, 64-bit floats), cube.bzip.x (MSZIP in
two blocks, the second inflated with the first as its dictionary) and cube.tzip.x (compressed text)."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
NAME, STRING, INTEGER, GUID, INT_LIST, FLOAT_LIST = 1, 2, 3, 5, 6, 7
OBRACE, CBRACE, SEMI = 10, 11, 20


def tok(t):
    return struct.pack("<H", t)


def name(s):
    return tok(NAME) + struct.pack("<I", len(s)) + s.encode()


def ints(values):
    return tok(INT_LIST) + struct.pack("<I", len(values)) + b"".join(struct.pack("<I", v) for v in values)


def floats(values, double):
    fmt = "<d" if double else "<f"
    return tok(FLOAT_LIST) + struct.pack("<I", len(values)) + b"".join(struct.pack(fmt, v) for v in values)


def cube_body(double):
    pos = [0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1]
    faces = [6, 4, 0, 1, 2, 3, 4, 4, 5, 6, 7, 4, 0, 1, 5, 4, 4, 1, 2, 6, 5, 4, 2, 3, 7, 6, 4, 3, 0, 4, 7]
    body = name("Frame") + name("Box") + tok(OBRACE)
    body += name("FrameTransformMatrix") + tok(OBRACE)
    body += floats([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1], double) + tok(CBRACE)
    body += name("Mesh") + name("BoxMesh") + tok(OBRACE) + ints([8]) + floats(pos, double) + ints(faces)
    body += name("MeshMaterialList") + tok(OBRACE) + ints([1, 1, 0])
    body += name("Material") + tok(OBRACE) + floats([0, 1, 0, 1, 5, 0, 0, 0, 0, 0, 0], double)
    body += name("TextureFilename") + tok(OBRACE) + tok(STRING) + struct.pack("<I", 8) + b"wood.png" + tok(SEMI)
    body += tok(CBRACE) + tok(CBRACE) + tok(CBRACE) + tok(CBRACE) + tok(CBRACE)
    return body


def mszip(body, block):
    out = struct.pack("<I", len(body) + 16)
    previous = b""
    for start in range(0, len(body), block):
        chunk = body[start:start + block]
        c = zlib.compressobj(9, zlib.DEFLATED, -15, zdict=previous) if previous else zlib.compressobj(9, zlib.DEFLATED, -15)
        packed = c.compress(chunk) + c.flush()
        out += struct.pack("<HH", len(chunk), len(packed) + 2) + b"CK" + packed
        previous = chunk
    return out


def write(name_, data):
    with open(os.path.join(HERE, name_), "wb") as f:
        f.write(data)


write("cube.bin.x", b"xof 0303bin 0032" + cube_body(False))
write("cube64.bin.x", b"xof 0303bin 0064" + cube_body(True))
write("cube.bzip.x", b"xof 0303bzip0032" + mszip(cube_body(False), 200))
with open(os.path.join(HERE, "scene.x"), "rb") as f:
    text_body = f.read()[16:]
write("scene.tzip.x", b"xof 0303tzip0032" + mszip(text_body, 1000))
