"""Lettering drawn into pictures: always the game's own font, Lato, shipped with it."""
from .svg import f

__all__ = ["label"]


def label(x, y, s, size, fill, weight=900, anchor="middle", extra=""):
    ex = " " + extra.strip() if extra and extra.strip() else ""
    return (f'<text x="{f(x)}" y="{f(y)}" font-family="Lato" font-weight="{weight}" font-size="{f(size)}" '
            f'text-anchor="{anchor}" fill="{fill}"{ex}>{s}</text>')
