"""Builds build/art-raster from tools/art/raster.c for the scripts that rasterize with librsvg.

The compiler is run with an argument list, never through a shell, so that a checkout whose path holds a blank (or
any other character a shell reads) builds it the same."""
import os
import shlex
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "raster.c")
TOOL = os.path.normpath(os.path.join(HERE, "..", "..", "build", "art-raster"))


def command(tool=TOOL):
    """The compiler's arguments: pkg-config's flags split as a shell would split them, the paths left whole."""
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "librsvg-2.0", "cairo"], check=True,
                           capture_output=True, text=True).stdout
    return ["cc", "-O2", "-o", tool, SOURCE] + shlex.split(flags)


def build(tool=TOOL, capture=False):
    """Compiles the tool; returns the finished process (check=True unless `capture`, which keeps its output)."""
    os.makedirs(os.path.dirname(tool), exist_ok=True)
    if capture:
        return subprocess.run(command(tool), capture_output=True, text=True)
    return subprocess.run(command(tool), check=True)


def ensure(tool=TOOL):
    """The tool, built again when raster.c is newer."""
    if not os.path.exists(tool) or os.path.getmtime(tool) < os.path.getmtime(SOURCE):
        build(tool)
    return tool
