"""opengl_maps.py: the OpenGL and EGL libraries a running process has
mapped, from /proc/PID/maps, for the window's tests and the benchmark that
keeps OpenGL out of the game."""

import os
import re

# The dispatchers, Mesa's drivers and the compiler its software one needs;
# not the small libraries that SDL 2 links itself (libgbm, libwayland-egl),
# which load no driver. Under Wine, also Windows' OpenGL and Direct3D.
GRAPHICS = re.compile(r"^(libGL|libGLX|libEGL|libOpenGL|libGLES|libLLVM|"
                      r"libgallium|.*_dri)[^/]*\.so|(?i:^(opengl32|wined3d|"
                      r"ddraw|d3d[0-9]*|dxgi|winevulkan)\.(dll|so)$)")


def opengl_libraries(pid):
    """The file names of the OpenGL and EGL libraries mapped, sorted."""
    found = set()
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            fields = line.split(maxsplit=5)
            name = os.path.basename(fields[5].strip()) if len(fields) > 5 else ""
            if GRAPHICS.match(name):
                found.add(name)
    return sorted(found)
