"""The host BBS's records, built byte by byte from their layouts.

Shared by the sample BBS generator and the end-to-end tests. Strings are counted strings:
a length byte and the characters; the bytes behind the text are zero unless a `base`
record supplies them. Integers are little-endian.
"""
import struct

BBS_CONFIG_SIZE = 9471
USER_SIZE = 1567
AREA_SIZE = 237
ENTRY_SIZE = 146
EXTENDED_SIZE = 459

def counted(text, width=None):
    data = text.encode("cp437") if isinstance(text, str) else text
    if width is None:
        width = len(data)
    data = data[:width]
    return bytes([len(data)]) + data + bytes(width - len(data))


def put(record, offset, data):
    record[offset:offset + len(data)] = data


def bbs_config(data_path, logs_path, strip=0, use_points=0, kb_per_point=0):
    record = bytearray(BBS_CONFIG_SIZE)
    put(record, 0, counted(data_path))
    put(record, 123, counted(logs_path))
    record[1026] = strip
    record[2258] = use_points
    record[2260] = kb_per_point
    return bytes(record)


def user(name):
    record = bytearray(USER_SIZE)
    put(record, 0, counted(name))
    return bytes(record)


def area(name, file_name, path):
    record = bytearray(AREA_SIZE)
    put(record, 0, counted(name, 40))
    put(record, 41, counted(file_name, 12))
    put(record, 54, counted(path))
    return bytes(record)


def padded(name):
    base, dot, ext = name.partition(".")
    return base.ljust(8) + "." + ext.ljust(3)


def entry(file_name, description="", points=0, downloads=0, last=0, blocks=0, uploader=0,
          uploader_name="", date="01/01/95", day=3652, ext_index=-1, flags=0, tail=None,
          base=None):
    """A .dir record built from its field table; `base` supplies the unset bytes."""
    record = bytearray(base if base is not None else bytes(ENTRY_SIZE))
    put(record, 0, bytes([len(file_name)]) + file_name.encode("cp437"))
    put(record, 13, bytes([len(description)]) + description.encode("cp437"))
    put(record, 74, struct.pack("<hHBHH", points, downloads, last, blocks, uploader))
    put(record, 83, bytes([len(uploader_name)]) + uploader_name.encode("cp437"))
    put(record, 120, bytes([len(date)]) + date.encode("cp437"))
    put(record, 129, struct.pack("<hiB", day, ext_index, flags))
    if tail is not None:
        put(record, 136, tail)
    return bytes(record)


def extended(lines, base=None):
    """An extended.dat record: lines 1 to 4 set by length and characters, 5 to 9 zero."""
    record = bytearray(base[:204] if base is not None else bytes(204)) + bytes(EXTENDED_SIZE - 204)
    for k, line in enumerate(lines):
        put(record, 51 * k, bytes([len(line)]) + line.encode("cp437"))
    return bytes(record)
