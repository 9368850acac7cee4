"""The one drawing kit of the game's art: palette, SVG documents and gradients, shapes, light and lettering.

Every generator under tools/art draws with these helpers only, so the whole game keeps one look (warm
torch-lit stone above, blue-green water below) and one way of writing SVG: plain shapes, gradients and
fill-/stroke-opacity, no filters and no element opacity, because librsvg rasterizes those in extra passes.

    from kit import *            # palette, svg, shapes, light, text
    from kit import stone, water # scenery pieces of the dry temple and of the flooded halls
    from kit import out          # where the generated files go
"""
from .palette import *  # noqa: F401,F403
from .svg import *  # noqa: F401,F403
from .shapes import *  # noqa: F401,F403
from .light import *  # noqa: F401,F403
from .text import *  # noqa: F401,F403
