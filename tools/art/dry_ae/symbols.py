"""The cycle-button symbols (sun, moon, star, wave, eye), drawn alike on tags, plates and buttons."""
import math

from common import OUTLINE, circle, ellipse, f, path, poly


def sun(cx, cy, r, fill="#f2c230", ray="#f2c230", line=OUTLINE):
    out = []
    for i in range(8):
        a = math.radians(i * 45)
        out.append(path(f"M{f(cx + r * 0.62 * math.cos(a))},{f(cy + r * 0.62 * math.sin(a))} "
                        f"L{f(cx + r * math.cos(a))},{f(cy + r * math.sin(a))}", stroke=line, sw=r * 0.2 + 2))
        out.append(path(f"M{f(cx + r * 0.62 * math.cos(a))},{f(cy + r * 0.62 * math.sin(a))} "
                        f"L{f(cx + r * math.cos(a))},{f(cy + r * math.sin(a))}", stroke=ray, sw=r * 0.2))
    out.append(circle(cx, cy, r * 0.5, fill, line, max(1.5, r * 0.08)))
    return "".join(out)


def moon(cx, cy, r, fill="#f4f0e4", line=OUTLINE):
    """Crescent with its horns to the right."""
    ro = r * 0.9
    ri = ro * 0.78
    # outer arc on the left, inner arc (offset to the right) closing it
    top = (cx + ro * 0.42, cy - ro * 0.9)
    bot = (cx + ro * 0.42, cy + ro * 0.9)
    d = (f"M{f(top[0])},{f(top[1])} A{f(ro)},{f(ro)} 0 1 0 {f(bot[0])},{f(bot[1])} "
         f"A{f(ri)},{f(ri)} 0 1 1 {f(top[0])},{f(top[1])} Z")
    return path(d, fill, line, max(1.5, r * 0.08))


def star(cx, cy, r, fill="#f2c230", line=OUTLINE):
    p = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        rr = r if i % 2 == 0 else r * 0.42
        p.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(p, fill, line, max(1.5, r * 0.08))


def wave(cx, cy, r, color="#3f7fd0", line=OUTLINE):
    out = []
    w = r * 0.95
    for k in (-1, 0, 1):
        y = cy + k * r * 0.52
        d = (f"M{f(cx - w)},{f(y)} q{f(w / 4)},{f(-r * 0.3)} {f(w / 2)},0 t{f(w / 2)},0 t{f(w / 2)},0 "
             f"t{f(w / 2)},0")
        out.append(path(d, stroke=line, sw=r * 0.26 + 3))
        out.append(path(d, stroke=color, sw=r * 0.26))
    return "".join(out)


def eye(cx, cy, r, white="#f4f0e4", iris="#3e9a44", line=OUTLINE):
    w, h = r, r * 0.55
    d = f"M{f(cx - w)},{f(cy)} Q{f(cx)},{f(cy - h * 1.5)} {f(cx + w)},{f(cy)} Q{f(cx)},{f(cy + h * 1.5)} {f(cx - w)},{f(cy)}Z"
    return (path(d, white, line, max(1.5, r * 0.08)) + circle(cx, cy, r * 0.36, iris, line, max(1, r * 0.05))
            + circle(cx, cy, r * 0.15, line) + circle(cx - r * 0.1, cy - r * 0.1, r * 0.06, "#ffffff"))


def chest_icon(cx, cy, s, fill="#8a5a2c", line=OUTLINE):
    """A tiny chest: the grey eye's 'set on the chest' mark."""
    return (path(f"M{f(cx - s)},{f(cy - s * 0.2)} Q{f(cx)},{f(cy - s * 1.0)} {f(cx + s)},{f(cy - s * 0.2)}Z",
                 fill, line, 1.5)
            + poly([(cx - s, cy - s * 0.2), (cx + s, cy - s * 0.2), (cx + s, cy + s * 0.7), (cx - s, cy + s * 0.7)],
                   fill, line, 1.5)
            + poly([(cx - s * 0.2, cy - s * 0.3), (cx + s * 0.2, cy - s * 0.3), (cx + s * 0.2, cy + s * 0.2),
                    (cx - s * 0.2, cy + s * 0.2)], "#e0b04a", line, 1))


ORDER = [sun, moon, star, wave, eye]   # setting 1..5 of the chest-1 buttons
