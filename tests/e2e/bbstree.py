"""A BBS tree on disk for end-to-end tests of the real binary.

Builds renegade.dat, users.dat, fbases.dat, area directories, a listing, loftwick.cfg and
sysop.log in a temporary directory, byte by byte from the host's record layouts, and runs
the loftwick binary in it (no terminal) with the clock fixed by faketime.
"""
import os
import shutil
import struct
import subprocess
import tempfile

BBS_CONFIG_SIZE = 9471
USER_SIZE = 1567
AREA_SIZE = 237
ENTRY_SIZE = 146
EXTENDED_SIZE = 459

BINARY = os.environ.get("LOFTWICK_BINARY", "loftwick")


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


class Tree:
    """C:\\ is <root>/c, D:\\ is <root>/cdrom. The BBS lives in C:\\RG\\."""

    def __init__(self, areas=None, strip=0, use_points=0, kb_per_point=0, users=("SYSOP",),
                 cfg=None):
        self.root = tempfile.mkdtemp(prefix="loftwick-e2e-")
        self.c = os.path.join(self.root, "c")
        self.cd = os.path.join(self.root, "cdrom")
        os.makedirs(os.path.join(self.c, "RG", "DATA"))
        os.makedirs(os.path.join(self.c, "RG", "LOGS"))
        os.makedirs(os.path.join(self.cd, "FILES"))
        self.write("c/RG/RENEGADE.DAT",
                   bbs_config("C:\\RG\\DATA\\", "C:\\RG\\LOGS\\", strip, use_points, kb_per_point))
        self.write("c/RG/DATA/USERS.DAT", b"".join(user(u) for u in users))
        if areas is None:
            areas = [("Games", "GAMES", "D:\\FILES\\")]
        self.write("c/RG/DATA/FBASES.DAT", b"".join(area(*a) for a in areas))
        self.write("c/RG/LOGS/SYSOP.LOG", b"")
        self.write("loftwick.cfg", cfg if cfg is not None else b"C:\\RG\\\r\n1\r\n0\r\n")
        self.env = dict(os.environ)
        # faketime preloads its library ahead of a sanitizer build's runtime: allowed.
        self.env.setdefault("ASAN_OPTIONS", "verify_asan_link_order=0")
        self.env.update({"LOFTWICK_DRIVES": f"C={self.c};D={self.cd}", "LOFTWICK_PAUSE_MS": "0",
                         "LC_ALL": "C.UTF-8", "FAKETIME": "@1995-04-10 09:05:00",
                         "TZ": "UTC"})

    def path(self, relative):
        return os.path.join(self.root, relative)

    def write(self, relative, data):
        full = self.path(relative)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)

    def read(self, relative):
        with open(self.path(relative), "rb") as f:
            return f.read()

    def exists(self, relative):
        return os.path.exists(self.path(relative))

    def cd_file(self, name, size):
        self.write("cdrom/FILES/" + name, (name.encode() * (size // max(1, len(name)) + 1))[:size])

    def listing(self, lines, name="FILES.BBS"):
        text = lines if isinstance(lines, bytes) else ("\r\n".join(lines) + "\r\n").encode("cp437")
        self.write("cdrom/FILES/" + name, text)

    def run(self, *args, stdin=b"", faketime="@1995-04-10 09:05:00", timeout=60):
        """Runs loftwick without a terminal; returns (exit code, stdout, stderr)."""
        cmd = [BINARY, *args]
        if faketime:
            cmd = ["faketime", "-f", faketime, *cmd]
        proc = subprocess.run(cmd, cwd=self.root, env=self.env, input=stdin,
                              capture_output=True, timeout=timeout)
        return proc.returncode, proc.stdout.decode("utf-8", "replace"), \
            proc.stderr.decode("utf-8", "replace")

    def cleanup(self):
        shutil.rmtree(self.root, ignore_errors=True)
