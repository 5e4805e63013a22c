#!/usr/bin/env python3
"""Waits as the user sees them: the release program on an Xvfb display, clicked with xdotool,
timed by the screen's damage (damage_watch, XDamage on the root window, CLOCK_MONOTONIC).

Each round starts every program once (the order rotates) with a home of its own holding a copy
of TEMPLATE_DB, and runs STEPS: a click at a window point, then the screen's flushes until it is
still. A "tab" step gives the first large flush (at least a fifth of the window), the last
one before the screen went still, and the last flush of any size (still_ms, one cell's
picture among them); a "fade" step gives the fade's frames and their spacing.

  gcc -O2 bench/screen/damage_watch.c -o /tmp/damage_watch -lX11 -l:libXdamage.so.1
  build/release/bench/library_view_bench --make 50000 --db /tmp/lib      # the library
  Xvfb :190 -screen 0 1600x1000x24 &
  SCREEN_DISPLAY=:190 DAMAGE_WATCH=/tmp/damage_watch \
  PROGRAMS='[["before","/path/tavelune","/path/with/libApp"],["after",...]]' \
  TEMPLATE_DB=/tmp/lib/org.brimwell.Tavelune.sqlite ROUNDS=3 \
  COORDS='{"artists":[514,83],...}' STEPS='[["artists-first","artists","tab"],...]' \
  python3 bench/screen/screen_waits.py

A step of kind "text" types its second field where the focus is (not timed); one of kind
"key" presses the keys of its second field (xdotool names, e.g. "e" or "Return") and is timed
like a tab. A search keystroke's time includes the field's wait before it searches.

Coordinates are window points of a 950x820 window (the default size); take a picture of the
display first (ffmpeg -f x11grab) and look at it when the layout changes.
"""
import os, subprocess, sys, time, threading, json

class Damage:
    def __init__(self, display, watcher):
        self.events = []  # (ns, x, y, w, h)
        self.p = subprocess.Popen([watcher], stdout=subprocess.PIPE, text=True,
                                  env=dict(os.environ, DISPLAY=display))
        assert self.p.stdout.readline().strip() == 'ready'
        self.lock = threading.Lock()
        threading.Thread(target=self.read, daemon=True).start()
    def read(self):
        for line in self.p.stdout:
            t, x, y, w, h = map(int, line.split())
            with self.lock: self.events.append((t, x, y, w, h))
    def since(self, t0):
        with self.lock: return [e for e in self.events if e[0] >= t0]
    def quiet(self, t0, quiet_ms=500, limit_s=10):
        # Waits until nothing was damaged for quiet_ms, returns the events since t0.
        end = time.monotonic() + limit_s
        while time.monotonic() < end:
            time.sleep(0.05)
            ev = self.since(t0)
            last = ev[-1][0] if ev else t0
            if time.monotonic_ns() - last > quiet_ms * 1e6: return ev
        return self.since(t0)
    def stop(self): self.p.kill(); self.p.wait()

def xdo(display, *args):
    return subprocess.run(['xdotool', *map(str, args)], env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True).stdout.strip()

import shutil, tempfile, statistics, argparse

def window_rect(display, pid):
    ids = xdo(display, 'search', '--onlyvisible', '--pid', pid).split()
    best = None
    for w in ids:
        g = xdo(display, 'getwindowgeometry', '--shell', w)
        d = dict(l.split('=') for l in g.splitlines() if '=' in l)
        r = (int(d['X']), int(d['Y']), int(d['WIDTH']), int(d['HEIGHT']))
        if best is None or r[2] * r[3] > best[2] * best[3]: best = r
    return best

def make_home(template_db, prefs):
    home = tempfile.mkdtemp(prefix='screen-waits-')
    for sub in ('config/tavelune', 'data/tavelune', 'cache', 'runtime'):
        os.makedirs(os.path.join(home, sub), exist_ok=True)
    os.chmod(os.path.join(home, 'runtime'), 0o700)
    with open(os.path.join(home, 'config/tavelune/preferences.json'), 'w') as f: json.dump(prefs, f)
    if template_db:
        for suffix in ('', '-wal', '-shm'):
            src = template_db + suffix
            if os.path.exists(src):
                shutil.copy(src, os.path.join(home, 'data/tavelune', os.path.basename(src)))
    return home

def home_env(home):
    return {'HOME': home, 'XDG_CONFIG_HOME': home + '/config', 'XDG_DATA_HOME': home + '/data',
            'XDG_CACHE_HOME': home + '/cache', 'XDG_RUNTIME_DIR': home + '/runtime'}

class Session:
    """One program on the display, from start to close."""
    def __init__(self, display, damage, program, libpath, home, extra_env=None):
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM='xcb', **home_env(home))
        env.pop('DBUS_SESSION_BUS_ADDRESS', None)
        if libpath: env['LD_LIBRARY_PATH'] = libpath
        env.update(extra_env or {})
        self.display, self.damage = display, damage
        t0 = time.monotonic_ns()
        self.p = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                  stderr=open(home + '/stderr.log', 'w'))
        # Started when the screen has been still for 1.5 s after the first frames.
        for _ in range(300):
            time.sleep(0.1)
            if self.damage.since(t0): break
        self.damage.quiet(t0, quiet_ms=1500, limit_s=60)
        self.rect = window_rect(display, self.p.pid)
    def click(self, x, y, quiet_ms=600):
        """Click at window point (x, y); the damages until the screen is still again."""
        X, Y = self.rect[0] + x, self.rect[1] + y
        xdo(self.display, 'mousemove', X, Y)
        self.damage.quiet(time.monotonic_ns(), quiet_ms=400)
        t0 = time.monotonic_ns()
        xdo(self.display, 'click', 1)
        ev = self.damage.quiet(t0, quiet_ms=quiet_ms)
        return t0, ev
    def press(self, keys, quiet_ms=600):
        """Presses keys (xdotool key names) where the focus is; the damages until still."""
        self.damage.quiet(time.monotonic_ns(), quiet_ms=400)
        t0 = time.monotonic_ns()
        xdo(self.display, 'key', '--delay', '0', *keys.split())
        return t0, self.damage.quiet(t0, quiet_ms=quiet_ms)
    def type(self, text):
        xdo(self.display, 'type', '--delay', '5', text)
        self.damage.quiet(time.monotonic_ns(), quiet_ms=400)
    def shot(self, path):
        subprocess.run(['ffmpeg', '-loglevel', 'error', '-y', '-f', 'x11grab', '-video_size', '1600x1000', '-i', self.display, '-frames:v', '1', path], env=dict(os.environ, DISPLAY=self.display))
    def close(self):
        self.p.terminate()
        try: self.p.wait(10)
        except subprocess.TimeoutExpired: self.p.kill(); self.p.wait()


def flushes(events):
    """Damages grouped into flushes (rectangles reported within 3 ms): [(t_first, area)]."""
    out = []
    for t, x, y, w, h in events:
        if out and t - out[-1][2] < 3e6:
            out[-1][1] += w * h; out[-1][2] = t
        else:
            out.append([t, w * h, t])
    return [(a, b) for a, b, _ in out]

def fade_frames(t0, events, min_area):
    f = [t for t, a in flushes(events) if a >= min_area]
    gaps = [(b - a) / 1e6 for a, b in zip(f, f[1:])]
    return f, gaps

# --- the run ---
# Side-by-side on-screen run: each round starts every program once (order rotating), and in
# each session clicks the tabs and an album, then changes the theme.

display = os.environ.get('SCREEN_DISPLAY', ':190')
programs = json.loads(os.environ['PROGRAMS'])  # [[name, path, libdir]]
template_db = os.environ['TEMPLATE_DB']
rounds = int(os.environ.get('ROUNDS', '3'))
coords = json.loads(os.environ['COORDS'])  # name -> [x, y]
steps = json.loads(os.environ['STEPS'])    # [[label, coord name, kind]]
shots = os.environ.get('SHOTS')
damage = Damage(display, os.environ['DAMAGE_WATCH'])
results = {p[0]: {} for p in programs}
for r in range(rounds):
    order = programs[r % len(programs):] + programs[:r % len(programs)]
    for name, path, lib in order:
        home = make_home(template_db, {'selectedPageId': 'localAudio', 'localAudioIndex': 0, 'kPatchNotesDisposed': '0.1.0'})
        s = Session(display, damage, path, lib, home)
        area = s.rect[2] * s.rect[3]
        for label, c, kind in steps:
            if kind == 'text':  # typed, not timed: c is the text
                s.type(c)
                continue
            if kind == 'key':  # c: the keys; timed like a tab
                t0, ev = s.press(c)
            else:
                x, y = coords[c]
                t0, ev = s.click(x, y, quiet_ms=2500 if kind == "fade" else 600)
            if kind == 'fade':
                f, gaps = fade_frames(t0, ev, area // 3)
                v = {'frames': len(f), 'span_ms': (f[-1] - f[0]) / 1e6 if f else 0,
                     'max_gap_ms': max(gaps) if gaps else 0,
                     'median_gap_ms': statistics.median(gaps) if gaps else 0}
            else:
                fl = flushes(ev)
                big = [t for t, a in fl if a >= area // 5]
                # still_ms: the last flush of any size, such as one cell's picture.
                v = {'first_ms': (big[0] - t0) / 1e6 if big else None,
                     'settled_ms': (big[-1] - t0) / 1e6 if big else None,
                     'still_ms': (fl[-1][0] - t0) / 1e6 if fl else None}
            results[name].setdefault(label, []).append(v)
            if os.environ.get("DUMP"): json.dump([(e[0]-t0,)+tuple(e[1:]) for e in ev], open(f"{os.environ['DUMP']}/{name}-{r}-{label}.json", "w"))
            if shots and r == 0: s.shot(f'{shots}/{name}-{label}.png')
        s.close()
        shutil.rmtree(home, ignore_errors=True)  # a copy of the library each
        print(name, r, {k: v[-1] for k, v in results[name].items()}, flush=True)
damage.stop()
print(json.dumps(results))
for name, steps_ in results.items():
    for label, vs in steps_.items():
        keys = [k for k in vs[0] if isinstance(vs[0][k], (int, float))]
        print(name, label, ' '.join(
            f"{k}={statistics.median([v[k] for v in vs if v[k] is not None] or [float('nan')]):.0f}"
            f"({min([v[k] for v in vs if v[k] is not None] or [0]):.0f}-"
            f"{max([v[k] for v in vs if v[k] is not None] or [0]):.0f})" for k in keys))
