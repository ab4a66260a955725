"""A real terminal for end-to-end tests: a command run in a detached tmux session.

    with TmuxScreen(["loftwick"], env={"LANG": "C.UTF-8"}, cwd=tree_dir) as screen:
        screen.wait_for("Path & Filename : ")
        screen.send_text("q")
        screen.send_enter()
        code = screen.wait_exit()
        grid = screen.capture()
        grid.row_text(13)          # "Path & Filename : q"
        grid.colour(1, 13)         # 9, the DOS colour of the cell at column 1, row 13

Every session has a private tmux server (its own socket), so tests can run side by side.
The pane stays after the command has ended, so its last screen can be read and its exit
status taken. Positions count from 1, as on the host's screen. Python's standard library
only.
"""
import os
import re
import shlex
import shutil
import subprocess
import tempfile
import time
import uuid

# ANSI colour n (red-green-blue order) to the DOS colour number (blue-green-red order).
_DOS_OF_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]

_SGR = re.compile(r"\x1b\[([0-9;:]*)m")
_OTHER_ESCAPE = re.compile(r"\x1b(\[[0-9;:?]*[A-Za-z@]|[()][0-9A-Za-z]|[=>78MDEc])")

# No status line (the pane is the whole window); the pane stays when its command ends,
# without tmux's "Pane is dead" line written over the last screen.
_CONFIG = """\
set-option -g status off
set-option -g remain-on-exit on
set-option -g remain-on-exit-format ""
"""


# Runs the command and writes its exit status to the file named first. tmux itself loses
# the status of a command that ends very quickly; this shell keeps it. The shell only notes
# SIGINT, so a Ctrl-C reaches the command and the shell still writes what it returned.
_WRAPPER = 'trap : INT; status_file=$1; shift; "$@"; echo $? > "$status_file"'


class Cell:
    """One character of the screen with its DOS colours; None where the program set none."""

    __slots__ = ("char", "fg", "bg")

    def __init__(self, char=" ", fg=None, bg=None):
        self.char = char
        self.fg = fg
        self.bg = bg

    def __repr__(self):
        return f"Cell({self.char!r}, fg={self.fg}, bg={self.bg})"


class Grid:
    """The captured screen: rows of cells, and the cursor."""

    def __init__(self, rows, cursor):
        self.rows = rows
        self.cursor = cursor  # (column, row), from 1

    @property
    def width(self):
        return len(self.rows[0]) if self.rows else 0

    @property
    def height(self):
        return len(self.rows)

    def cell(self, column, row):
        return self.rows[row - 1][column - 1]

    def colour(self, column, row):
        """The DOS foreground colour 0-15 of the cell, None for the terminal's default."""
        return self.cell(column, row).fg

    def row_text(self, row, first=1, last=None):
        """The row's characters from column `first` to `last`, trailing blanks removed."""
        cells = self.rows[row - 1][first - 1:last]
        return "".join(c.char for c in cells).rstrip()

    def text(self):
        return "\n".join(self.row_text(r) for r in range(1, self.height + 1))

    def find(self, text):
        """(column, row) where `text` first stands in a row, or None. Trailing blanks of
        `text` count: "Path & Filename : " is found only with the blank after the colon."""
        for row in range(1, self.height + 1):
            column = "".join(c.char for c in self.rows[row - 1]).find(text)
            if column >= 0:
                return column + 1, row
        return None


def _apply_sgr(params, state):
    codes = [int(p) if p.isdigit() else 0 for p in re.split("[;:]", params)] if params else [0]
    i = 0
    while i < len(codes):
        code = codes[i]
        if code == 0:
            state.update(fg=None, bg=None, bold=False)
        elif code == 1:
            state["bold"] = True
        elif code == 22:
            state["bold"] = False
        elif 30 <= code <= 37:
            state["fg"] = _DOS_OF_ANSI[code - 30]
        elif code == 39:
            state["fg"] = None
        elif 40 <= code <= 47:
            state["bg"] = _DOS_OF_ANSI[code - 40]
        elif code == 49:
            state["bg"] = None
        elif 90 <= code <= 97:
            state["fg"] = _DOS_OF_ANSI[code - 90] + 8
        elif 100 <= code <= 107:
            state["bg"] = _DOS_OF_ANSI[code - 100] + 8
        elif code in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            n = codes[i + 2]
            dos = _DOS_OF_ANSI[n % 8] + (8 if n >= 8 else 0) if n < 16 else None
            state["fg" if code == 38 else "bg"] = dos
            i += 2
        elif code in (38, 48) and i + 4 < len(codes) and codes[i + 1] == 2:
            state["fg" if code == 38 else "bg"] = None
            i += 4
        i += 1


def parse_capture(text, width, height, cursor=(1, 1)):
    """Turns the output of `tmux capture-pane -p -e` into a Grid of width x height."""
    state = {"fg": None, "bg": None, "bold": False}
    lines = text.split("\n")
    rows = []
    for line in lines[:height]:
        row = []
        pos = 0
        while pos < len(line):
            if line[pos] == "\x1b":
                sgr = _SGR.match(line, pos)
                if sgr:
                    _apply_sgr(sgr.group(1), state)
                    pos = sgr.end()
                    continue
                other = _OTHER_ESCAPE.match(line, pos)
                pos = other.end() if other else pos + 1
                continue
            fg = state["fg"]
            if state["bold"] and fg is not None and fg < 8:
                fg += 8
            row.append(Cell(line[pos], fg, state["bg"]))
            pos += 1
        row = row[:width] + [Cell() for _ in range(width - len(row))]
        rows.append(row)
    rows += [[Cell() for _ in range(width)] for _ in range(height - len(rows))]
    return Grid(rows, cursor)


class TmuxScreen:
    """A command in a detached tmux session of width x height cells."""

    def __init__(self, command, width=80, height=25, env=None, cwd=None):
        self.command = list(command)
        self.width = width
        self.height = height
        self.env = dict(env or {})
        self.cwd = cwd or os.getcwd()
        self.socket = f"loftwick-e2e-{os.getpid()}-{uuid.uuid4().hex[:12]}"
        self._dir = None
        self._config = None
        self._status_file = None
        self._started = False

    # Session life.

    def start(self):
        self._dir = tempfile.mkdtemp(prefix="tmux-e2e-")
        self._config = os.path.join(self._dir, "tmux.conf")
        self._status_file = os.path.join(self._dir, "status")
        with open(self._config, "w") as config:
            config.write(_CONFIG)
        words = (["sh", "-c", _WRAPPER, "sh", self._status_file, "env"]
                 + [f"{k}={v}" for k, v in self.env.items()] + self.command)
        self._tmux("new-session", "-d", "-s", "e2e", "-x", str(self.width), "-y",
                   str(self.height), "-c", self.cwd, shlex.join(words), config=True)
        self._started = True
        return self

    def kill(self):
        if self._started:
            self._tmux("kill-server", check=False)
            self._started = False
        if self._dir:
            shutil.rmtree(self._dir, ignore_errors=True)
            self._dir = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.kill()

    # Keys.

    def send_text(self, text):
        """Types the text as it is, character by character."""
        if text:
            self._tmux("send-keys", "-t", "e2e", "-l", "--", text)

    def send_enter(self):
        self._tmux("send-keys", "-t", "e2e", "Enter")

    def send_ctrl_c(self):
        self._tmux("send-keys", "-t", "e2e", "C-c")

    def send_key(self, name):
        """A key by its tmux name: "Up", "BSpace", "Escape", "C-x", "F1"..."""
        self._tmux("send-keys", "-t", "e2e", name)

    # The screen.

    def capture(self):
        out = self._tmux("capture-pane", "-p", "-e", "-t", "e2e").stdout
        x, y = self._display("#{cursor_x},#{cursor_y}").split(",")
        return parse_capture(out, self.width, self.height, (int(x) + 1, int(y) + 1))

    def wait_for(self, text, timeout=10.0):
        """Waits until `text` stands in a row of the screen; returns the Grid."""
        return self.wait_until(lambda grid: grid.find(text) is not None, f"{text!r} to appear",
                               timeout)

    def wait_until(self, condition, what, timeout=10.0):
        """Waits until `condition(grid)` holds for the screen; returns the Grid."""
        deadline = time.monotonic() + timeout
        while True:
            grid = self.capture()
            if condition(grid):
                return grid
            if time.monotonic() > deadline:
                raise AssertionError(f"waited {timeout}s for {what}; screen:\n" + grid.text())
            time.sleep(0.05)

    def exit_code(self):
        """The command's exit status once it has ended (128 + n for signal n), else None."""
        dead, status, signal = self._display(
            "#{pane_dead},#{pane_dead_status},#{pane_dead_signal}").split(",")
        if dead != "1":
            return None
        try:
            with open(self._status_file) as written:
                return int(written.read())
        except (OSError, ValueError):
            pass  # the shell around the command was ended itself
        if signal:
            return 128 + int(signal)
        if status:
            return int(status)
        raise AssertionError("the command ended without a known exit status")

    def wait_exit(self, timeout=10.0):
        deadline = time.monotonic() + timeout
        while True:
            code = self.exit_code()
            if code is not None:
                return code
            if time.monotonic() > deadline:
                raise AssertionError(f"command still running after {timeout}s; screen:\n"
                                     + self.capture().text())
            time.sleep(0.05)

    # tmux itself.

    def _display(self, fmt):
        return self._tmux("display-message", "-p", "-t", "e2e", fmt).stdout.strip()

    def _tmux(self, *args, config=False, check=True):
        command = ["tmux", "-L", self.socket]
        if config:
            command += ["-f", self._config]
        env = {k: v for k, v in os.environ.items() if k not in ("TMUX", "TMUX_PANE")}
        return subprocess.run(command + list(args), capture_output=True, encoding="utf-8",
                              errors="replace", check=check, env=env)
