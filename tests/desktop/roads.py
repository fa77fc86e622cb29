#!/usr/bin/env python3
"""The desktop road suite: the user's roads through the real program on a real desktop.

Each row of roads.tsv is a road: a start state, the keys and clicks a user gives at the pace given, the windows
expected up at the end, the keys that close them, and the values expected stored once the program is closed. The
program runs on the X desktop named by DISPLAY (scripts/desktop-roads.sh makes a private one), driven by xdotool.
The runner waits for windows, never for time: a pause in a road is the user's own pause, part of what is typed.
Each road runs at rest and then busy (the program on two cores kept busy by three loops).

    roads.py BUILD_DIR [--only REGEX] [--mode rest|busy|both] [--out DIR]
"""
import argparse
import glob
import hashlib
import os
import re
import shlex
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

TIMEOUT_S = 60          # how long a window or the program's end may take before the road fails
POLL_S = 0.05
READING_S = 0.8         # the time a user takes to read a window that came up, before typing at it
MAIN_TITLE = 'KOVA 2011'

# The declarations a start state can hold, by letter: each a valid CNPJ.
CNPJ = {'A': '11222333000181', 'B': '11444777000161', 'C': '22333444000181'}


class RoadFailed(Exception):
    pass


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


# ---------------------------------------------------------------------------------------------------------------
# The desktop, through xdotool.

class Desktop:
    def __init__(self, pid):
        self.pid = pid
        self.main = None
        # The folder whose tree the main window shows: the first, as a declaration opens.
        self.open_folder = 0
        # The program folder, which "{pasta}" stands for in what a road types.
        self.folder_path = ''


    def windows(self, title=None):
        """The program's windows on the screen, by a regular expression on their title. xdotool's own search
        by name reads the old title property, which the program's dialogs leave empty: the titles are read
        one by one instead."""
        out = run(['xdotool', 'search', '--onlyvisible', '--pid', str(self.pid)]).stdout.split()
        found = [int(w) for w in out]
        if title:
            pattern = re.compile(title)
            found = [w for w in found if pattern.search(self.name(w))]
        return found

    def name(self, window):
        return run(['xdotool', 'getwindowname', str(window)]).stdout.strip()

    def active(self):
        out = run(['xdotool', 'getactivewindow']).stdout.strip()
        return int(out) if out.isdigit() else None

    def geometry(self, window):
        """The window's place on the screen and size, without the window manager's frame."""
        out = run(['xwininfo', '-id', str(window)]).stdout

        def value(label):
            found = re.search(label + r':\s+(-?\d+)', out)
            if not found:
                raise RoadFailed(f'window {window} is gone')
            return int(found.group(1))
        return value('Absolute upper-left X'), value('Absolute upper-left Y'), value('Width'), value('Height')

    def wait_clipboard(self, text):
        """The clipboard holds the text (the program, its owner, answers once at rest)."""
        def holds():
            got = run(['xclip', '-o', '-selection', 'clipboard'], timeout=TIMEOUT_S)
            return got.returncode == 0 and got.stdout == text
        self.wait(f'the clipboard holding {text!r}', holds)

    def wait(self, what, condition, timeout=None):
        timeout = timeout or TIMEOUT_S
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            found = condition()
            if found:
                return found
            if not alive(self.pid):
                raise RoadFailed(f'the program ended while waiting for {what}')
            time.sleep(POLL_S)
        raise RoadFailed(f'waited {timeout} s for {what}; up: {self.describe()}')

    def describe(self):
        active = self.active()
        names = []
        for w in self.windows():
            names.append(('*' if w == active else '') + repr(self.name(w)))
        return ', '.join(names) or 'no window'

    def others(self):
        return [w for w in self.windows() if w != self.main]

    def wait_active(self, title):
        """A window of that title on the screen with the keyboard focus, and the program at rest: the user sees
        it ready (its work over) and types there."""
        pattern = re.compile(title)

        def up():
            a = self.active()
            return a if a in self.windows() and pattern.search(self.name(a)) and a != self.main else None
        window = self.wait(f'{title!r} active', up)
        self.settle()
        return self.wait(f'{title!r} active', up)

    def wait_visible(self, title):
        pattern = re.compile(title)
        return self.wait(f'{title!r} on the screen',
                         lambda: next((w for w in self.others() if pattern.search(self.name(w))), None))

    def wait_gone(self, title):
        pattern = re.compile(title)
        self.wait(f'{title!r} gone', lambda: not any(pattern.search(self.name(w)) for w in self.others()))

    def wait_alone(self, title):
        """One window of that title up beside the main one, alone, with the focus: where two dialogs share a title,
        the one on top closed."""
        pattern = re.compile(title)

        def alone():
            up = self.others()
            return len(up) == 1 and self.active() == up[0] and pattern.search(self.name(up[0]))
        self.wait(f'{title!r} alone and active', alone)

    def wait_main(self):
        """The main window alone on the screen, with the keyboard focus, and the program at rest (the keys it was
        given all taken)."""
        alone = lambda: self.active() == self.main and not self.others()
        self.wait('the main window alone and active', alone)
        self.settle()
        self.wait('the main window alone and active', alone)

    def settle(self):
        """Until the program has taken what it was given: every thread asleep, and no processor time spent, over
        three readings in a row. The window system's events wake it; a key sent a moment ago is read by then."""
        readings = []

        def still():
            readings.append(cpu_state(self.pid))
            last = readings[-3:]
            return len(last) == 3 and all(r is not None and not r[0] for r in last) and last[0][1] == last[-1][1]
        self.wait('the program at rest', still)

    def keys(self, keys, delay):
        run(['xdotool', 'key', '--delay', str(delay)] + keys)

    def type(self, text, delay):
        run(['xdotool', 'type', '--delay', str(delay), text])

    def hold(self, key, ms):
        run(['xdotool', 'keydown', key])
        time.sleep(ms / 1000)
        run(['xdotool', 'keyup', key])

    def click(self, window, x, y, button=1):
        wx, wy, ww, wh = self.geometry(window)
        px = wx + (x if x >= 0 else ww + x)
        py = wy + (y if y >= 0 else wh + y)
        self.click_at(px, py, button)

    def click_at(self, px, py, button=1):
        # A move --sync to where the pointer already is waits in vain for the pointer to move (a road's click
        # where the road before it clicked).
        here = dict(kv.split(':') for kv in run(['xdotool', 'getmouselocation']).stdout.split()[:2])
        move = [] if (int(here['x']), int(here['y'])) == (px, py) else ['mousemove', '--sync', str(px), str(py)]
        run(['xdotool'] + move + ['click', str(button)])

    def close_button(self, window):
        """A click on the close button of the window's title bar, which the window manager draws at its right end."""
        wx, wy, ww, _ = self.geometry(window)
        out = run(['xprop', '-id', str(window), '_NET_FRAME_EXTENTS']).stdout
        extents = [int(v) for v in re.findall(r'\d+', out.split('=', 1)[-1])]
        if len(extents) != 4:
            raise RoadFailed(f'no title bar around {self.name(window)!r}')
        _, right, top, _ = extents
        self.click_at(wx + ww + right - 10, wy - top // 2)

    def screenshot(self, path):
        with open(path, 'wb') as f:
            subprocess.run(['xwd', '-root', '-silent'], stdout=f, stderr=subprocess.DEVNULL)


def cpu_state(pid):
    """Whether any thread of the process is running or runnable, and the processor time all have spent."""
    running, ticks = False, 0
    try:
        for task in os.listdir(f'/proc/{pid}/task'):
            with open(f'/proc/{pid}/task/{task}/stat') as f:
                fields = f.read().rsplit(')', 1)[1].split()
            running = running or fields[0] == 'R'
            ticks += int(fields[11]) + int(fields[12])
    except OSError:
        return None
    return running, ticks


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    # A zombie is gone for our purposes.
    try:
        with open(f'/proc/{pid}/stat') as f:
            return f.read().split(')')[-1].split()[0] != 'Z'
    except OSError:
        return False


# ---------------------------------------------------------------------------------------------------------------
# The program: its folder, its start state, its run.

class Program:
    def __init__(self, build, folder, busy):
        self.build = build
        self.folder = folder
        self.busy = busy
        self.process = None
        self.loops = []
        self.files = {}

    def prepare(self, start):
        os.makedirs(self.folder)
        shutil.copy2(os.path.join(self.build, 'bin', 'KOVA2011'), self.folder)
        shutil.copytree(os.path.join(self.build, 'bin', 'transmissor'), os.path.join(self.folder, 'transmissor'))
        for f in os.listdir(os.path.join(self.build, 'pristine')):
            shutil.copy2(os.path.join(self.build, 'pristine', f), self.folder)
        # Printouts go to PDF files the road names, never to a printer.
        with open(os.path.join(self.folder, 'KOVA2011.ini'), 'w') as ini:
            ini.write('[Impressao]\nSaida=PDF\n')
        for token in start.split():
            self.state(token)

    def state(self, token):
        kind, _, arg = token.partition(':')
        if kind in CNPJ and arg == 'completa':
            # "A:completa" a declaration with no pending error, which can be written for delivery.
            self.tool('completa', CNPJ[kind])
        elif kind in CNPJ:
            # "A" a declaration assessed yearly; "A:trimestral" by quarter.
            apuracao = '2' if arg == 'trimestral' else '1'
            self.tool('declaracao', CNPJ[kind], '1', apuracao)
        elif kind == 'estabelecimento':
            letter, digits = arg.split(':')
            self.tool('estabelecimento', CNPJ[letter], digits)
        elif kind == 'copia':
            self.tool('copia', CNPJ[arg], self.folder)
        elif kind == 'transmissor':
            # The transmission program installed: its settings file in the program folder names its folder.
            with open(os.path.join(self.folder, 'vetrix.ini'), 'w', newline='\r\n') as ini:
                ini.write('[Vetrix]\nPath=transmissor\n')
        elif kind == 'importacao':
            # The file of declaration A, as its delivery file is named.
            self.tool('importacao', os.path.join(self.folder, CNPJ['A'] + '-KOVA-2011-2010-ORIGI.dec'))
        else:
            raise RoadFailed(f'unknown start state {token!r}')
        for root, _, names in os.walk(self.folder):
            for n in names:
                p = os.path.join(root, n)
                if n.upper().endswith(('.DBK', '.DEC')):
                    self.files[os.path.relpath(p, self.folder)] = digest(p)

    def tool(self, *args):
        env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
        r = run([os.path.join(self.build, 'tests', 'kova_estado_inicial'), self.folder] + list(args), env=env)
        if r.returncode != 0:
            raise RoadFailed(f'start state {args}: {r.stderr.strip()}')

    def start(self):
        env = dict(os.environ, LANG='pt_BR.UTF-8', LC_ALL='pt_BR.UTF-8', HOME=os.path.join(self.folder, 'home'),
                   XDG_RUNTIME_DIR=os.path.join(self.folder, 'xdg'))
        os.makedirs(env['HOME'])
        os.makedirs(env['XDG_RUNTIME_DIR'], mode=0o700)
        # Printouts go to PDF files, asked for by name: no printer is ever used.
        env['CUPS_SERVER'] = os.path.join(self.folder, 'sem-impressoras')
        command = [os.path.join(self.folder, 'KOVA2011')]
        if self.busy:
            cores = busy_cores()
            command = ['taskset', '-c', cores] + command
            for _ in range(3):
                self.loops.append(subprocess.Popen(['taskset', '-c', cores, 'sh', '-c', 'while :; do :; done']))
        self.log = open(os.path.join(self.folder, 'programa.log'), 'w')
        self.process = subprocess.Popen(command, cwd=self.folder, env=env, stdout=self.log, stderr=subprocess.STDOUT)
        return self.process.pid

    def stop(self):
        for loop in self.loops:
            loop.kill()
            loop.wait()
        self.loops = []
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.process:
            self.log.close()

    def wait_end(self):
        try:
            self.process.wait(timeout=TIMEOUT_S)
        except subprocess.TimeoutExpired:
            raise RoadFailed('the program did not end when its main window was closed')

    def database(self):
        return os.path.join(self.folder, 'KOVA2011.MDB')


def busy_cores():
    n = os.cpu_count() or 1
    return f'{n - 2},{n - 1}' if n >= 2 else '0'


def digest(path):
    with open(path, 'rb') as f:
        return hashlib.sha256(f.read()).hexdigest()


# ---------------------------------------------------------------------------------------------------------------
# The sheets a road reaches by clicks on the main window's folders and trees, in the start state's declarations
# (every answer that brings a sheet ticked): the folder's place among the folder buttons, then the rows clicked in
# its tree, counted from its first row; ('+', n) clicks row n's expander.
FOLDERS = 6
SHEETS = {
    '02': (0, [1]),
    '04AR': (1, []),          # the IRPJ folder opens its first sheet
    '07A': (1, [3]),
    '09A': (1, [5]),
    '11': (1, [7]),
    '17': (2, [1]),
    '23': (3, [7]),           # the first establishment's
}
# The main window's layout at any screen size: the folder buttons below the toolbar, each of a fixed height, those
# up to the open folder's stacked from the top, the others from the bottom; the open folder's tree between them.
BUTTONS_TOP = 58
BUTTON_H = 30
ROW_H = 14


def folder_button(desk, folder):
    if folder <= desk.open_folder:
        return BUTTONS_TOP + BUTTON_H * folder + BUTTON_H // 2
    _, _, _, height = desk.geometry(desk.main)
    return height - BUTTON_H * (FOLDERS - folder) + BUTTON_H // 2 - 4


def open_sheet(desk, code):
    folder, rows = SHEETS[code]
    if folder != desk.open_folder:
        desk.click(desk.main, 257, folder_button(desk, folder))
        desk.open_folder = folder
    first_row = BUTTONS_TOP + BUTTON_H * (folder + 1) + 8
    for row in rows:
        if isinstance(row, tuple):
            desk.click(desk.main, 12, first_row + ROW_H * row[1])
        else:
            desk.click(desk.main, 100, first_row + ROW_H * row)
    desk.settle()


# ---------------------------------------------------------------------------------------------------------------
# The steps of a road.

class Road:
    def __init__(self, fields):
        (self.name, self.start, self.keys, self.windows, self.closing, self.stored) = fields[:6]


def steps(text):
    return shlex.split(text) if text and text != '-' else []


def do_steps(desk, tokens):
    pace = 12
    for token in tokens:
        verb, _, arg = token.partition(':')
        if verb == 'k':
            desk.keys(arg.split(','), pace)
        elif verb == 't':
            desk.type(arg.replace('{pasta}', desk.folder_path), pace)
        elif verb == 'pace':
            pace = int(arg)
        elif verb == 'p':
            time.sleep(int(arg) / 1000)
        elif verb == 'r':
            # The user reads what came up before answering it.
            time.sleep(READING_S)
        elif verb == 'shot':
            # For the one who writes a road: the screen as it is at this step.
            desk.screenshot(arg)
        elif verb == 'settle':
            desk.settle()
        elif verb == 'hold':
            key, ms = arg.rsplit(':', 1)
            desk.hold(key, int(ms))
        elif verb == 'w':
            desk.wait_active(arg)
        elif verb == 'v':
            desk.wait_visible(arg)
        elif verb == 'g':
            desk.wait_gone(arg)
        elif verb == 'main':
            desk.wait_main()
        elif verb == 'so':
            desk.wait_alone(arg)
        elif verb == 'click':
            title, _, xy = arg.rpartition(':')
            x, y = (int(v) for v in xy.split(','))
            window = desk.main if title in ('', 'main') else desk.wait_visible(title)
            desk.click(window, x, y)
        elif verb == 'clip':
            desk.wait_clipboard(arg)
        elif verb == 'fecha':
            desk.close_button(desk.wait_visible(arg))
        elif verb == 'ficha':
            open_sheet(desk, arg)
        elif verb == 'abre':
            open_declaration(desk, arg)
        else:
            raise RoadFailed(f'unknown step {token!r}')


def open_declaration(desk, letter):
    """Abrir by its shortcut, the declaration's row by Down, Enter: the declarations are listed in the order made."""
    desk.keys(['ctrl+a'], 12)
    desk.wait_active('^Abrir Declara')
    row = sorted(CNPJ).index(letter)
    desk.keys(['Down'] * row + ['Return'], 12)
    desk.wait_main()


# ---------------------------------------------------------------------------------------------------------------
# What is stored.

def check_stored(program, expected):
    failures = []
    for check in [c.strip() for c in expected.split(' | ') if c.strip() and c.strip() != '-']:
        what, _, want = check.rpartition(' = ')
        got = stored_value(program, what.strip())
        if got != want.strip():
            failures.append(f'{what.strip()}: {got!r}, expected {want.strip()!r}')
    return failures


def stored_value(program, what):
    if what.startswith('arquivo '):
        # A file the start state made: "igual" while it holds the same bytes.
        path = os.path.join(program.folder, what.split(' ', 1)[1])
        if not os.path.exists(path):
            return 'ausente'
        return 'igual' if program.files.get(what.split(' ', 1)[1]) == digest(path) else 'mudou'
    if what.startswith('existe '):
        # A path, or a pattern of paths ("Declaracoes Gravadas/*/*.dec").
        return 'sim' if glob.glob(os.path.join(glob.escape(program.folder), what.split(' ', 1)[1])) else 'não'
    if what.startswith('linhas '):
        # The amounts of a sheet's table that are not zero, for declaration A: "Linha_05=12".
        table, *where = what.split(' ', 2)[1:]
        return sheet_lines(program, table, where[0] if where else '')
    db = sqlite3.connect(program.database())
    try:
        rows = db.execute(what).fetchall()
    except sqlite3.Error as e:
        return f'erro: {e}'
    finally:
        db.close()
    return ' / '.join(','.join(fmt(v) for v in row) for row in rows)


def fmt(v):
    if isinstance(v, float) and v == int(v):
        return str(int(v))
    return str(v)


def sheet_lines(program, table, where):
    db = sqlite3.connect(program.database())
    try:
        declaration = db.execute('SELECT In_Declaracao FROM DECLARACAO WHERE Nu_CNPJ = ?', (CNPJ['A'],)).fetchone()[0]
        columns = [c[1] for c in db.execute(f'PRAGMA table_info("{table}")') if c[1].startswith('Linha_')]
        sql = f'SELECT * FROM "{table}" WHERE In_Declaracao = ?' + (f' AND {where}' if where else '')
        cursor = db.execute(sql, (declaration,))
        names = [d[0] for d in cursor.description]
        values = []
        for row in cursor.fetchall():
            r = dict(zip(names, row))
            values += [f'{c}={fmt(r[c])}' for c in columns if r[c]]
        return ' '.join(values) or 'nada'
    finally:
        db.close()


# ---------------------------------------------------------------------------------------------------------------

def run_road(build, road, busy, out):
    folder = os.path.join(out, road.name + ('-busy' if busy else '-rest'))
    shutil.rmtree(folder, ignore_errors=True)
    program = Program(build, folder, busy)
    desk = None
    try:
        program.prepare(road.start)
        pid = program.start()
        desk = Desktop(pid)
        desk.folder_path = folder
        desk.main = desk.wait('the main window alone and active', lambda: main_window(desk))
        do_steps(desk, steps(road.keys))
        for title in [t for t in road.windows.split(' | ') if t and t != '-']:
            desk.wait_visible(title)
        do_steps(desk, steps(road.closing))
        desk.wait_main()
        desk.keys(['alt+F4'], 12)
        program.wait_end()
        failures = check_stored(program, road.stored)
        if failures:
            raise RoadFailed('; '.join(failures))
        return None
    except (RoadFailed, OSError, subprocess.SubprocessError) as e:
        if desk:
            desk.screenshot(os.path.join(folder, 'falha.xwd'))
        return str(e)
    finally:
        program.stop()


def main_window(desk):
    """The program started: its main window alone on the screen (the opening window gone), with the focus."""
    up = desk.windows()
    if len(up) == 1 and desk.active() == up[0] and desk.name(up[0]) == MAIN_TITLE:
        return up[0]
    return None


def read_roads(path):
    roads = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line.strip() or line.startswith('#'):
                continue
            fields = line.split('\t')
            if fields[0] == 'estrada':
                continue
            if len(fields) < 6:
                sys.exit(f'{path}: a row of {len(fields)} fields: {line[:60]}')
            roads.append(Road(fields))
    return roads


def main():
    global TIMEOUT_S
    parser = argparse.ArgumentParser()
    parser.add_argument('build')
    parser.add_argument('--only', default='')
    parser.add_argument('--mode', default='both', choices=['rest', 'busy', 'both'])
    parser.add_argument('--out', default='')
    parser.add_argument('--timeout', type=float, default=TIMEOUT_S,
                        help='seconds a window or the program\'s end may take (shorter while writing roads)')
    args = parser.parse_args()
    TIMEOUT_S = args.timeout
    here = os.path.dirname(os.path.abspath(__file__))
    roads = [r for r in read_roads(os.path.join(here, 'roads.tsv')) if re.search(args.only, r.name)]
    out = args.out or os.path.join(os.path.abspath(args.build), 'estradas')
    os.makedirs(out, exist_ok=True)
    modes = {'rest': [False], 'busy': [True], 'both': [False, True]}[args.mode]
    failed = []
    for road in roads:
        for busy in modes:
            began = time.monotonic()
            failure = run_road(os.path.abspath(args.build), road, busy, out)
            mode = 'busy' if busy else 'rest'
            verdict = 'ok' if failure is None else 'FAIL: ' + failure
            print(f'{road.name:<40} {mode:<5} {time.monotonic() - began:5.1f}s  {verdict}', flush=True)
            if failure is not None:
                failed.append(f'{road.name} ({mode})')
    print(f'{len(roads) * len(modes) - len(failed)} of {len(roads) * len(modes)} road runs held', flush=True)
    if failed:
        print('failed: ' + ', '.join(failed))
        sys.exit(1)


if __name__ == '__main__':
    main()
