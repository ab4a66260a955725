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


def laid_out(size, *fields, base=None):
    """A record of `size` bytes, zero or those of `base`, with each (offset, bytes) of
    `fields` put at its offset."""
    record = bytearray(base if base is not None else bytes(size))
    for offset, data in fields:
        put(record, offset, data)
    return bytes(record)


def bbs_config(data_path, logs_path, strip=0, use_points=0, kb_per_point=0):
    return laid_out(BBS_CONFIG_SIZE, (0, counted(data_path)), (123, counted(logs_path)),
                    (1026, bytes([strip])), (2258, bytes([use_points])),
                    (2260, bytes([kb_per_point])))


def user(name):
    return laid_out(USER_SIZE, (0, counted(name)))


def area(name, file_name, path):
    return laid_out(AREA_SIZE, (0, counted(name, 40)), (41, counted(file_name, 12)),
                    (54, counted(path)))


def padded(name):
    base, dot, ext = name.partition(".")
    return base.ljust(8) + "." + ext.ljust(3)


def entry(file_name, description="", points=0, downloads=0, last=0, blocks=0, uploader=0,
          uploader_name="", date="01/01/95", day=3652, ext_index=-1, flags=0, tail=None,
          base=None):
    """A .dir record built from its field table; `base` supplies the unset bytes."""
    fields = [(0, counted(file_name)), (13, counted(description)),
              (74, struct.pack("<hHBHH", points, downloads, last, blocks, uploader)),
              (83, counted(uploader_name)), (120, counted(date)),
              (129, struct.pack("<hiB", day, ext_index, flags))]
    if tail is not None:
        fields.append((136, tail))
    return laid_out(ENTRY_SIZE, *fields, base=base)


def extended(lines, base=None):
    """An extended.dat record: lines 1 to 4 set by length and characters, 5 to 9 zero."""
    kept = (base[:204] if base is not None else bytes(204)) + bytes(EXTENDED_SIZE - 204)
    return laid_out(EXTENDED_SIZE, *((51 * k, counted(line)) for k, line in enumerate(lines)),
                    base=kept)


def extended_lines(lines, base=None):
    """An extended.dat record of A with all 9 lines set over `base` (zero bytes when None):
    `lines` first, each cut to 50, the rest empty. A line's length byte is set, and the
    characters of a longer line of `base` stay after its own."""
    record = bytearray(base if base is not None else bytes(EXTENDED_SIZE))
    for k in range(9):
        text = lines[k].encode("cp437")[:50] if k < len(lines) else b""
        put(record, 51 * k, bytes([len(text)]) + text)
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
    return laid_out(B_CONFIG_SIZE, (0, counted(data_path)), (123, counted(logs_path)),
                    (1025, bytes([log_type])), (1026, bytes([strip])),
                    (2258, bytes([use_points])), (2260, bytes([kb_per_point])),
                    (5891, counted(last_date)))


def c_config(data_path, logs_path, size=11473, strip=0, use_points=0, kb_per_point=0,
             time_stamp=0, version="1.40/DOS", last_date=""):
    # Built whole, then cut to the version's size: TimeStampLogs lies past 11,392 bytes.
    record = laid_out(max(size, 11470), (275, counted(data_path)), (357, counted(logs_path)),
                      (880, counted(version)), (914, counted(last_date)),
                      (1616, bytes([kb_per_point])), (1772, bytes([strip])),
                      (1784, bytes([use_points])), (11469, bytes([time_stamp])))
    return record[:size]


def b_user(name):
    return laid_out(B_USER_SIZE, (0, counted(name)))


def c_user(name):
    return laid_out(C_USER_SIZE, (0, counted(name)))


def b_area(name, file_name, dl_path, ul_path="", flags=0, max_files=2000):
    return laid_out(B_AREA_SIZE, (0, counted(name)), (41, counted(file_name)),
                    (54, counted(dl_path)), (95, counted(ul_path)),
                    (136, struct.pack("<H", max_files)), (163, bytes([flags])))


def c_area(name, file_name, dl_path, ul_path="", flags=0, max_files=2000):
    return laid_out(C_AREA_SIZE, (0, counted(name)), (41, counted(file_name)),
                    (50, counted(dl_path)), (91, counted(ul_path)),
                    (132, struct.pack("<h", max_files)), (220, bytes([flags])))


def b_entry(file_name, description="", points=0, downloads=0, size=0, owner=0, owner_name="",
            date=(2000, 1, 15), pointer=-1, flags=0):
    """A B .DIR record: blocks and size mod 128, the date as MM-DD-YYYY and its day number."""
    return laid_out(B_ENTRY_SIZE, (0, counted(file_name)), (13, counted(description)),
                    (74, struct.pack("<hHBHH", points, downloads, size % 128,
                                     min(size // 128, 65535), owner)),
                    (83, counted(owner_name)), (120, counted(dashed_date(*date))),
                    (131, struct.pack("<HiB", b_day_number(*date), pointer, flags)))


def c_entry(file_name, description="", points=0, downloads=0, size=0, owner=0, owner_name="",
            date=(2026, 3, 16), text_pointer=-1, text_size=0, flags=0):
    """A C .DIR record: the byte size, FileDate at 00:00:01, the .EXT text's place."""
    return laid_out(C_ENTRY_SIZE, (0, counted(file_name)), (13, counted(description)),
                    (64, struct.pack("<hiih", points, downloads, size, owner)),
                    (76, counted(owner_name)),
                    (113, struct.pack("<iihB", c_file_date(*date), text_pointer, text_size,
                                      flags)))


def b_extended(lines):
    """An EXTENDED.DAT record of B: lines 1 to 9 (as many as given) on zero bytes."""
    return laid_out(EXTENDED_SIZE, *((51 * k, counted(line[:50])) for k, line in enumerate(lines[:9])))


def ext_text(lines):
    """The bytes a C .EXT stores for one file's lines: length byte, characters, each."""
    return b"".join(counted(line[:50]) for line in lines)
