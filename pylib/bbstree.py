"""A BBS tree on disk for end-to-end tests of the real binary.

Builds renegade.dat, users.dat, fbases.dat, area directories, a listing, loftwick.cfg and
sysop.log in a temporary directory, byte by byte from the host's record layouts, and runs
the loftwick binary in it (no terminal) with the clock fixed by faketime.
"""
import glob
import os
import shutil
import subprocess
import tempfile

from bbs_records import (AREA_SIZE, BBS_CONFIG_SIZE, ENTRY_SIZE, EXTENDED_SIZE,  # noqa: F401
                         USER_SIZE, area, bbs_config, counted, entry, extended, padded, put, user)

BINARY = os.environ.get("LOFTWICK_BINARY", "loftwick")
FAKE_NOW = "@1995-04-10 09:05:00"


def sweep_stale_faketime():
    """Removes the shared-memory objects of faketime's library whose process has gone.
    The library makes a pair named by the process number in every process it is loaded
    into and removes them at the exit; a process killed leaves them, and a later one
    given the same number then fails to start (exit code 1)."""
    shm = "/dev/shm"
    try:
        names = os.listdir(shm)
    except OSError:
        return
    for name in names:
        for prefix in ("faketime_shm_", "sem.faketime_sem_"):
            if not name.startswith(prefix) or not name[len(prefix):].isdigit():
                continue
            try:
                os.kill(int(name[len(prefix):]), 0)
            except ProcessLookupError:
                try:
                    os.unlink(os.path.join(shm, name))
                except OSError:
                    pass
            except OSError:
                pass  # alive, another user's


def faketime_env(when=FAKE_NOW):
    """What fixes the clock of a program started with it: faketime's library, preloaded."""
    libraries = glob.glob("/usr/lib/*/faketime/libfaketime.so.1") + glob.glob(
        "/usr/lib/faketime/libfaketime.so.1")
    if not libraries:
        raise RuntimeError("libfaketime.so.1 not found: install the faketime package")
    sweep_stale_faketime()
    return {"LD_PRELOAD": libraries[0], "FAKETIME": when}


def locks_held(pid):
    """The inodes (device:inode as /proc/locks writes them) locked by the process."""
    held = []
    with open("/proc/locks") as locks:
        for line in locks:
            fields = line.replace("->", "").split()
            if len(fields) > 5 and fields[4] == str(pid):
                held.append(fields[5])
    return held


def inode_key(path):
    """A file's device and inode as /proc/locks writes them."""
    info = os.stat(path)
    return f"{os.major(info.st_dev):02x}:{os.minor(info.st_dev):02x}:{info.st_ino}"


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
                         "LC_ALL": "C.UTF-8", "TZ": "UTC"})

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

    def run(self, *args, stdin=b"", faketime=FAKE_NOW, timeout=60, user=None):
        """Runs loftwick without a terminal, as the user numbered `user` (user and group)
        when given; returns (exit code, stdout, stderr)."""
        env = dict(self.env, **faketime_env(faketime)) if faketime else self.env

        def as_user():
            os.setgroups([])
            os.setgid(user)
            os.setuid(user)

        if user is None:
            proc = subprocess.run([BINARY, *args], cwd=self.root, env=env, input=stdin,
                                  capture_output=True, timeout=timeout)
        else:
            # The build may lie below a directory only its owner can enter (a checkout in
            # a mktemp directory): the other user runs a copy from a directory open to all.
            place = tempfile.mkdtemp(prefix="loftwick-bin-")
            try:
                os.chmod(place, 0o755)
                binary = shutil.copy2(BINARY, os.path.join(place, "loftwick"))
                os.chmod(binary, 0o755)
                proc = subprocess.run([binary, *args], cwd=self.root, env=env, input=stdin,
                                      capture_output=True, timeout=timeout, preexec_fn=as_user)
            finally:
                shutil.rmtree(place, ignore_errors=True)
        return proc.returncode, proc.stdout.decode("utf-8", "replace"), \
            proc.stderr.decode("utf-8", "replace")

    def cleanup(self):
        shutil.rmtree(self.root, ignore_errors=True)
