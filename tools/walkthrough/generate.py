#!/usr/bin/env python3
"""Turns the annotated walkthrough (walkthrough.src) into the scenario scripts, the player's pages and the game's
hint table.

    generate.py            write tests/scenarios/*.st, docs/walkthrough.md, docs/walkthrough.html and
                           content/hints.json
    generate.py --check    exit 1 if any written file differs from what the source gives
    generate.py --measure  run the game on each script and store the counted seconds in secs.json
    generate.py --report   print the dives' action and tick counts

The scripts use only what a player does (tap, drag, down/up, tick, restart) and check every step.
"""
import html
import json
import math
import os
import re
import shlex
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SOURCE = os.path.join(HERE, "walkthrough.src")
SECS = os.path.join(HERE, "secs.json")
PLACES = 10
AIR_LAST_FRAME = 1281  # the meter's frame at which the air has run out
ARROWS = {"right": "rightArrow_221", "left": "leftArrowBtn_234", "up": "upArrowBtn_224", "down": "downArrowBtn_254"}
RAW = ("expect", "print", "tick", "down", "up", "move", "restart", "deactivate", "screenshot")
ACTIONS = ("go", "jump", "take", "select", "tap", "drag", "poke", "finish")


class SourceError(Exception):
    pass


# ---------------------------------------------------------------- parsing

class Step:
    def __init__(self, sid, room, title, routes, optional, line):
        self.id, self.room, self.title = sid, room, title
        self.routes, self.optional, self.line = routes, optional, line
        self.prose, self.body, self.hints = [], [], []


class Hint:
    """An entry of the game's hint table: a step of the level, done when any alternative holds wholly; it can be
    done once the hints it comes after are done and its needs hold; a pickup (takes) only with a free place."""

    def __init__(self, hid, where, done, needs, exit, step, line, after=(), takes=None, uses=None):
        self.id, self.where, self.done, self.needs, self.exit = hid, where, done, needs, exit
        self.step, self.line, self.texts = step, line, []
        self.after, self.takes, self.uses = list(after), takes, uses

    def is_done(self, record, facts=()):
        return any(all(holds_in(record, c, facts) for c in alt) for alt in self.done)

    def is_open(self, record, facts=()):
        return all(holds_in(record, c, facts) for c in self.needs)


# The GameRoot fields a hint may read, as the walkthrough's player knows them: by the facts it keeps.
RUN_FACTS = {"run:toolBoxG=1": "toolbox"}


def holds_in(record, cond, facts=()):
    """KEY: the key is set; KEY=VALUE: it holds that value, of the same kind (the game tells 1 from true)."""
    if cond.startswith("run:"):
        if cond not in RUN_FACTS:
            raise SourceError(f"the walkthrough cannot tell whether {cond} holds")
        return RUN_FACTS[cond] in facts
    key, eq, literal = cond.partition("=")
    if key not in record:
        return False
    if not eq:
        return True
    want, have = json.loads(literal), record[key]
    return isinstance(want, bool) == isinstance(have, bool) and want == have


def conditions(text):
    return [c for c in text.split("&") if c]


class Source:
    def __init__(self, path):
        self.title, self.paras, self.rooms, self.items = "", [], {}, {}
        self.acts, self.steps, self.scenarios, self.looks = [], [], {}, {}
        self.replays = {}
        self.read(path)

    def read(self, path):
        step, scenario, act = None, None, None
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        for n, text in enumerate(lines, 1):
            stripped = text.strip()
            if scenario is not None:
                if stripped == "endscenario":
                    scenario = None
                elif stripped.startswith("#"):
                    self.scenarios[scenario].append((n, ["#", stripped[1:].strip()], stripped))
                elif stripped:
                    self.scenarios[scenario].append((n, words(stripped, n), stripped))
                continue
            if not stripped or stripped.startswith("#"):
                continue
            if stripped.startswith(">"):
                if not step:
                    raise SourceError(f"line {n}: advice outside a step")
                step.prose.append(stripped[1:].strip())
                continue
            if stripped.startswith("?"):
                if not step or not step.hints:
                    raise SourceError(f"line {n}: a hint text outside a hint")
                if len(step.hints[-1].texts) == 3:
                    raise SourceError(f"line {n}: a hint has three texts")
                step.hints[-1].texts.append(stripped[1:].strip())
                continue
            w = words(stripped, n)
            head = w[0]
            if head == "title":
                self.title = w[1]
            elif head == "para":
                self.paras.append(w[1])
            elif head == "room":
                self.rooms[w[1]] = w[2]
            elif head == "item":
                key, cls, name, message, where = w[1:6]
                cond = w[6] if len(w) > 6 else ""
                self.items[key] = {"key": key, "class": cls, "name": name, "message": message, "where": where,
                                   "cond": [c for c in cond.split("&") if c]}
            elif head in ("look", "seen"):
                self.looks.setdefault(w[1], []).append(w)
            elif head == "act":
                act = w[1]
                self.acts.append(act)
                step = None
            elif head == "step":
                routes = {"h", "s", "full"}
                optional = False
                for extra in w[4:]:
                    if extra.startswith("routes="):
                        routes = set(extra[7:].split(","))
                    elif extra == "optional":
                        optional = True
                    else:
                        raise SourceError(f"line {n}: unknown step option {extra}")
                step = Step(w[1], w[2], w[3], routes, optional, n)
                step.act = act
                self.steps.append(step)
            elif head == "hint":
                if not step:
                    raise SourceError(f"line {n}: a hint outside a step")
                step.hints.append(self.hint(w, step, n))
            elif head == "scenario":
                scenario = w[1]
                self.scenarios[scenario] = []
                for extra in w[2:]:
                    if not extra.startswith("replays="):
                        raise SourceError(f"line {n}: unknown scenario option {extra}")
                    self.replays[scenario] = extra[len("replays="):]
                step = None
            else:
                if not step:
                    raise SourceError(f"line {n}: '{head}' outside a step")
                step.body.append((n, w, stripped))

    def hint(self, w, step, n):
        if len(w) < 3:
            raise SourceError(f"line {n}: hint ID WHERE done=... or hint ID WHERE exit after=...")
        opts = {}
        for extra in w[3:]:
            name, _, value = extra.partition("=")
            if name not in ("done", "needs", "exit", "after", "takes", "uses") or name in opts:
                raise SourceError(f"line {n}: unknown or repeated hint option {extra}")
            opts[name] = value
        exit = "exit" in opts
        done = [conditions(alt) for alt in opts.get("done", "").split("|") if alt]
        if exit == bool(done):
            raise SourceError(f"line {n}: a hint is either done by the record or a way out")
        after = [a for a in opts.get("after", "").split(",") if a]
        known = {h.id for h in self.hints()}
        for a in after:
            if a not in known:
                raise SourceError(f"line {n}: hint {w[1]} comes after {a}, which is no earlier hint")
        if exit and not after:
            raise SourceError(f"line {n}: a way out comes after the steps that open it")
        return Hint(w[1], w[2], done, conditions(opts.get("needs", "")), exit, step, n, after,
                    opts.get("takes") or None, opts.get("uses") or None)

    def hints(self):
        return [h for st in self.steps for h in st.hints]

    def hint_routes(self):
        """The way out of each route, by route name; h first: it wins a tie."""
        routes = {}
        for name in ("h", "s"):
            exits = [h for st in self.steps if name in st.routes for h in st.hints if h.exit]
            if len(exits) != 1:
                raise SourceError(f"route {name} must have one hinted way out")
            routes[name] = exits[0]
        return routes

    def needed_by(self, exit, record, facts):
        """The hints a way out still needs: itself and, for each one not done, the hints it comes after."""
        by_id = {h.id: h for h in self.hints()}
        need, todo = set(), [exit]
        while todo:
            h = todo.pop()
            if h.id in need or (not h.exit and h.is_done(record, facts)):
                continue
            need.add(h.id)
            todo += [by_id[a] for a in h.after]
        return need

    def can_do(self, h, record, facts, full):
        by_id = {x.id: x for x in self.hints()}
        if not h.exit and h.is_done(record, facts):
            return False
        if not all(by_id[a].is_done(record, facts) for a in h.after) or not h.is_open(record, facts):
            return False
        return not (h.takes and full)

    def next_hint(self, record, facts, full, stick, last, po=None):
        """The hint the game shows for this state (the same rule as src/hud/hint_choice.cpp): (hint, route name,
        whether only that route needs it), or None."""
        ways = {}
        for name, exit in self.hint_routes().items():
            need = self.needed_by(exit, record, facts)
            doable = [h for h in self.hints() if h.id in need and self.can_do(h, record, facts, full)]
            ways[name] = (need, doable)
        offering = [n for n, (need, doable) in ways.items() if doable]
        if not offering:
            return None
        def rank(n):  # fewest steps left; then the one whose step lies here; then the earlier
            return len(ways[n][0]), ways[n][1][0].where != po, list(ways).index(n)
        chosen = stick if stick in offering else min(offering, key=rank)
        need, doable = ways[chosen]
        hint = next((h for h in doable if h.id == last), doable[0])
        own = all(hint.id not in ways[n][0] for n in ways if n != chosen)
        return hint, chosen, own

    def needed(self):
        """The items that some step selects: without a place for one of them the game cannot go on."""
        steps = [w for st in self.steps for _, w, _ in st.body] + [w for sc in self.scenarios.values() for _, w, _ in sc]
        return {w[1] for w in steps if w[0] == "select"}

    def route(self, name, first=None, last=None):
        chosen = [s for s in self.steps if name in s.routes]
        ids = [s.id for s in chosen]
        for edge in (first, last):
            if edge is not None and edge not in ids:
                raise SourceError(f"route {name} has no step {edge}")
        a = ids.index(first) if first else 0
        b = ids.index(last) if last else len(ids) - 1
        return chosen[a:b + 1]


def words(text, n):
    head, colon, label = text.partition(" : ")  # a label is plain text: it may hold apostrophes
    try:
        return shlex.split(head, comments=False) + ([":", label.strip()] if colon else [])
    except ValueError as e:
        raise SourceError(f"line {n}: {e}")


def quote(s):
    return json.dumps(s, ensure_ascii=False)


# ---------------------------------------------------------------- content

class Content:
    """Reads placements from the content to find where a button is drawn."""

    def __init__(self):
        self.base = os.path.join(ROOT, "content")
        self.symbols = {}
        lib = load_json(os.path.join(self.base, "library.json"))
        for f in lib["symbolFiles"]:
            p = os.path.join(self.base, f)
            if os.path.exists(p):
                self.symbols.update(load_json(p).get("symbols", {}))

    def rect(self, sid):
        """Drawn rectangle of a symbol in its own space (the up look for a button)."""
        s = self.symbols.get(sid)
        if s is None:
            raise SourceError(f"content: no symbol {sid}")
        if s["kind"] == "image":
            return (s["x"], s["y"], s["x"] + s["w"], s["y"] + s["h"])
        if s["kind"] == "button":
            return self.rect(s["up"])
        boxes = [self.placed_rect(c) for c in s.get("children", []) if "symbol" in c]
        boxes = [b for b in boxes if b]
        if not boxes:
            return None
        return (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))

    def placed_rect(self, c):
        r = self.rect(c["symbol"])
        if r is None:
            return None
        sx = c.get("scaleX", c.get("scale", 1))
        sy = c.get("scaleY", c.get("scale", 1))
        if c.get("rotation", 0):
            raise SourceError(f"content: {c['symbol']} is turned; its centre is not computed")
        x, y = c.get("x", 0), c.get("y", 0)
        xs = sorted((x + r[0] * sx, x + r[2] * sx))
        ys = sorted((y + r[1] * sy, y + r[3] * sy))
        return (xs[0], ys[0], xs[1], ys[1])

    def button_ring(self, room, cls):
        """Eight points just inside the edge of the button's pressable area, as placed in room."""
        place, btn = self.placement(room, cls)
        sym = self.symbols[btn["symbol"]]
        shapes = sym.get("hit") or self.symbols.get(sym.get("up"), {}).get("hit")
        if isinstance(shapes, list) and shapes and ("circle" in shapes[0] or "ellipse" in shapes[0]):
            shape = shapes[0].get("circle") or shapes[0].get("ellipse")
            cx, cy, rx = shape[:3]
            ry = shape[3] if len(shape) > 3 else rx
        else:
            r = self.rect(btn["symbol"])
            cx, cy, rx, ry = (r[0] + r[2]) / 2, (r[1] + r[3]) / 2, (r[2] - r[0]) / 2, (r[3] - r[1]) / 2
        sx = btn.get("scaleX", btn.get("scale", 1)) * place.get("scaleX", place.get("scale", 1))
        sy = btn.get("scaleY", btn.get("scale", 1)) * place.get("scaleY", place.get("scale", 1))
        ox = place.get("x", 0) + btn.get("x", 0)
        oy = place.get("y", 0) + btn.get("y", 0)
        return [(ox + sx * (cx + 0.9 * rx * math.cos(a * math.pi / 4)), oy + sy * (cy + 0.9 * ry * math.sin(a * math.pi / 4)))
                for a in range(8)]

    def placement(self, room, cls):
        path = os.path.join(self.base, "symbols", "rooms", room + ".json")
        for c in load_json(path)["children"]:
            if c.get("symbol") == cls:
                btn = next((k for k in self.symbols.get(cls, {}).get("children", []) if k.get("name") == "btn1"), None)
                if btn is None:
                    raise SourceError(f"content: {cls} has no btn1")
                return c, btn
        raise SourceError(f"content: room {room} places no {cls}")

    def button_centre(self, room, cls):
        path = os.path.join(self.base, "symbols", "rooms", room + ".json")
        for c in load_json(path)["children"]:
            if c.get("symbol") != cls:
                continue
            sym = self.symbols.get(cls, {})
            btn = next((k for k in sym.get("children", []) if k.get("name") == "btn1"), None)
            if btn is None:
                raise SourceError(f"content: {cls} has no btn1")
            r = self.placed_rect(btn)
            x, y = c.get("x", 0), c.get("y", 0)
            return (x + (r[0] + r[2]) / 2, y + (r[1] + r[3]) / 2)
        raise SourceError(f"content: room {room} places no {cls}")


def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def num(v):
    return str(round(v))


# ---------------------------------------------------------------- the player, simulated

class Player:
    """Writes one scenario script and keeps what the game should hold: places, hand, record, room, air."""

    def __init__(self, src, content, scenario, secs, measure):
        self.src, self.content, self.name = src, content, scenario
        self.secs, self.measure = secs, measure
        self.out, self.finishes, self.dives = [], 0, []
        self.pace, self.hoard, self.listing = 0, False, None
        self.restarts, self.step = set(), None
        self.hints, self.hint_route, self.shown = False, None, []
        self.new_game()

    def new_game(self):
        self.places = [None] * PLACES
        self.hand = None
        # The toolbox lock lives on the GameRoot: a new game in the same run finds it as it was left.
        self.record = {}
        self.facts = {"toolbox"} & getattr(self, "facts", set())
        self.room, self.view = "f", None
        self.air = None  # ticks since the meter started counting, while under water
        self.dive = None
        self.tried = set()
        self.hint_step, self.hint_level, self.hints_used = None, 0, 0
        self.hint_stick, self.hint_seen = None, set()

    # -- output
    def emit(self, *lines):
        if self.listing is None:
            self.out.extend(lines)

    def label(self, text):
        if self.listing is not None and text:
            self.listing.append(text)

    def ticks(self, n):
        if self.air is not None:
            self.air += n

    # -- record
    def set_record(self, key, value):
        if value is None:
            self.record.pop(key, None)
        else:
            self.record[key] = value

    def holds(self, cond):
        if cond.startswith("!"):
            return not self.holds(cond[1:])
        if "=" not in cond:
            return cond in self.facts
        key, value = cond.split("=", 1)
        return key in self.record and self.record[key] == json.loads(value)

    # -- steps
    def run_lines(self, lines):
        for n, w, text in lines:
            try:
                self.line(w, text)
            except SourceError as e:
                raise SourceError(f"line {n}: {e}")

    def line(self, w, text=None):
        self.dispatch(w, text)
        if self.hints:
            self.settle_hints()

    def dispatch(self, w, text=None):
        head = w[0]
        if head in ACTIONS:
            self.before_action()
        if head == "#":
            self.emit("# " + w[1] if w[1] else "#")
        elif head == "go":
            self.go(w[1], w[2])
        elif head == "jump":
            self.jump(w[1], w[2], label_of(w))
        elif head == "take":
            self.take(w[1])
        elif head == "select":
            self.select(w[1])
        elif head == "consume":
            self.consume(w[1])
        elif head == "tap":
            self.tap(w)
        elif head == "drag":
            self.emit(" ".join(w[:4]))
            self.label(label_of(w))
        elif head == "poke":
            self.poke(w[1], w[2], w[3] if len(w) > 3 and w[3] != ":" else None)
        elif head == "fact":
            self.facts.add(w[1])
        elif head == "unfact":
            self.facts.discard(w[1])
        elif head == "dive":
            self.dive = {"name": w[1], "actions": 0}
            if self.air is None:
                raise SourceError("a dive starts in room j")
        elif head == "surface":
            if self.air is not None:
                raise SourceError("surface while still under water")
            self.dive = None
        elif head == "pace":
            if self.pace:
                self.emit(f"tick {w[1]}")
                self.ticks(int(w[1]))
        elif head == "runout":
            self.runout()
        elif head == "point":
            self.point(w[1])
        elif head == "relaunch":
            self.restart()
        elif head == "finish":
            self.finish(w[1], w[2] if len(w) > 2 else "")
        elif head == "boot":
            self.boot()
        elif head == "walk":
            self.walk(w[1:])
        elif head == "newgame":
            self.emit("# New Game from the menu: the record is cleared, the GameRoot's fields stay.", "tap menuBtn",
                      "tick 28", "tap newGameBtn", "expect screen intro", "tap startBtn2", "expect screen f")
            self.new_game()
        elif head == "hints":
            self.hints = True  # from here on the hint button is pressed at every step, as in a replay
        elif head in RAW:
            self.raw(w, text)
        else:
            raise SourceError(f"unknown word '{head}'")

    def raw(self, w, text):
        if w[0] == "print" and self.measure:
            return
        if w[0] == "tick":
            self.ticks(int(w[1]) if len(w) > 1 else 1)
        if w[0] == "expect" and w[1] == "record":
            literal = text.split(None, 3)[3]
            self.set_record(w[2], None if literal == "unset" else json.loads(literal))
        self.emit(text)
        if w[0] == "expect" and w[1] == "frame" and w[2] == "zooms":
            self.view = None if w[3] == "1" else w[3]
            self.tried = set()
            if self.view:
                self.looks("view:" + self.view)

    def before_action(self):
        if self.hints and self.room != "end":
            found = self.next_hint()
            if found is not None and found[0].id != self.hint_step:
                self.press_hint()
        if self.hoard:
            self.hoard_pass()
        if self.dive is not None:
            self.dive["actions"] += 1
            if self.pace:
                self.emit(f"tick {self.pace}")
                self.ticks(self.pace)

    def hoard_pass(self):
        where = "view:" + self.view if self.view else self.room
        for key, item in self.src.items.items():
            if item["where"] != where or key in self.record or (where, key) in self.tried:
                continue
            if not all(self.holds(c) for c in item["cond"]):
                continue
            self.tried.add((where, key))
            if None in self.places:
                self.emit(f"# the hoarder takes the {item['name']}")
                self.take(key, hoarding=True)
            else:
                self.full(key)

    def full(self, key):
        item = self.src.items[key]
        answer = "No se puede celebrar cualquier más artículos" if key == "itm12" else "You can't hold any more items."
        self.emit(f"# the places are full: the {item['name']} stays", f"tap @{item['class']}.itm",
                  f"expect info {quote(answer)}", f"expect record {key} unset")

    # -- actions
    def go(self, direction, room):
        if room == "f":
            self.meter_check()  # the last tick under water is the fade's
        self.emit(f"tap @{ARROWS[direction]}.btn1", "tick", f"expect screen {room}")
        self.ticks(1)
        self.label(direction)
        self.arrive(room)

    def jump(self, cls, room, label):
        self.emit(f"tap @{cls}.btn1", f"expect screen {room}")
        self.label(label or "jump")
        self.arrive(room)

    def arrive(self, room):
        self.room, self.view = room, None
        if room == "j" and "itm10" in self.places and "torch" in self.record:
            self.set_record("torch", 0)  # the water puts the torch out
        self.tried = set()
        if room != "end":
            self.emit('expect info ""')
        if room == "f":
            self.air = None
        elif room == "j" and self.air is None:
            self.air = 0
        self.looks(room)

    def looks(self, where):
        """What the room or view must show for the progress made: gates, scenery, levers, taken items."""
        for w in self.src.looks.get(where, []):
            if w[0] == "seen":
                self.emit(f"expect visible {w[2]} {w[3]}")
                continue
            cond = [c for c in (w[5] if len(w) > 5 else "").split("&") if c]
            frame = w[3] if all(self.holds(c) for c in cond) else (w[4] if len(w) > 4 else w[3])
            self.emit(f"expect frame {w[2]} {frame}")
        for key, item in self.src.items.items():
            if item["where"] == where and key in self.record and "stoneLifted" not in item["cond"]:
                self.emit(f"expect visible @{item['class']}.itm false")

    def take(self, key, hoarding=False):
        item = self.src.items[key]
        where = "view:" + self.view if self.view else self.room
        if self.hoard and not hoarding and (where, key) in self.tried and key not in self.record:
            return  # the hoarder found no place for it a moment ago
        if key in self.record:
            if self.hoard and not hoarding:
                return  # the hoarder has it already
            raise SourceError(f"{key} is taken already")
        if None not in self.places:
            if self.hoard and key not in self.src.needed():
                self.full(key)  # a keepsake: the greedy player goes on without it
                return
            raise SourceError(f"no free place for the {item['name']}: the player cannot take it")
        n = self.places.index(None) + 1
        self.places[n - 1] = key
        self.set_record(key, 1)
        self.emit(f"tap @{item['class']}.itm", f"expect info {quote(item['message'])}", f"expect record {key} 1",
                  f'expect record slot{n} "{key}"')
        self.label(f"take the {item['name']}")

    def select(self, key):
        if key not in self.places:
            raise SourceError(f"{key} is in no place")
        if self.hand == key:
            raise SourceError(f"{key} is held already: a second press would put it back")
        n = self.places.index(key) + 1
        self.hand = key
        self.emit(f"tap slot{n}", f'expect record hand "{key}"', f"expect visible slot{n}.hilight true")
        self.label(f"select the {self.src.items[key]['name']} (place {n})")

    def consume(self, key):
        if self.hand != key:
            raise SourceError(f"{key} is not held")
        n = self.places.index(key) + 1
        self.places[n - 1] = None
        self.hand = None
        self.set_record(key, 2)
        self.emit(f"expect record {key} 2", 'expect record hand "empty"', f'expect record slot{n} "empty"')

    def tap(self, w):
        target, times = w[1], 1
        if len(w) > 2 and re.fullmatch(r"x\d+", w[2]):
            times = int(w[2][1:])
        for i in range(times):
            if i:
                self.before_action()
            self.emit(f"tap {target}")
        label = label_of(w)
        if label:
            self.label(label + (f" \u00d7{times}" if times > 1 else ""))

    def poke(self, room, spec, target=None):
        """Down and up at the centre of a button as the content places it, whatever lies on top there now."""
        cls, _, where = spec.partition("@")
        if room != self.room:
            raise SourceError(f"poke in {room} while in {self.room}")
        x, y = self.content.button_centre(where or room, cls)
        self.emit(f"down {num(x)} {num(y)}", f"up {num(x)} {num(y)}")
        if not target:  # a shut gate must cover the whole button, not only its centre
            for x, y in self.content.button_ring(where or room, cls):
                self.emit(f"down {num(x)} {num(y)}", f"up {num(x)} {num(y)}")
        if target:
            if cls in ARROWS.values():
                self.emit("tick")
                self.ticks(1)
            self.emit(f"expect screen {target}")
            self.arrive(target)

    def runout(self):
        if self.air is None:
            raise SourceError("runout on land")
        wait = AIR_LAST_FRAME - 3 - self.air  # the meter shows frame 2 + ticks; 1281 is the end
        if wait < 0:
            raise SourceError("the air ran out earlier")
        self.emit(f"tick {wait}", f"expect frame air_mc {AIR_LAST_FRAME - 1}", f"expect screen {self.room}", "tick",
                  "expect screen f", 'expect info "You ran out of air..."', "expect record air false")
        self.air = None
        self.room, self.view = "f", None
        self.looks("f")

    def point(self, name):
        if self.restarts and f"{self.step.id}.{name}" in self.restarts:
            self.restart()

    def restart(self):
        self.emit("# The game is closed here and started again.", "deactivate", "restart", "tick 106", "expect screen menuz",
                  "tap playBtn1", f"expect screen {self.room}", 'expect info ""')
        self.view = None
        self.facts.discard("toolbox")  # the toolbox lock lives only as long as the application
        if self.air is not None:
            self.air = 0
            self.emit("expect frame air_mc 2")
        self.tried = set()
        self.looks(self.room)

    def meter_check(self):
        if self.air is not None:
            self.emit(f"expect frame air_mc {2 + self.air}")
            if self.dive is not None:
                self.dives.append({"dive": self.dive["name"], "actions": self.dive["actions"], "ticks": self.air + 1})

    def finish(self, direction, how=""):
        self.meter_check()
        self.finishes += 1
        key = f"{self.src.replays.get(self.name, self.name)}#{self.finishes}"
        counted = self.secs.get(key)
        self.emit("print record secs")
        if not self.measure:
            if counted is None:
                raise SourceError(f"no counted seconds for {key}: run generate.py --measure")
            self.emit(f"expect record secs {counted['secs']}")
        if how == "poke":  # where the content draws the arrow: proves that point leads out once the gate is open
            x, y = self.content.button_centre(self.room, ARROWS[direction])
            self.emit(f"down {num(x)} {num(y)}", f"up {num(x)} {num(y)}", "tick", "expect screen end")
        else:
            self.emit(f"tap @{ARROWS[direction]}.btn1", "tick", "expect screen end")
        self.label(f"{direction} (out)")
        if self.measure:
            self.emit("print text @scoreMc_319.scoreMc")
        else:
            self.emit(f"expect text @scoreMc_319.scoreMc {quote(str(counted['score']) + ' seconds!')}")
        if self.hints:
            used = self.hints_used
            self.emit(f"expect text hintsText {quote('' if not used else f'{used} hint' + ('s' if used > 1 else ''))}")
            self.unfinished_hints({"down": "h", "up": "s"}.get(direction))
        self.emit("# Play Again: the intro, then a new game with an empty record.", "tap playBtn2",
                  "expect screen intro", "expect record hand unset", "expect record po unset",
                  "expect record itm9 unset", *(["expect record hintsUsed unset"] if self.hints else []),
                  "tap startBtn2", "expect screen f", "expect record secs 0",
                  'expect record hand "empty"', *[f'expect record slot{n} "empty"' for n in range(1, PLACES + 1)])
        self.new_game()

    def boot(self):
        self.emit("# A new player: boot, splash, the menu's buttons, the intro, a new game in the courtyard.",
                  "tick 78", "expect screen menuz", "tick 28", "tap playBtn1", "expect screen intro",
                  "tap startBtn2", "expect screen f", "expect record secs 0", 'expect record hand "empty"',
                  *[f'expect record slot{n} "empty"' for n in range(1, PLACES + 1)])

    def walk(self, args):
        route, opts = args[0], dict(a.split("=", 1) if "=" in a else (a, "1") for a in args[1:])
        self.pace = int(opts.get("pace", 0))
        self.hoard = "hoard" in opts
        self.restarts = set(opts["restarts"].split(",")) if "restarts" in opts else set()
        if self.hints and route in ("h", "s") and not self.hoard and "from" not in opts and "to" not in opts:
            self.hint_route = self.src.route(route)
            self.walk_exit = self.src.hint_routes()[route]
        for step in self.src.route(route, opts.get("from"), opts.get("to")):
            self.run_step(step)
        self.pace, self.hoard, self.restarts, self.hint_route = 0, False, set(), None

    def run_step(self, step):
        self.step = step
        if step.id in self.restarts:
            self.restart()
        self.emit(f"# {step.id} ({step.room}) {step.title}")
        if self.hints:
            self.press_hint()
        for n, w, text in step.body:
            try:
                self.line(w, text)
            except SourceError as e:
                raise SourceError(f"line {n}: {e}")

    # -- the hint button
    def next_hint(self):
        return self.src.next_hint(self.record, self.facts, None not in self.places, self.hint_stick, self.hint_step,
                                  self.room)

    def press_hint(self):
        """Presses the hint button and expects the hint the state calls for, one level plainer on the same step;
        a text not shown before in this game counts once."""
        found = self.next_hint()
        if found is None:
            raise SourceError("no hint is left to show")
        hint, route, own = found
        was = self.hint_level if hint.id == self.hint_step else 0
        level = min(was + 1, 3)
        if (hint.id, level) not in self.hint_seen:
            self.hint_seen.add((hint.id, level))
            self.hints_used += 1
        self.hint_step, self.hint_level = hint.id, level
        if own:
            self.hint_stick = route
        text = hint.texts[level - 1]
        # A text that counts presses from the lock's settings is checked by the random games of
        # tests/unit/hint_play_test.cpp, which follow it; the walk does not keep those settings.
        self.emit("tap hintBtn", *([f"expect info {quote(text)}"] if "{" not in text else []),
                  f'expect record hintStep "{hint.id}"', f"expect record hintLevel {level}",
                  f"expect record hintsUsed {self.hints_used}")
        if self.hint_route is not None:
            self.check_next(hint)
        if hint.exit:
            if not self.src.can_do(hint, self.record, self.facts, False):
                raise SourceError(f"the way out {hint.id} is hinted at before it is open")
        else:
            self.shown.append((hint, self.step.id if self.step else "boot", route if own else None))

    def check_next(self, hint):
        """On a walk of one way out, a hint that this way out needs names the step the walk takes next (or the
        way out, open now); any other hint leads to the other way out, the nearer one."""
        if hint.exit and self.src.can_do(hint, self.record, self.facts, False):
            return
        if hint.id not in self.src.needed_by(self.walk_exit, self.record, self.facts):
            return
        steps, need = self.hint_route, self.src.needed_by(self.walk_exit, self.record, self.facts)
        at = steps.index(self.step)
        upcoming = next((st for st in steps[at:] if any(h.id in need for h in st.hints)), None)
        if upcoming is None or hint not in upcoming.hints:
            raise SourceError(f"at step {self.step.id} the hint names {hint.id}, not step "
                              f"{upcoming.id if upcoming else '(none)'} that the walk takes next")

    def unfinished_hints(self, finished_by=None):
        """Every hint shown was done later, unless it led only to the way out the game did not take."""
        left = [(h, at) for h, at, route in self.shown if route is None or route == finished_by or finished_by is None]
        if left:
            raise SourceError("hinted at and never done: " + ", ".join(f"{h.id} (shown at step {at})" for h, at in left))
        self.shown = []

    def settle_hints(self):
        """Every hint shown waits for progress the walk then makes: drop those it has made."""
        self.shown = [(h, at, r) for h, at, r in self.shown if not h.is_done(self.record, self.facts)]


def label_of(w):
    return " ".join(w[w.index(":") + 1:]) if ":" in w else ""


# ---------------------------------------------------------------- scenario scripts

def script(src, content, name, secs, measure=False):
    p = Player(src, content, name, secs, measure)
    p.out.append(f"# Generated by tools/walkthrough/generate.py from tools/walkthrough/walkthrough.src: do not edit.")
    lines = src.scenarios[name]
    if name in src.replays:
        other = src.replays[name]
        if other not in src.scenarios or other in src.replays:
            raise SourceError(f"scenario {name} replays {other}, which is no plain scenario")
        p.hints = True
        lines = lines + [ln for ln in src.scenarios[other] if ln[1][0] != "#"]
    p.run_lines(lines)
    try:
        p.unfinished_hints()
    except SourceError as e:
        raise SourceError(f"scenario {name}: {e}")
    return "\n".join(p.out) + "\n", p


# ---------------------------------------------------------------- the player's pages

def listing(src, content):
    """Each step's taps as the player reads them, worked out by walking the routes from a new game."""
    taps, dives = {}, {}
    for route in ("full", "h", "s"):
        p = Player(src, content, "listing", {}, True)
        p.boot()
        for step in src.route(route):
            p.listing, p.step = [], step
            measured = len(p.dives)
            for n, w, text in step.body:
                try:
                    p.line(w, text)
                except SourceError as e:
                    raise SourceError(f"line {n}: {e}")
            if step.id not in taps:
                taps[step.id] = p.listing
                if len(p.dives) > measured:
                    dives[step.id] = p.dives[-1]["actions"]
            p.listing = None
    return taps, dives


def route_note(step):
    if step.routes == {"h"}:
        return "Exit H"
    if step.routes == {"s", "full"}:
        return "Exit S"
    if step.routes == {"h", "full"}:
        return "Exit H; a check on the way to exit S"
    return ""


def page_md(src, taps, dives):
    out = [f"# {src.title}", "", "<!-- Generated by tools/walkthrough/generate.py from walkthrough.src: do not edit. -->", ""]
    for para in src.paras:
        out += [para, ""]
    out += ["Two ways out: **exit H**, down the stairway of the gatehouse (steps 1 to 21), and **exit S**, up through"
            " the sea cave (steps 1 to 20, then 22). Steps marked optional may be left out.", ""]
    act = None
    for step in src.steps:
        if step.act != act:
            act = step.act
            out += [f"## {act}", ""]
        notes = [n for n in (route_note(step), "optional" if step.optional else "") if n]
        where = src.rooms.get(step.room, step.room)
        out.append(f"### {step.id}. {step.title}" + (f" ({', '.join(notes)})" if notes else ""))
        out += ["", f"*In {where}.* " + " ".join(step.prose), ""]
        if step.id in dives:
            out += [f"Under water: {dives[step.id]} moves and presses, about {dives[step.id] * 1.5:g} seconds of 40.", ""]
        out += ["Taps: " + "; ".join(taps[step.id]) + ".", ""]
    return "\n".join(out).rstrip() + "\n"


def page_html(src, taps, dives):
    e = html.escape
    out = ["<!DOCTYPE html>", '<html lang="en">', "<head>", '<meta charset="utf-8">',
           '<meta name="viewport" content="width=device-width, initial-scale=1">', f"<title>{e(src.title)}</title>",
           "<!-- Generated by tools/walkthrough/generate.py from walkthrough.src: do not edit. -->",
           "<style>",
           "body{font-family:Lato,Helvetica,Arial,sans-serif;max-width:46em;margin:0 auto;padding:1em;"
           "background:#1d1712;color:#f4e6c8;line-height:1.5}",
           "h1,h2{color:#e8b75a}h3{color:#f0d9a0;margin-bottom:.3em}.where{font-style:italic;color:#cdb88f}",
           ".taps{background:#2b231b;border-left:3px solid #a8782f;padding:.4em .8em}.note{color:#9fc6d8}",
           "</style>", "</head>", "<body>", f"<h1>{e(src.title)}</h1>"]
    for para in src.paras:
        out.append(f"<p>{e(para)}</p>")
    out.append("<p>Two ways out: <strong>exit H</strong>, down the stairway of the gatehouse (steps 1 to 21), and "
               "<strong>exit S</strong>, up through the sea cave (steps 1 to 20, then 22). Steps marked optional may "
               "be left out.</p>")
    act = None
    for step in src.steps:
        if step.act != act:
            act = step.act
            out.append(f"<h2>{e(act)}</h2>")
        notes = [n for n in (route_note(step), "optional" if step.optional else "") if n]
        note = f' <span class="note">({e(", ".join(notes))})</span>' if notes else ""
        out.append(f'<h3 id="step-{e(step.id)}">{e(step.id)}. {e(step.title)}{note}</h3>')
        where = src.rooms.get(step.room, step.room)
        out.append(f'<p><span class="where">In {e(where)}.</span> {e(" ".join(step.prose))}</p>')
        if step.id in dives:
            out.append(f'<p class="note">Under water: {dives[step.id]} moves and presses, about '
                       f"{dives[step.id] * 1.5:g} seconds of 40.</p>")
        out.append(f'<p class="taps">Taps: {e("; ".join(taps[step.id]))}.</p>')
    out += ["</body>", "</html>"]
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------- the game's hint table

def hints_json(src):
    routes = src.hint_routes()
    steps = []
    for h in src.hints():
        if len(h.texts) != 3:
            raise SourceError(f"line {h.line}: hint {h.id} needs three texts")
        entry = {"id": h.id, "where": h.where}
        if h.exit:
            entry["exit"] = True
        else:
            entry["done"] = h.done
        if h.after:
            entry["after"] = h.after
        if h.needs:
            entry["needs"] = h.needs
        if h.takes:
            entry["takes"] = h.takes
        entry["texts"] = h.texts
        steps.append(entry)
    ids = [h.id for h in src.hints()]
    if len(set(ids)) != len(ids):
        raise SourceError("two hints share an id")
    # One line per route and per field of a step, so that a change to the source shows as a small diff.
    def line(v):
        return json.dumps(v, ensure_ascii=False)
    out = ["{", ' "generatedBy": ' + line("tools/walkthrough/generate.py from tools/walkthrough/walkthrough.src: do not edit") + ",",
           ' "routes": [']
    out += [f'  {{"name": {line(name)}, "exit": {line(exit.id)}}}' + ("," if i < len(routes) - 1 else "")
            for i, (name, exit) in enumerate(routes.items())]
    out += [" ],", ' "steps": [']
    for i, entry in enumerate(steps):
        fields = [f"   {line(k)}: {line(v)}" for k, v in entry.items() if k != "texts"]
        texts = ",\n".join(f"    {line(t)}" for t in entry["texts"])
        out += ["  {", ",\n".join(fields) + ",", f'   "texts": [\n{texts}\n   ]', "  }" + ("," if i < len(steps) - 1 else "")]
    out += [" ]", "}"]
    text = "\n".join(out) + "\n"
    if json.loads(text) != {"generatedBy": json.loads(text)["generatedBy"],
                            "routes": [{"name": n, "exit": e.id} for n, e in routes.items()], "steps": steps}:
        raise SourceError("the hint table does not read back as written")
    return text


# ---------------------------------------------------------------- driver

def outputs(measure=False):
    src = Source(SOURCE)
    content = Content()
    secs = {} if measure else load_secs()
    files, players = {}, {}
    for name in src.scenarios:
        if measure and name in src.replays:
            continue  # a replay counts the same seconds as the walk it replays
        text, player = script(src, content, name, secs, measure)
        files[os.path.join("tests", "scenarios", name + ".st")] = text
        players[name] = player
    if not measure:
        taps, dives = listing(src, content)
        files[os.path.join("docs", "walkthrough.md")] = page_md(src, taps, dives)
        files[os.path.join("docs", "walkthrough.html")] = page_html(src, taps, dives)
        files[os.path.join("content", "hints.json")] = hints_json(src)
    return files, players


def load_secs():
    if not os.path.exists(SECS):
        return {}
    return load_json(SECS)


def measure(binary):
    files, _ = outputs(measure=True)
    found = {}
    for path, text in sorted(files.items()):
        name = os.path.splitext(os.path.basename(path))[0]
        with tempfile.TemporaryDirectory() as data, tempfile.NamedTemporaryFile("w", suffix=".st") as f:
            f.write(text)
            f.flush()
            run = subprocess.run([binary, "--headless", "--data-dir", data, "--script", f.name],
                                 capture_output=True, text=True)
        landed = [l for l in run.stdout.splitlines() if l.startswith("line ")]
        if run.returncode != 0 or landed:
            print(f"{name}: exit {run.returncode}", *landed, run.stderr.strip(), sep="\n")
            continue
        values = run.stdout.splitlines()
        for i in range(0, len(values), 2):
            found[f"{name}#{i // 2 + 1}"] = {"secs": int(values[i]), "score": int(json.loads(values[i + 1]).split()[0])}
    with open(SECS, "w", encoding="utf-8") as f:
        json.dump(found, f, indent=1, sort_keys=True)
        f.write("\n")
    return found


def main(argv):
    if "--measure" in argv:
        binary = os.path.join(ROOT, "build", "sunken-temple")
        for k, v in sorted(measure(binary).items()):
            print(k, v)
        argv = [a for a in argv if a != "--measure"]
    files, players = outputs()
    if "--report" in argv:
        for name, p in players.items():
            for d in p.dives:
                print(f"{name}: dive {d['dive']}: {d['actions']} actions, {d['ticks']} ticks under water")
        return 0
    stale = []
    for rel, text in sorted(files.items()):
        path = os.path.join(ROOT, rel)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old != text:
            stale.append(rel)
            if "--check" not in argv:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
    if "--check" in argv and stale:
        print("out of date (run tools/walkthrough/generate.py):", ", ".join(stale))
        return 1
    for rel in stale:
        print("wrote", rel)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except SourceError as e:
        sys.exit(f"walkthrough.src: {e}")
