"""The game's colours: the torch-lit temple above the water line and the drowned halls below it."""

# temple stone and torchlight
SHADOW = "#1c130d"
DARK_STONE = "#3b2a1e"
STONE = "#6e5238"
LIT_STONE = "#a8804f"
HIGHLIGHT = "#d9b27a"
TORCH = "#ffb347"
RIM = "#fff3d0"
OUTLINE = "#1a120c"
GOLD = "#e0b04a"
BRONZE = "#b8863b"
NIGHT = "#17202e"
JUNGLE_D = "#2f5a2a"
JUNGLE_L = "#5d8c3a"

# short names the room generators use
DARK = DARK_STONE
LIT = LIT_STONE
HI = HIGH = HIGHLIGHT
GLOW = TORCH
JUNGLE = JUNGLE_D
JUNGLE_LT = JUNGLE_L

# the drowned halls
ABYSS = "#06161d"
DEEP = "#0b2e3a"
WATER = "#145e6a"
WATER_LIT = "#2f8f8c"
CAUSTIC = "#9fe3d6"
SAND = "#8a7a55"
