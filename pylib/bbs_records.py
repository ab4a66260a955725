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


# The later host generations: B (Renegade Y2Ka2) and C (Renegade 1.20 to 1.40). Their
# records are built on zero bytes, as LOFTWICK builds them.

B_CONFIG_SIZE = 9473
B_USER_SIZE = 512
B_AREA_SIZE = 237
B_ENTRY_SIZE = 148
C_CONFIG_SIZES = (11392, 11422, 11471, 11473)
C_USER_SIZE = 562
C_AREA_SIZE = 221
C_ENTRY_SIZE = 124
DIR_IN_DOWNLOAD_PATH = 0x04
CD_ROM = 0x20


def host_leap(year):
    return year % 4 == 0


def days_since(first_year, year, month, day):
    """Days from 1 January of `first_year`, by the host's "year mod 4" leap rule."""
    days = sum(366 if host_leap(y) else 365 for y in range(first_year, year))
    month_days = [31, 29 if host_leap(year) else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
    return days + sum(month_days[:month - 1]) + day - 1


def b_day_number(year, month, day):
    """B's day number: days since 01-01-1985, 0 before 1985, 16 bits."""
    return 0 if year < 1985 else days_since(1985, year, month, day) & 0xFFFF


def c_file_date(year, month, day):
    """C's FileDate: seconds since 1970 of the local date at 00:00:01."""
    return days_since(1970, year, month, day) * 86400 + 1


def dashed_date(year, month, day):
    return "%02d-%02d-%04d" % (month, day, year)


def b_config(data_path, logs_path, log_type=0, strip=0, use_points=0, kb_per_point=0,
             last_date=""):
    record = bytearray(B_CONFIG_SIZE)
    put(record, 0, counted(data_path))
    put(record, 123, counted(logs_path))
    record[1025] = log_type
    record[1026] = strip
    record[2258] = use_points
    record[2260] = kb_per_point
    put(record, 5891, counted(last_date))
    return bytes(record)


def c_config(data_path, logs_path, size=11473, strip=0, use_points=0, kb_per_point=0,
             time_stamp=0, version="1.40/DOS", last_date=""):
    record = bytearray(max(size, 11470))
    put(record, 275, counted(data_path))
    put(record, 357, counted(logs_path))
    put(record, 880, counted(version))
    put(record, 914, counted(last_date))
    record[1616] = kb_per_point
    record[1772] = strip
    record[1784] = use_points
    record[11469] = time_stamp
    return bytes(record[:size])


def b_user(name):
    record = bytearray(B_USER_SIZE)
    put(record, 0, counted(name))
    return bytes(record)


def c_user(name):
    record = bytearray(C_USER_SIZE)
    put(record, 0, counted(name))
    return bytes(record)


def b_area(name, file_name, dl_path, ul_path="", flags=0, max_files=2000):
    record = bytearray(B_AREA_SIZE)
    put(record, 0, counted(name))
    put(record, 41, counted(file_name))
    put(record, 54, counted(dl_path))
    put(record, 95, counted(ul_path))
    put(record, 136, struct.pack("<H", max_files))
    record[163] = flags
    return bytes(record)


def c_area(name, file_name, dl_path, ul_path="", flags=0, max_files=2000):
    record = bytearray(C_AREA_SIZE)
    put(record, 0, counted(name))
    put(record, 41, counted(file_name))
    put(record, 50, counted(dl_path))
    put(record, 91, counted(ul_path))
    put(record, 132, struct.pack("<h", max_files))
    record[220] = flags
    return bytes(record)


def b_entry(file_name, description="", points=0, downloads=0, size=0, owner=0, owner_name="",
            date=(2000, 1, 15), pointer=-1, flags=0):
    """A B .DIR record: blocks and size mod 128, the date as MM-DD-YYYY and its day number."""
    record = bytearray(B_ENTRY_SIZE)
    put(record, 0, counted(file_name))
    put(record, 13, counted(description))
    put(record, 74, struct.pack("<hHBHH", points, downloads, size % 128,
                                min(size // 128, 65535), owner))
    put(record, 83, counted(owner_name))
    put(record, 120, counted(dashed_date(*date)))
    put(record, 131, struct.pack("<HiB", b_day_number(*date), pointer, flags))
    return bytes(record)


def c_entry(file_name, description="", points=0, downloads=0, size=0, owner=0, owner_name="",
            date=(2026, 3, 16), text_pointer=-1, text_size=0, flags=0):
    """A C .DIR record: the byte size, FileDate at 00:00:01, the .EXT text's place."""
    record = bytearray(C_ENTRY_SIZE)
    put(record, 0, counted(file_name))
    put(record, 13, counted(description))
    put(record, 64, struct.pack("<hiih", points, downloads, size, owner))
    put(record, 76, counted(owner_name))
    put(record, 113, struct.pack("<iihB", c_file_date(*date), text_pointer, text_size, flags))
    return bytes(record)


def b_extended(lines):
    """An EXTENDED.DAT record of B: lines 1 to 4 on zero bytes, 5 to 9 zero."""
    record = bytearray(EXTENDED_SIZE)
    for k, line in enumerate(lines[:4]):
        put(record, 51 * k, counted(line))
    return bytes(record)


def ext_text(lines):
    """The bytes a C .EXT stores for one file's lines: length byte, characters, each."""
    return b"".join(counted(line[:50]) for line in lines)
