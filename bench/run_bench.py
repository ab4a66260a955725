#!/usr/bin/env python3
"""Times loftwick on generated BBS trees beside the floor and the literal port.

For every size it runs, each on a fresh copy of the BBS side of the tree (the CD side is
read only and shared): loftwick_floor, `loftwick LIST AREA FIELDS` unattended with
LOFTWICK_PAUSE_MS=0 and its output to a file, and loftwick_literal where the listing has
at most --literal-max-lines lines. It measures wall time, CPU time (user + system) and peak
memory of each child (wait4's rusage), checks that loftwick added what the generator says
and that the literal port's .dir, extended.dat and sysop.log equal loftwick's byte for
byte, and prints Markdown tables. Then it runs the 10,000-line case in a real 80x25
terminal (tmux) and reports the bytes written to the terminal per entry, and a listing of
10,000 archives with and without --diz, for the cost of reading one archive's description.

Started by bench/run_bench.sh, which builds the binaries first.
"""
import argparse
import filecmp
import json
import os
import shutil
import statistics
import subprocess
import sys
import time
from math import log2

HERE = os.path.dirname(os.path.abspath(__file__))
ENTRY_SIZE = 146
EXTENDED_SIZE = 459
KIB = 1024

# (lines, records, present share, listed share)
MAIN_SIZES = [(1000, 0, 0.95, 0.5), (10000, 10000, 0.95, 0.5), (32767, 40000, 0.95, 0.5),
              (100000, 100000, 1.0, 0.5)]
# Doubling the listing and the .dir together, up to the largest case (all found, half new).
DOUBLING_SIZES = [(100000 >> k, 100000 >> k, 1.0, 0.5) for k in range(6, -1, -1)]
# The archives of the --diz case.
DIZ_ARCHIVES = 10000
# The cases of the targets, also run on ramfs.
RAMFS_SIZES = [(12500, 12500, 1.0, 0.5), (100000, 100000, 1.0, 0.5)]


def tree_name(size):
    lines, records, present, listed = size
    return "tree-%d-%d-%g-%g" % size


def generate(work, size, seed):
    out = os.path.join(work, tree_name(size))
    manifest_path = os.path.join(out, "manifest.json")
    if os.path.exists(manifest_path):
        return out
    lines, records, present, listed = size
    subprocess.run([sys.executable, os.path.join(HERE, "gen_tree.py"), "--lines", str(lines),
                    "--records", str(records), "--present", str(present), "--listed",
                    str(listed), "--seed", str(seed), "--out", out + ".tmp"],
                   check=True, stdout=subprocess.DEVNULL)
    os.rename(out + ".tmp", out)
    return out


def generate_archives(work, archives, seed):
    out = os.path.join(work, "archives-%d" % archives)
    if os.path.exists(os.path.join(out, "manifest.json")):
        return out
    subprocess.run([sys.executable, os.path.join(HERE, "gen_archive_tree.py"), "--archives",
                    str(archives), "--seed", str(seed), "--out", out + ".tmp"],
                   check=True, stdout=subprocess.DEVNULL)
    os.rename(out + ".tmp", out)
    return out


def manifest_of(tree):
    with open(os.path.join(tree, "manifest.json")) as f:
        return json.load(f)


def fresh_copy(tree, work):
    """The BBS side of the tree and loftwick.cfg, copied; the run writes only there."""
    run = os.path.join(work, "run")
    if os.path.exists(run):
        shutil.rmtree(run)
    os.makedirs(run)
    shutil.copytree(os.path.join(tree, "c"), os.path.join(run, "c"))
    shutil.copy(os.path.join(tree, "loftwick.cfg"), run)
    os.sync()  # the copy's writing is not charged to the run's fsync
    return run


def timed(measure, cmd, cwd, env, stdout_path):
    """Runs one child through measure_child; returns (wall s, cpu s, peak KiB, bytes read,
    exit code)."""
    report = stdout_path + ".usage"
    with open(stdout_path, "wb") as out:
        subprocess.run([measure, report, *cmd], cwd=cwd, env=env, stdout=out,
                       stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, check=True)
    with open(report) as f:
        usage = json.load(f)
    return usage["wall"], usage["cpu"], usage["rss"], usage["read"], usage["code"]


class Runner:
    def __init__(self, build, work, repeats):
        self.build = build
        self.work = work
        self.repeats = repeats
        self.loftwick = os.path.join(build, "src", "control", "loftwick")
        self.literal = os.path.join(build, "bench", "loftwick_literal")
        self.floor = os.path.join(build, "bench", "loftwick_floor")
        self.measure_child = os.path.join(build, "bench", "measure_child")
        self.runs = work

    def env(self, tree, run):
        env = dict(os.environ)
        env.update({"LOFTWICK_DRIVES": "C=%s;D=%s" % (os.path.join(run, "c"),
                                                      os.path.join(tree, "cdrom")),
                    "LOFTWICK_PAUSE_MS": "0", "LC_ALL": "C.UTF-8"})
        return env

    def command(self, kind, tree, run, m):
        if kind in ("floor", "floor+sizes"):
            sizes = ["sizes"] if kind == "floor+sizes" else []
            return [self.floor, os.path.join(tree, m["listing"]),
                    os.path.join(run, m["dir_file"]), os.path.join(run, m["extended_file"]),
                    os.path.join(run, m["log_file"]), os.path.join(tree, m["area_directory"]),
                    str(m["expect_added"]), str(m["expect_extended"])] + sizes
        if kind == "loftwick --diz":
            return [self.loftwick, "--diz"] + m["args"]
        binary = self.loftwick if kind == "loftwick" else self.literal
        return [binary] + m["args"]

    def once(self, kind, tree, keep=None):
        """One run on a fresh copy (in self.runs, the work directory unless another file
        system is measured); `keep` names a directory to move the run's files to."""
        m = manifest_of(tree)
        run = fresh_copy(tree, self.runs)
        wall, cpu, rss, read, code = timed(self.measure_child, self.command(kind, tree, run, m),
                                           run, self.env(tree, run),
                                           os.path.join(run, "stdout.txt"))
        if code != 0:
            with open(os.path.join(run, "stdout.txt"), "rb") as f:
                tail = f.read()[-2000:].decode("utf-8", "replace")
            raise SystemExit("%s failed with %d on %s:\n%s" % (kind, code, tree, tail))
        if kind == "loftwick":
            check_added(run, tree, m)
        if kind == "loftwick --diz":
            check_added(run, tree, dict(m, expect_extended=m["expect_extended_with_diz"]))
        if keep:
            if os.path.exists(keep):
                shutil.rmtree(keep)
            shutil.move(run, keep)
        return {"wall": wall, "cpu": cpu, "rss": rss, "read": read}

    def measure(self, kind, tree, repeats=None, keep=None):
        runs = [self.once(kind, tree, keep if i == 0 else None)
                for i in range(repeats or self.repeats)]
        return {key: statistics.median(r[key] for r in runs) for key in runs[0]}


def grown(run, tree, relative, record_size):
    before = os.path.getsize(os.path.join(tree, relative))
    return (os.path.getsize(os.path.join(run, relative)) - before) / record_size


def check_added(run, tree, m):
    added = grown(run, tree, m["dir_file"], ENTRY_SIZE)
    extended = grown(run, tree, m["extended_file"], EXTENDED_SIZE)
    if (added, extended) != (m["expect_added"], m["expect_extended"]):
        raise SystemExit("%s: loftwick added %s records and %s extended records, the tree "
                         "says %d and %d" % (tree, added, extended, m["expect_added"],
                                             m["expect_extended"]))


def same_output(a, b, m):
    for key in ("dir_file", "extended_file", "log_file"):
        if not filecmp.cmp(os.path.join(a, m[key]), os.path.join(b, m[key]), shallow=False):
            return False
    return True


def growth(prev, cur, key):
    """Cost ratio per doubling of the work (listing lines + .dir records)."""
    if prev is None:
        return None
    work_ratio = (cur["lines"] + cur["records"]) / (prev["lines"] + prev["records"])
    return (cur["loftwick"][key] / prev["loftwick"][key]) ** (1 / log2(work_ratio))


def ms(seconds):
    return "%.0f ms" % (seconds * 1000) if seconds < 10 else "%.1f s" % seconds


def mib(kib):
    return "%.1f MiB" % (kib / KIB)


def row_figures(runner, tree, literal_max, size):
    m = manifest_of(tree)
    row = {"lines": m["lines"], "records": m["records"], "entries": m["entries"],
           "added": m["expect_added"]}
    row["floor"] = runner.measure("floor", tree)
    row["floor_sizes"] = runner.measure("floor+sizes", tree)
    program_files = os.path.join(runner.work, "program-files")
    row["loftwick"] = runner.measure("loftwick", tree, keep=program_files)
    row["literal"] = None
    if m["lines"] <= literal_max:
        literal_files = os.path.join(runner.work, "literal-files")
        row["literal"] = runner.measure("literal", tree, repeats=1, keep=literal_files)
        row["identical"] = same_output(program_files, literal_files, m)
    print("  %s: %s" % (tree_name(size), json.dumps(row)), file=sys.stderr, flush=True)
    return row


def main_table(rows):
    out = ["| Listing lines | .dir records | Entries | Added | loftwick wall | CPU | Peak memory "
           "| Floor wall | Floor CPU | Floor memory | Floor with size stats | Wall / floor | CPU / floor "
           "| Memory / floor | Literal port wall | Literal / loftwick | Identical output "
           "| Growth per doubling (wall, CPU) |",
           "|" + "---:|" * 18]
    prev = None
    for r in rows:
        p, f, lit = r["loftwick"], r["floor"], r["literal"]
        g_wall, g_cpu = growth(prev, r, "wall"), growth(prev, r, "cpu")
        out.append("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %.2f | %.2f | %.2f "
                   "| %s "
                   "| %s | %s | %s |" % (
                       "{:,}".format(r["lines"]), "{:,}".format(r["records"]),
                       "{:,}".format(r["entries"]), "{:,}".format(r["added"]),
                       ms(p["wall"]), ms(p["cpu"]), mib(p["rss"]), ms(f["wall"]), ms(f["cpu"]),
                       mib(f["rss"]), ms(r["floor_sizes"]["wall"]), p["wall"] / f["wall"], p["cpu"] / max(f["cpu"], 1e-4),
                       p["rss"] / f["rss"], ms(lit["wall"]) if lit else "not run",
                       "%.0fx" % (lit["wall"] / p["wall"]) if lit else "-",
                       ("yes" if r["identical"] else "NO") if lit else "-",
                       "%.2f, %.2f" % (g_wall, g_cpu) if g_wall else "-"))
        prev = r
    return "\n".join(out)


def doubling_table(rows):
    out = ["| Listing lines = .dir records | loftwick wall | CPU | Peak memory | Wall / floor "
           "| Wall x per doubling | CPU x per doubling |", "|" + "---:|" * 7]
    prev = None
    for r in rows:
        p = r["loftwick"]
        g_wall, g_cpu = growth(prev, r, "wall"), growth(prev, r, "cpu")
        out.append("| %s | %s | %s | %s | %.2f | %s | %s |" % (
            "{:,}".format(r["lines"]), ms(p["wall"]), ms(p["cpu"]), mib(p["rss"]),
            p["wall"] / r["floor"]["wall"], "%.2f" % g_wall if g_wall else "-",
            "%.2f" % g_cpu if g_cpu else "-"))
        prev = r
    return "\n".join(out)


def diz_table(runner, tree):
    """The listing of archives entered without and with --diz; the difference per archive is
    what reading its description costs."""
    m = manifest_of(tree)
    plain = runner.measure("loftwick", tree)
    diz = runner.measure("loftwick --diz", tree)
    out = ["| Run | Wall | CPU | Peak memory | Bytes read |", "|---|---:|---:|---:|---:|"]
    for name, r in (("`loftwick LIST 2 2`", plain), ("`loftwick --diz LIST 2 2`", diz)):
        out.append("| %s | %s | %s | %s | %s |" % (name, ms(r["wall"]), ms(r["cpu"]),
                                                   mib(r["rss"]), "{:,}".format(r["read"])))
    n = m["archives"]
    out.append("")
    out.append("%s archives, %.1f MiB in all (%.1f KiB on average; %d of them hold a "
               "FILE_ID.DIZ). --diz costs per archive: %.0f us wall, %.0f us CPU, %.1f KiB "
               "read." % ("{:,}".format(n), m["archive_bytes"] / KIB / KIB,
                          m["archive_bytes"] / KIB / n, m["expect_extended_with_diz"],
                          (diz["wall"] - plain["wall"]) / n * 1e6,
                          (diz["cpu"] - plain["cpu"]) / n * 1e6,
                          (diz["read"] - plain["read"]) / n / KIB))
    figures = {"kib": (diz["read"] - plain["read"]) / n / KIB,
               "cpu_us": (diz["cpu"] - plain["cpu"]) / n * 1e6}
    return "\n".join(out), figures


def on_ramfs(runner, trees, ramfs):
    """The 12,500- and 100,000-line cases with the BBS files on a ramfs mount, whose change
    times keep the kernel's tick: loftwick against the floor with size stats there."""
    rows = {}
    runner.runs = ramfs
    try:
        for size in RAMFS_SIZES:
            m = manifest_of(trees[size])
            rows[size] = {"lines": m["lines"], "records": m["records"],
                          "floor_sizes": runner.measure("floor+sizes", trees[size]),
                          "loftwick": runner.measure("loftwick", trees[size])}
            print("  ramfs %s: %s" % (tree_name(size), json.dumps(rows[size])), file=sys.stderr,
                  flush=True)
    finally:
        runner.runs = runner.work
    return rows


def ramfs_table(rows):
    out = ["| Listing lines = .dir records | loftwick wall | CPU | Peak memory "
           "| Floor with size stats | Wall / floor with sizes |", "|" + "---:|" * 6]
    for size in RAMFS_SIZES:
        r = rows[size]
        p = r["loftwick"]
        out.append("| %s | %s | %s | %s | %s | %.2f |" % (
            "{:,}".format(r["lines"]), ms(p["wall"]), ms(p["cpu"]), mib(p["rss"]),
            ms(r["floor_sizes"]["wall"]), p["wall"] / r["floor_sizes"]["wall"]))
    return "\n".join(out)


def calls_per_entry(runner, tree):
    """All system calls of one run under `strace -f -c`, per entry read."""
    m = manifest_of(tree)
    run = fresh_copy(tree, runner.work)
    counts = os.path.join(run, "strace.txt")
    with open(os.path.join(run, "stdout.txt"), "wb") as out:
        subprocess.run(["strace", "-f", "-c", "-o", counts, runner.loftwick] + m["args"],
                       cwd=run, env=runner.env(tree, run), stdout=out,
                       stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, check=True)
    with open(counts) as f:
        total = [line for line in f if line.rstrip().endswith(" total")]
    calls = int(total[-1].split()[3]) if total else 0
    return calls, calls / m["entries"]


def targets_table(doubling, ramfs_rows, diz, calls):
    """The issue's targets beside what this run measured."""
    def ratio(row):
        return row["loftwick"]["wall"] / row["floor_sizes"]["wall"]

    def cpu_ratio(row):
        return row["loftwick"]["cpu"] / max(row["floor_sizes"]["cpu"], 1e-4)

    def grow(rows):
        a, b = rows[RAMFS_SIZES[0]], rows[RAMFS_SIZES[1]]
        return (b["loftwick"]["wall"] / a["loftwick"]["wall"]) ** (1 / 3)

    out = ["| Target | Limit | ext4 (the work directory) | ramfs |", "|---|---:|---:|---:|"]
    sides = [doubling] + ([ramfs_rows] if ramfs_rows else [])

    def row(name, limit, figure):
        cells = [figure(rows) for rows in sides] + ["not run"] * (2 - len(sides))
        out.append("| %s | %s | %s |" % (name, limit, " | ".join(cells)))

    for size in RAMFS_SIZES:
        row("Wall / floor with sizes, %s lines" % "{:,}".format(size[0]), "3.00",
            lambda rows, size=size: "%.2f" % ratio(rows[size]))
    # CPU time moves less with the machine's load than wall time does.
    for size in RAMFS_SIZES:
        row("CPU / floor with sizes' CPU, %s lines" % "{:,}".format(size[0]), "-",
            lambda rows, size=size: "%.2f" % cpu_ratio(rows[size]))
    row("Wall x per doubling, 12,500 to 100,000", "2.05", lambda rows: "%.2f" % grow(rows))
    for size in RAMFS_SIZES:
        row("Peak memory, %s lines" % "{:,}".format(size[0]),
            "24.0 MiB" if size[0] == 100000 else "-",
            lambda rows, size=size: mib(rows[size]["loftwick"]["rss"]))
    if calls:
        out.append("| System calls per entry, 100,000 lines (`strace -f`) | 3.5 | %.2f (%s calls) "
                   "| - |" % (calls[1], "{:,}".format(calls[0])))
    if diz:
        out.append("| `--diz`: read per archive | 6.0 KiB | %.1f KiB | - |" % diz["kib"])
        out.append("| `--diz`: CPU per archive | 150 us | %.0f us | - |" % diz["cpu_us"])
    return "\n".join(out)


def tmux(socket, *args, check=True):
    return subprocess.run(["tmux", "-L", socket, "-f", "/dev/null", *args], check=check,
                          capture_output=True, text=True)


def terminal_run(runner, tree, pause_ms, timeout=600):
    """The tree in interactive mode with a fixed listing, in a real 80x25 terminal, with
    LOFTWICK_PAUSE_MS=pause_ms: the area is typed at the picker; returns the bytes written
    to the terminal by the run."""
    m = manifest_of(tree)
    run = fresh_copy(tree, runner.work)
    env = dict(runner.env(tree, run), LOFTWICK_PAUSE_MS=str(pause_ms))
    socket = "loftwick-bench-%d" % os.getpid()
    capture = os.path.join(run, "terminal.bytes")
    exports = " ".join("%s='%s'" % (k, env[k]) for k in ("LOFTWICK_DRIVES", "LOFTWICK_PAUSE_MS"))
    command = "cd '%s' && env %s LANG=C.UTF-8 '%s' '%s' 0 %s" % (
        run, exports, runner.loftwick, m["args"][0], m["args"][2])
    tmux(socket, "new-session", "-d", "-x", "80", "-y", "25", "sh", "-c", command + "; sleep 60")
    try:
        tmux(socket, "pipe-pane", "-o", "cat > '%s'" % capture)
        deadline = time.time() + timeout
        while "Area #" not in tmux(socket, "capture-pane", "-p").stdout:
            if time.time() > deadline:
                raise SystemExit("the area list did not appear")
            time.sleep(0.1)
        time.sleep(0.5)
        start = os.path.getsize(capture)
        tmux(socket, "send-keys", m["args"][1], "Enter")
        while "CD Uploading is Complete" not in tmux(socket, "capture-pane", "-p").stdout:
            if time.time() > deadline:
                raise SystemExit("the interactive run did not complete")
            time.sleep(0.2)
        time.sleep(0.5)
        used = os.path.getsize(capture) - start
        tmux(socket, "send-keys", "C-c")
    finally:
        tmux(socket, "kill-server", check=False)
    return used


def entries_read(runner, tree):
    """The entries a run takes (non-empty entry lines), from the summary of a plain run."""
    run = os.path.join(runner.work, "program-files")
    with open(os.path.join(run, "stdout.txt"), "rb") as f:
        for line in f.read().decode("utf-8", "replace").splitlines():
            if line.startswith("loftwick:") and "entries read" in line:
                return int(line.split()[1])
    raise SystemExit("no summary line in the transcript of " + tree)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--repeats", type=int, default=5)
    parser.add_argument("--literal-max-lines", type=int, default=32767)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--skip-doubling", action="store_true")
    parser.add_argument("--skip-terminal", action="store_true")
    parser.add_argument("--skip-diz", action="store_true")
    parser.add_argument("--ramfs", help="a ramfs mount point for the ramfs case (none: skipped)")
    parser.add_argument("--skip-strace", action="store_true")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    runner = Runner(os.path.abspath(args.build), os.path.abspath(args.work), args.repeats)

    print("generating trees ...", file=sys.stderr, flush=True)
    sizes = MAIN_SIZES + DOUBLING_SIZES
    trees = {size: generate(runner.work, size, args.seed) for size in dict.fromkeys(sizes)}

    print("## Whole runs (median of %d; literal port once)\n" % args.repeats)
    main_rows = [row_figures(runner, trees[s], args.literal_max_lines, s) for s in MAIN_SIZES]
    print(main_table(main_rows) + "\n", flush=True)
    if args.literal_max_lines < 100000:
        print("The literal port was not run above %s lines.\n"
              % "{:,}".format(args.literal_max_lines))

    sizes = DOUBLING_SIZES if not args.skip_doubling else RAMFS_SIZES
    print("## Doubling the listing and the .dir together (all found, half new)\n")
    rows = [row_figures(runner, trees[s], 0, s) for s in sizes]
    print(doubling_table(rows) + "\n", flush=True)
    doubling = dict(zip(sizes, rows))

    ramfs_rows = None
    if args.ramfs:
        print("## The same on ramfs (change times of the kernel's tick)\n")
        ramfs_rows = on_ramfs(runner, trees, os.path.abspath(args.ramfs))
        print(ramfs_table(ramfs_rows) + "\n", flush=True)

    calls = None
    if not args.skip_strace and shutil.which("strace"):
        calls = calls_per_entry(runner, trees[RAMFS_SIZES[1]])
        print("System calls of the 100,000-line case under `strace -f -c`: %s, %.2f per entry "
              "read.\n" % ("{:,}".format(calls[0]), calls[1]))

    if not args.skip_terminal:
        tree = trees[MAIN_SIZES[1]]
        row_figures(runner, tree, 0, MAIN_SIZES[1])  # its transcript gives the entry count
        entries = entries_read(runner, tree)
        print("## Interactive run in an 80x25 terminal (tmux), 10,000 lines\n")
        # With no pause the screen goes out at most every 30 ms; with any pause each
        # entry's decision is drawn before it.
        for pause_ms, what in ((0, "no pause"), (1, "a pause of 1 ms: every decision drawn")):
            used = terminal_run(runner, tree, pause_ms)
            print("- %s: %s bytes to the terminal for %s entries, %.1f bytes per entry"
                  % (what, "{:,}".format(used), "{:,}".format(entries), used / entries))
        print()

    if not args.skip_diz:
        tree = generate_archives(runner.work, DIZ_ARCHIVES, args.seed)
        print("## Descriptions from archives (--diz), %s archives (median of %d)\n"
              % ("{:,}".format(DIZ_ARCHIVES), args.repeats))
        table, diz = diz_table(runner, tree)
        print(table + "\n", flush=True)
    else:
        diz = None

    print("## Against the targets\n")
    print(targets_table(doubling, ramfs_rows, diz, calls) + "\n", flush=True)


if __name__ == "__main__":
    main()
