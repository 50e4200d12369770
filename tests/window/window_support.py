"""The real console in a window of its own, driven from outside as a user
or a screen reader would.

A `WindowTest` starts, for each test: a fresh data folder with the demo
account, `agent-backend serve --demo` on a free loopback port, Xvfb on a free
display, a private D-Bus session with the accessibility bus, and the
`agent-console` built in this tree, pointed at that back end. The test finds
controls in the accessibility tree by role and name, presses, toggles and
focuses them through their accessibility actions, types and double-clicks
with synthetic input at their position, and reads results back from the
tree (`self.console`) and from the back end (`self.backend`).

Every wait has a deadline and ends as soon as its condition holds. Every
process a test starts, and any it leaves behind, is stopped when the test
ends, passed or failed.
"""

import contextlib
import ctypes
import json
import os
import re
import shutil
import signal
import sqlite3
import subprocess
import tempfile
import time
import unittest
import warnings

# pyatspi's own deprecated calls into the GObject bindings.
warnings.filterwarnings("ignore", category=DeprecationWarning)
warnings.filterwarnings("ignore", category=ImportWarning)

BINARY_DIR = os.environ.get("AGENT_TEST_BINARY_DIR") or os.path.join(
    os.path.dirname(__file__), "..", "..", "build")
BACKEND = os.path.join(BINARY_DIR, "bin", "agent-backend")
CONSOLE = os.path.join(BINARY_DIR, "bin", "agent-console")
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
TEST_DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")

USER = "demo"
PASSWORD = "agent-demo"
# How long a control may take to appear, a page to load, an answer to show.
TIMEOUT = float(os.environ.get("AGENT_WINDOW_TIMEOUT", "15"))
SCREEN = "1280x800x24"

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1
_PR_SET_CHILD_SUBREAPER = 36


def _die_with_the_test():
    # Runs in each child before it starts: a test killed outright (a ctest
    # time-out) takes its children with it.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


class Processes:
    """The processes a test started; stop() ends them and whatever they
    spawned (the bus launcher's bus and registry), which the test adopts as
    their subreaper."""

    def __init__(self):
        _libc.prctl(_PR_SET_CHILD_SUBREAPER, 1)
        self._started = []

    def start(self, argv, env, log_path, pass_fds=()):
        log = open(log_path, "wb")
        process = subprocess.Popen(
            argv, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
            pass_fds=pass_fds, preexec_fn=_die_with_the_test)
        log.close()
        self._started.append(process)
        return process

    def stop(self, with_orphans=False):
        for process in reversed(self._started):
            _end(process.pid, lambda: process.poll() is not None)
        self._started.clear()
        if not with_orphans:
            return
        # Whatever is left was spawned by them and is now ours.
        for _ in range(10):
            orphans = _children_of(os.getpid())
            if not orphans:
                break
            for pid in orphans:
                _end(pid, lambda pid=pid: _reaped(pid))
        _reap_all()


def _end(pid, has_ended):
    with contextlib.suppress(ProcessLookupError):
        os.kill(pid, signal.SIGCONT)  # a stopped process cannot stop itself
        os.kill(pid, signal.SIGTERM)
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        if has_ended():
            return
        time.sleep(0.02)
    with contextlib.suppress(ProcessLookupError):
        os.kill(pid, signal.SIGKILL)
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline and not has_ended():
        time.sleep(0.02)


def _reaped(pid):
    try:
        done, _ = os.waitpid(pid, os.WNOHANG)
        return done == pid
    except ChildProcessError:
        return True


def _reap_all():
    with contextlib.suppress(ChildProcessError):
        while os.waitpid(-1, os.WNOHANG)[0] > 0:
            pass


def _children_of(parent):
    children = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == parent and fields[0] != "Z":
            children.append(int(entry))
        elif int(fields[1]) == parent:
            _reaped(int(entry))
    return children


def _read_line(fd, deadline, what):
    """The first line a child writes to the pipe `fd` (a display number, a
    bus address)."""
    data = b""
    os.set_blocking(fd, False)
    while b"\n" not in data:
        if time.monotonic() > deadline:
            raise AssertionError(f"{what} did not start in time")
        try:
            chunk = os.read(fd, 256)
        except BlockingIOError:
            time.sleep(0.02)
            continue
        if not chunk:
            raise AssertionError(f"{what} ended while starting")
        data += chunk
    os.close(fd)
    return data.split(b"\n", 1)[0].decode().strip()


def wait_until(condition, what, timeout=TIMEOUT):
    """Polls `condition` until it returns something true and returns that;
    fails with `what` when the deadline passes first."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            result = condition()
        except _tree_errors():
            result = None  # the tree changed under the look-up; look again
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(0.05)


def _tree_errors():
    from gi.repository import GLib
    return (GLib.GError, LookupError)


class Backend:
    """The real back end on a free loopback port, with demo data and the demo
    account, in a data folder of the test's."""

    def __init__(self, processes, folder):
        self.data = os.path.join(folder, "backend")
        os.makedirs(self.data, mode=0o700)
        self._env = dict(os.environ, AGENT_BACKEND_SCRYPT_LOG2_N="10")
        self.cli("account add", USER, "--activated",
                 env=dict(self._env, AGENT_BACKEND_PASSWORD=PASSWORD))
        log = os.path.join(folder, "backend.log")
        self._process = processes.start(
            [BACKEND, "serve", "--data", self.data, "--listen", "127.0.0.1:0", "--demo"],
            self._env, log)
        self.port = int(wait_until(lambda: self._listening_port(log), "the back end to listen"))
        self.ca_file = os.path.join(self.data, "ca.pem")

    def _listening_port(self, log):
        if self._process.poll() is not None:
            with open(log) as text:
                raise AssertionError("the back end stopped while starting:\n" + text.read())
        with open(log) as text:
            found = re.search(r"listening on https://127\.0\.0\.1:(\d+)", text.read())
        return found and found.group(1)

    def cli(self, command, *arguments, env=None):
        """Runs `agent-backend <command> --data <this back end's folder> ...`
        and returns its standard output."""
        argv = [BACKEND] + command.split() + ["--data", self.data] + list(arguments)
        done = subprocess.run(argv, env=env or self._env, capture_output=True, text=True,
                              timeout=30)
        if done.returncode != 0:
            raise AssertionError(f"{' '.join(argv)} failed: {done.stderr}")
        return done.stdout

    # The demo patient of a made order. The back end picks one by the clock
    # unless told, and the patient decides the order's path (documents by
    # post or not, a return by post or not) and its row, which may then be
    # the twin of a demo order's. Patient 100 has an account name of its own
    # ("用户1100"), hands in documents in person and wants them back by post.
    PATIENT = "100"

    def create_order(self, *arguments):
        """Makes a demo order (`order create ...`, for PATIENT unless
        `--patient` says) and returns its id."""
        if "--patient" not in arguments:
            arguments += ("--patient", self.PATIENT)
        return self.cli("order create", *arguments).split("\t", 1)[0].strip()

    def order(self, order_id):
        """The order's record, the first part of what `order show` prints
        (its log follows)."""
        return json.JSONDecoder().raw_decode(self.cli("order show", order_id))[0]

    def rows(self, sql, *parameters):
        """Rows of the back end's database (read-only), as dictionaries."""
        with contextlib.closing(sqlite3.connect(
                f"file:{self.data}/backend.db?mode=ro", uri=True, timeout=5)) as db:
            db.row_factory = sqlite3.Row
            return [dict(row) for row in db.execute(sql, parameters)]

    def requests(self, method, path):
        """The logged requests with this method whose address contains `path`."""
        return self.rows("SELECT * FROM request_log WHERE request_method = ? AND "
                         "instr(request_url, ?) > 0 ORDER BY id", method, path)

    def last_request_id(self):
        rows = self.rows("SELECT max(id) AS id FROM request_log")
        return rows[0]["id"] or 0

    def wait_for_request_after(self, request_id, method, path):
        """Awaits a logged request newer than `request_id` (the log is
        written in groups, a moment after the answer)."""
        wait_until(lambda: [r for r in self.requests(method, path) if r["id"] > request_id],
                   f"{method} {path} in the request log")

    def pause(self):
        """Stops the back end mid-work (SIGSTOP): connections stay open and
        nothing is answered."""
        os.kill(self._process.pid, signal.SIGSTOP)

    def resume(self):
        os.kill(self._process.pid, signal.SIGCONT)


class Control:
    """One node of the console's accessibility tree."""

    def __init__(self, console, node):
        self.console = console
        self.node = node

    def __repr__(self):
        return f"<{self.role} {self.name!r}>"

    @property
    def name(self):
        return self.node.name

    @property
    def role(self):
        return self.node.getRoleName()

    def _has_state(self, state):
        return self.node.getState().contains(state)

    @property
    def showing(self):
        import pyatspi
        return self._has_state(pyatspi.STATE_SHOWING)

    @property
    def checked(self):
        import pyatspi
        return self._has_state(pyatspi.STATE_CHECKED)

    @property
    def selected(self):
        import pyatspi
        return self._has_state(pyatspi.STATE_SELECTED)

    @property
    def focused(self):
        import pyatspi
        return self._has_state(pyatspi.STATE_FOCUSED)

    @property
    def enabled(self):
        import pyatspi
        return self._has_state(pyatspi.STATE_ENABLED)

    @property
    def text(self):
        """What a text field holds, or else the node's name."""
        try:
            return self.node.queryText().getText(0, -1)
        except NotImplementedError:
            return self.name

    def actions(self):
        try:
            action = self.node.queryAction()
        except NotImplementedError:
            return []
        return [action.getName(i) for i in range(action.nActions)]

    def do(self, action_name):
        """Runs the accessibility action of that name, as a screen reader or
        switch access would."""
        names = self.actions()
        if action_name not in names:
            raise AssertionError(f"{self!r} has no {action_name} action (it has {names})")
        self.node.queryAction().doAction(names.index(action_name))

    def press(self):
        self.do("Press")

    def toggle(self):
        self.do("Toggle")

    def focus(self):
        self.do("SetFocus")

    def _box(self):
        import pyatspi
        box = self.node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def centre(self):
        """Where the control is on screen, once it stopped moving: dialogs
        and sheets slide in."""
        last = [None]

        def settled():
            box, last[0] = last[0], self._box()
            return box == last[0] and box
        x, y, width, height = wait_until(settled, f"{self!r} to stop moving")
        return x + width // 2, y + height // 2

    def click(self, count=1):
        """A real mouse click (or `count` in quick succession) at the control's
        centre."""
        x, y = self.centre()
        self.console.xdotool("mousemove", "--sync", str(x), str(y),
                             "click", "--repeat", str(count), "--delay", "80", "1")

    def double_click(self):
        self.click(count=2)

    def type(self, text):
        """Puts the keyboard in the field with a click and types `text` over
        whatever it held, key by key: for what a scenario types, in ASCII.
        (xdotool types other characters by remapping a spare key for each,
        and a busy console may read the key after the mapping moved on.)"""
        if not text.isascii():
            raise ValueError(f"type() presses keys for ASCII only; enter() puts in {text!r}")
        self._take_keyboard()
        self.console.xdotool("type", "--delay", "15", text)
        wait_until(lambda: self.text == text, f"{self!r} to hold {text!r}")

    def enter(self, text):
        """Puts the keyboard in the field with a click and pastes `text` over
        whatever it held (from the clipboard, with Ctrl+V): any text, the
        same on a busy machine."""
        self.console.put_on_clipboard(text)
        self._take_keyboard()
        self.console.key("ctrl+v")
        wait_until(lambda: self.text == text, f"{self!r} to hold {text!r}")

    def _take_keyboard(self):
        self.click()
        wait_until(lambda: self.focused, f"{self!r} to take the keyboard")
        self.console.key("ctrl+a")

    def find(self, role, name=None, timeout=TIMEOUT):
        return self.console.find(role, name, inside=self, timeout=timeout)

    def find_all(self, role=None, name=None):
        return self.console.find_all(role, name, inside=self)


class _FieldName:
    """A field's label: its name, or for a password field (which the
    toolkit leaves unnamed, so that nothing of its text is read out) the
    name of the group around it."""

    def __init__(self, pattern):
        self.pattern = pattern

    def __repr__(self):
        return repr(self.pattern.pattern)

    def matches(self, node):
        if self.pattern.search(node.name or ""):
            return True
        return (node.getRoleName() == "password text" and not node.name
                and node.parent is not None and self.pattern.search(node.parent.name or ""))


def _matches(value, wanted):
    if wanted is None:
        return True
    if isinstance(wanted, re.Pattern):
        return wanted.search(value or "") is not None
    return value == wanted


# Roles a page may have: the toolkit shows a page as a page tab or a pane.
PAGE_ROLES = ("page tab", "panel", "filler", "scroll pane")
FIELD_ROLES = ("text", "password text", "entry")
SWITCH_ROLES = ("check box", "toggle button", "switch")
TAB_ROLES = ("page tab", "list item")
RAIL_ENTRY_ROLES = ("push button", "page tab", "radio button", "list item")
# Roles a user operates; each must say what it is.
OPERABLE_ROLES = ("push button", "toggle button", "check box", "radio button", "switch",
                  "text", "password text", "entry", "combo box", "page tab", "menu item",
                  "spin button", "slider", "link")


class Console:
    """The console's window, seen through the accessibility tree. Only
    controls on screen count: the home page keeps its hidden pages, and
    their controls are not showing."""

    def __init__(self, processes, folder, desktop, backend, extra_environment):
        home = os.path.join(folder, "home")
        for sub in ("config", "data", "cache", "Pictures"):
            os.makedirs(os.path.join(home, sub), mode=0o700)
        self.pictures = os.path.join(home, "Pictures")
        self.environment = desktop.environment
        env = dict(desktop.environment, HOME=home, XDG_CONFIG_HOME=f"{home}/config",
                   XDG_DATA_HOME=f"{home}/data", XDG_CACHE_HOME=f"{home}/cache",
                   QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   AGENT_CONSOLE_HOST="localhost", AGENT_CONSOLE_PORT=str(backend.port),
                   AGENT_CONSOLE_CA_FILE=backend.ca_file, **extra_environment)
        self.log = os.path.join(folder, "console.log")
        self._process = processes.start([CONSOLE], env, self.log)
        self.app = wait_until(self._application, "the console to show its window")

    @classmethod
    def attach(cls):
        """The console already running on the buses this process's
        environment names (show_tree.py --attach)."""
        console = cls.__new__(cls)
        console.environment = dict(os.environ)
        console._process = None
        console.app = wait_until(console._application, "a console on this bus")
        return console

    def _application(self):
        import pyatspi
        if self._process and self._process.poll() is not None:
            with open(self.log) as text:
                raise AssertionError("the console ended:\n" + text.read())
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None or app.name != "agent-console" or app.childCount == 0:
                continue
            if self._process is None or app.get_process_id() == self._process.pid:
                return app
        return None

    # Looking up

    RAIL_ENTRY_ROLES = RAIL_ENTRY_ROLES

    def _walk(self, node, hidden_too=False):
        import pyatspi
        for child in node:
            if child is None:
                continue
            if not hidden_too and not child.getState().contains(pyatspi.STATE_SHOWING):
                continue
            yield child
            yield from self._walk(child, hidden_too)

    def find_all(self, role=None, name=None, inside=None, hidden_too=False):
        """Every control on screen with that role (a role name, as
        `show_tree.py` prints them, or a tuple of them) and name (a text, or
        a compiled pattern searched in the name). With hidden_too, also those
        in the tree but not on screen."""
        roles = (role,) if isinstance(role, str) else role
        root = inside.node if inside else self.app
        found, seen = [], set()
        for node in self._walk(root, hidden_too):
            if (roles is None or node.getRoleName() in roles) and (
                    name.matches(node) if isinstance(name, _FieldName)
                    else _matches(node.name, name)):
                # A walk reads children by index: a control made meanwhile
                # (a page loading) moves the later ones on, and one of them
                # is read twice.
                if node.path not in seen:
                    seen.add(node.path)
                    found.append(Control(self, node))
        return found

    def find(self, role, name=None, inside=None, timeout=TIMEOUT):
        """The one control on screen with that role and name, awaited."""
        def only_one():
            found = self.find_all(role, name, inside)
            if len(found) > 1:
                raise AssertionError(f"more than one {role} named {name!r}: {found}")
            return found[0] if found else None
        return wait_until(only_one, f"a {role} named {name!r}", timeout)

    def wait_gone(self, role, name=None, inside=None, timeout=TIMEOUT):
        wait_until(lambda: not self.find_all(role, name, inside),
                   f"the {role} named {name!r} to go", timeout)

    def button(self, name, inside=None):
        return self.find("push button", name, inside)

    def field(self, label, inside=None):
        """A text field, named by its label (a required field's label ends in
        "*", which its name leaves to the required state)."""
        name = label if isinstance(label, re.Pattern) else re.compile(
            "^" + re.escape(label.rstrip("*")) + r"\*?$")
        return self.find(FIELD_ROLES, _FieldName(name), inside)

    def fill(self, values, inside=None):
        """Enters each value into the field of that label, in order."""
        for label, text in values.items():
            self.field(label, inside).enter(text)

    def switch(self, title, inside=None):
        """An on/off switch, named by its row's title."""
        return self.find(SWITCH_ROLES, title, inside)

    def tab(self, name, inside=None):
        """A tab of a tab bar (the toolkit shows one as a page tab or as an
        item of a page tab list)."""
        return self.find(TAB_ROLES, name, inside)

    def page(self, title):
        """The page on screen with this title."""
        return self.find(PAGE_ROLES, title)

    def dialog(self, title):
        """The dialog or sheet on screen with this title."""
        return self.find(("dialog", "alert"), title)

    def row(self, title, inside=None):
        """A list row, named by its title."""
        return self.find("list item", title, inside)

    def unnamed_controls(self, inside):
        """What a user operates inside `inside` and assistive technology
        cannot name, described by role and parent."""
        unnamed = []
        for control in self.find_all(OPERABLE_ROLES, inside=inside):
            if control.name:
                continue
            if control.role == "password text" and control.node.parent.name:
                continue  # named by the group around it
            unnamed.append(f"{control.role} in {control.node.parent.getRoleName()} "
                           f"{control.node.parent.name!r}")
        # Tabs and rows with an action are operated too.
        for control in self.find_all("list item", inside=inside):
            if not control.name and control.actions():
                unnamed.append(f"list item with {control.actions()}")
        return unnamed

    def shows_text(self, text, inside=None):
        """Whether any control on screen is named `text` (a label, a status
        message): for wait_until."""
        return bool(self.find_all(None, text, inside))

    def wait_for_text(self, text, inside=None, timeout=TIMEOUT):
        wait_until(lambda: self.shows_text(text, inside), f"{text!r} on screen", timeout)

    def focused_control(self):
        import pyatspi
        for node in self._walk(self.app):
            if node.getState().contains(pyatspi.STATE_FOCUSED) and node.childCount == 0:
                return Control(self, node)
        return None

    def tree(self, inside=None):
        """The controls on screen, one a line, indented by depth: role, name,
        states and actions (what show_tree.py prints)."""
        import pyatspi
        lines = []

        def visit(node, depth):
            for child in node:
                if child is None or not child.getState().contains(pyatspi.STATE_SHOWING):
                    continue
                control = Control(self, child)
                states = [pyatspi.stateToString(s) for s in child.getState().getStates()
                          if s in (pyatspi.STATE_FOCUSED, pyatspi.STATE_CHECKED,
                                   pyatspi.STATE_SELECTED)]
                if child.getState().contains(pyatspi.STATE_SENSITIVE) is False:
                    states.append("disabled")
                description = child.description
                lines.append("  " * depth + f"[{control.role}] {control.name!r}"
                             + (f" ({description})" if description and description != control.name
                                else "")
                             + (f" {' '.join(states)}" if states else "")
                             + (f" actions={','.join(control.actions())}"
                                if control.actions() else ""))
                visit(child, depth + 1)
        visit(inside.node if inside else self.app, 0)
        return "\n".join(lines)

    # Synthetic input

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.environment, check=True, timeout=30)

    def put_on_clipboard(self, text):
        """Makes `text` the clipboard's content on this display. xclip keeps
        serving it in the background until another program takes the
        clipboard (the next call); the desktop ends it with the rest."""
        subprocess.run(["xclip", "-selection", "clipboard", "-in"], input=text.encode(),
                       env=self.environment, check=True, timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: self._clipboard() == text, f"{text!r} on the clipboard")

    def _clipboard(self):
        done = subprocess.run(["xclip", "-selection", "clipboard", "-out"], env=self.environment,
                              capture_output=True, timeout=30)
        return done.returncode == 0 and done.stdout.decode()

    def key(self, *keys):
        """Key presses as xdotool names them: "Return", "Escape", "ctrl+n"."""
        self.xdotool("key", "--delay", "30", *keys)

    # A day's first and last steps

    def sign_in(self, user=USER, password=PASSWORD):
        self.field("用户名*").type(user)
        self.field("密码*").type(password)
        self.button("继续").press()
        self.rail_entry("注销登录")

    def rail_entry(self, label):
        """An entry of the navigation rail (a page may share its name: 主页)."""
        rail = self.find("page tab list", "导航栏")
        return self.find(RAIL_ENTRY_ROLES, label, inside=rail)

    def pick_picture(self, dialog_title, file_name):
        """Picks a file in the toolkit's file dialog as a person does: a
        double click on its name (the dialog's own buttons take no
        accessibility action)."""
        dialog = self.dialog(dialog_title)
        self.find("label", file_name, inside=dialog).double_click()
        self.wait_gone(("dialog", "alert"), dialog_title)

    def open_order(self, backend, order_id, tab="代办订单"):
        """Opens the details of an order the back end holds, from its row in
        订单管理 (the tab is shown anew so that its list is loaded after the
        order was made); returns the details dialog."""
        record = backend.order(order_id)
        self.open("订单管理")
        other = "问诊订单" if tab == "代办订单" else "代办订单"
        self.tab(other).press()
        self.tab(tab).press()
        account = record["userName"] or record["userId"][:5] + "***"
        # Rows are made as they scroll into view: the search brings it there.
        self.field("搜索").enter(record["patientName"])
        self.row(re.compile("^" + re.escape(f"{record['patientName']} {account} "
                                            f"{record['step']} "))).press()
        return self.find("dialog")

    def turn_to_last_page(self, details):
        """Turns the order's pages with 下一页 up to its last one."""
        def on_last_page():
            shown = self.find_all("label", re.compile(r"^\d+ / \d+$"), inside=details)
            page, count = shown[0].name.split(" / ") if shown else ("", "-")
            if page == count:
                return True
            # Pressed again until the last page shows: no further page
            # turns there.
            self.find_all("push button", "下一页", inside=details)[0].press()
            return False
        wait_until(on_last_page, "the order's last page")

    def pick_date_and_time(self, entry, day, hour=None):
        """Chooses a date (yyyy-MM-dd) through the entry's pickers, and the
        hour (turning the hour wheel with its accessibility action) or else
        the time the time picker offers."""
        self.row(entry).press()
        days = self.dialog("选择日期")
        chosen = self.button(day, inside=days)
        chosen.press()
        wait_until(lambda: chosen.selected, f"the day {day} to be chosen")
        self.button("确定", inside=days).press()
        times = self.dialog("选择时间")
        if hour is not None:
            wheel = self.find("spin button", "小时", inside=times)
            # Each press turns it one hour on, from the hour it opened with.
            for _ in range((hour - int(wheel.node.description)) % 24):
                wheel.do("Increase")
            wait_until(lambda: wheel.node.description == f"{hour:02d}",
                       f"the hour wheel to show {hour:02d}")
        self.button("确定", inside=times).press()
        self.wait_gone(("dialog", "alert"), "选择时间")

    def open(self, rail_entry, title=None):
        """Chooses a rail entry and returns the page it shows, named by its
        title (the entry's label unless told)."""
        self.rail_entry(rail_entry).press()
        return self.page(title or rail_entry)


class Desktop:
    """A private display (Xvfb) and D-Bus session with the accessibility bus,
    shared by the tests of one process: the accessibility library this
    process reads the tree with stays with the first bus it meets."""

    _shared = None

    @classmethod
    def shared(cls):
        if cls._shared is None:
            cls._shared = Desktop()
            unittest.addModuleCleanup(cls._shared.stop)
        return cls._shared

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="window-desktop-", dir=os.environ.get("TMPDIR"))
        self._processes = Processes()
        run = os.path.join(self.folder, "run")
        os.makedirs(run, mode=0o700)
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("QT_", "AGENT_CONSOLE_", "XDG_", "DBUS_", "DISPLAY"))}
        env.update(HOME=self.folder, XDG_RUNTIME_DIR=run)

        read_display, write_display = os.pipe()
        self._processes.start(["Xvfb", "-displayfd", str(write_display), "-screen", "0", SCREEN,
                               "-nolisten", "tcp", "-noreset"], env,
                              os.path.join(self.folder, "xvfb.log"), pass_fds=(write_display,))
        os.close(write_display)
        deadline = time.monotonic() + TIMEOUT
        env["DISPLAY"] = ":" + _read_line(read_display, deadline, "Xvfb")

        read_bus, write_bus = os.pipe()
        self._processes.start(["dbus-daemon", "--session", "--nofork",
                               f"--print-address={write_bus}"], env,
                              os.path.join(self.folder, "dbus.log"), pass_fds=(write_bus,))
        os.close(write_bus)
        env["DBUS_SESSION_BUS_ADDRESS"] = _read_line(read_bus, deadline, "dbus-daemon")
        self._processes.start([BUS_LAUNCHER, "--launch-immediately"], env,
                              os.path.join(self.folder, "at-spi.log"))
        self.environment = env
        # This process reads the tree through the same buses.
        os.environ.update(DISPLAY=env["DISPLAY"],
                          DBUS_SESSION_BUS_ADDRESS=env["DBUS_SESSION_BUS_ADDRESS"])
        _wait_for_bus_name("org.a11y.Bus")

    def stop(self):
        self._processes.stop(with_orphans=True)
        shutil.rmtree(self.folder, ignore_errors=True)


def _wait_for_bus_name(name):
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def owned():
        reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus", "NameHasOwner", GLib.Variant("(s)", (name,)),
                              None, Gio.DBusCallFlags.NONE, 1000, None)
        return reply.unpack()[0]
    wait_until(owned, f"{name} on the session bus")


class WindowTest(unittest.TestCase):
    """Base of every window scenario: the back end, the display, the buses
    and the console, fresh for each test and stopped after it. The console
    is signed in unless the class says `signs_in = False`;
    `console_environment` adds settings."""

    signs_in = True
    console_environment = {}

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="window-test-", dir=os.environ.get("TMPDIR"))
        processes = Processes()
        self.addCleanup(self._clean_up, processes)
        self.backend = Backend(processes, self.folder)
        self.console = Console(processes, self.folder, Desktop.shared(), self.backend,
                               self.console_environment)
        if self.signs_in:
            self.console.sign_in()

    def _clean_up(self, processes):
        failed = self._failed()
        if failed:
            # What was on screen when it failed, before the console goes.
            with contextlib.suppress(Exception):
                print(f"--- on screen ---\n{self.console.tree()}")
        processes.stop()
        if failed:
            # The logs help more than the traceback when the window misbehaved.
            for log in ("console.log", "backend.log"):
                with contextlib.suppress(OSError), open(os.path.join(self.folder, log)) as text:
                    print(f"--- {log} ---\n{text.read()[-4000:]}")
        if failed and os.environ.get("AGENT_WINDOW_KEEP"):
            print(f"kept {self.folder}")
        else:
            shutil.rmtree(self.folder, ignore_errors=True)

    def _failed(self):
        # Python 3.11 on records a failure in the result at once and leaves
        # the outcome's success alone.
        outcome = self._outcome
        if outcome is None:
            return False
        if not outcome.success:
            return True
        result = outcome.result
        return any(test is self or getattr(test, "test_case", None) is self
                   for test, _ in result.failures + result.errors)

    def picture(self, name):
        """Copies a test picture into the console's Pictures folder, where
        the file dialog opens, and returns its path there."""
        path = os.path.join(self.console.pictures, name)
        shutil.copy(os.path.join(TEST_DATA, name), path)
        return path


def main():
    unittest.main(verbosity=2)
