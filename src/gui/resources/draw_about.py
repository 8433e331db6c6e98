#!/usr/bin/env python3
"""Draws the about box artwork (about.svg) and writes its shape (about_shape.h).

The about box is a borderless 342 x 482 window whose shape is an outline polygon traced around the
artwork, with three holes cut into it (odd-even fill, holes combined by exclusive-or). The same
vertices draw the artwork's edge here and make the window's region in the program, so the two
always match. The labels and the "OK" button of the about box sit on the pale cloud at the top and on
the sky; the outline keeps them inside and the holes keep clear of them.

Run from this folder: python3 draw_about.py
"""

import math
import os
import shutil
import subprocess

import draw_icons as art

WIDTH, HEIGHT = 342, 482
FORM_YELLOW = "#ffff80"  # the about box's own background colour
CLOUD = "#ffffcc"
SKY_TOP = "#bfe1f7"
LEFT, RIGHT = 18, 324  # the card's sides
CLOUD_BASE = 160  # where the cloud meets the picture
GRASS_TOP = 440  # the grass edge's baseline

# Places that must stay inside the window's shape and off the holes: (left, top, width, height).
LABELS = {"Label3": (94, 85, 150, 14), "Label2": (105, 100, 200, 17),
          "Label1": (128, 120, 170, 17), "bOK": (260, 249, 35, 25)}


def scallops(anchors, per_bump, centre, sag_ratio):
    """Round bumps between consecutive anchors, bulging away from `centre`; the first anchor and
    `per_bump` points for every bump (its last point is the next anchor)."""
    cx, cy = centre
    points = [anchors[0]]
    for (x0, y0), (x1, y1) in zip(anchors, anchors[1:]):
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        chord = math.hypot(x1 - x0, y1 - y0)
        nx, ny = -(y1 - y0) / chord, (x1 - x0) / chord
        if nx * (mx - cx) + ny * (my - cy) < 0:
            nx, ny = -nx, -ny
        sag = chord * sag_ratio
        for i in range(1, per_bump + 1):
            t = i / per_bump
            bulge = math.sin(math.pi * t) * sag
            points.append((x0 + (x1 - x0) * t + nx * bulge, y0 + (y1 - y0) * t + ny * bulge))
    return points


def cloud_edge():
    """Scallops from the left side's base, over the top, to the right side's base (clockwise)."""
    anchors = [(LEFT, CLOUD_BASE), (LEFT - 4, 118), (LEFT + 2, 78), (42, 46), (86, 30), (140, 24),
               (196, 26), (250, 32), (292, 48), (322, 80), (328, 118), (RIGHT, CLOUD_BASE)]
    return scallops(anchors, 10, ((LEFT + RIGHT) / 2, 110), 0.28)


def grass_edge():
    """Bushes from the bottom-right corner to the bottom-left one (55 vertices)."""
    xs = [RIGHT, 272, 222, 170, 120, 68, LEFT]
    ys = [GRASS_TOP, GRASS_TOP + 10, GRASS_TOP + 4, GRASS_TOP + 12, GRASS_TOP + 6, GRASS_TOP + 10, GRASS_TOP]
    return scallops(list(zip(xs, ys)), 9, ((LEFT + RIGHT) / 2, 300), 0.3)


def rounded(points):
    out = []
    for x, y in points:
        p = (int(round(x)), int(round(y)))
        if not out or out[-1] != p:
            out.append(p)
    return out


def outline():
    cloud = rounded(cloud_edge())
    grass = rounded(grass_edge())
    polygon = cloud + grass
    assert len(polygon) == 166, len(polygon)
    return polygon


def regular(cx, cy, r, n, phase=-math.pi / 2, inner=None):
    """A regular n-gon, or a star of n points when `inner` gives the inner radius."""
    out = []
    steps = 2 * n if inner else n
    for i in range(steps):
        rr = inner if inner and i % 2 else r
        a = phase + 2 * math.pi * i / steps
        out.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return rounded(out)


def holes():
    """Three windows onto the desktop in the sky: a hexagon, a star and a round one."""
    return {
        "hexagon": regular(214, 206, 15, 6, phase=0),
        "star": regular(146, 262, 22, 5, inner=9),
        "round": regular(70, 214, 16, 11),
    }


def hills():
    """Two hill ridges across the picture, down to below the grass edge."""
    def ridge(base, amp, freq, phase):
        top = [(LEFT + (RIGHT - LEFT) * i / 24,
                base - amp * math.sin(math.pi * freq * i / 24 + phase)) for i in range(25)]
        return top + [(RIGHT, HEIGHT), (LEFT, HEIGHT)]
    return [(art.HILL_BACK, ridge(330, 26, 1.6, 0.4)), (art.HILL_FRONT, ridge(380, 22, 2.2, 2.0)),
            ("#2f7548", ridge(420, 10, 3.1, 1.0))]


def inside(point, polygon):
    """Odd-even test of a point against a polygon."""
    x, y = point
    result = False
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            result = not result
    return result


def check_shape():
    """Refuses a shape that cuts off a label or the button or leaves the window."""
    poly = outline()
    cut = list(holes().values())
    assert [len(h) for h in cut] == [6, 10, 11]
    for x, y in poly + [p for h in cut for p in h]:
        assert 0 <= x < WIDTH and 0 <= y < HEIGHT, (x, y)
    for hole in cut:
        assert all(inside(p, poly) for p in hole), "a hole leaves the outline"
    for name, (x, y, w, h) in LABELS.items():
        samples = [(x + w * i / 20, y + h * j / 4) for i in range(21) for j in range(5)]
        for p in samples:
            assert inside(p, poly), f"{name} leaves the outline at {p}"
            assert not any(inside(p, hole) for hole in cut), f"{name} falls into a hole at {p}"
        for hole in cut:
            assert not any(x <= hx <= x + w and y <= hy <= y + h for hx, hy in hole), name


def svg():
    poly = outline()
    shape = " ".join(f"{x},{y}" for x, y in poly)
    e = [f'<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
         f'<stop offset="0" stop-color="{SKY_TOP}"/><stop offset="1" stop-color="{art.SKY}"/>'
         f'</linearGradient></defs>',
         f'<rect width="{WIDTH}" height="{HEIGHT}" fill="{FORM_YELLOW}"/>']
    # the picture: sky, sun, hills; clipped to the card's box, the outline is drawn over its edge
    box = (LEFT, CLOUD_BASE - 40, RIGHT, HEIGHT)
    e.append(f'<rect x="{LEFT}" y="{CLOUD_BASE - 40}" width="{RIGHT - LEFT}" height="{440 - CLOUD_BASE}" '
             f'fill="url(#sky)"/>')
    e.append(f'<circle cx="286" cy="196" r="26" fill="{art.SUN}" stroke="{art.INK}" stroke-width="2"/>')
    for fill, polygon in hills():
        e += art.shapes([(fill, polygon)], box)
    # small pictures standing in the grass, as in a catalogue
    for x, y, w, h in ((52, 356, 54, 40), (236, 346, 60, 44)):
        e += art.picture(x, y, w, h)
    # outside the grass edge nothing is shown: paint the form colour below it
    below = rounded(grass_edge())
    e.append(f'<polygon fill="{FORM_YELLOW}" points="{art.pts(below + [(LEFT, HEIGHT), (RIGHT, HEIGHT)])}"/>')
    # the cloud that carries the labels
    cloud = rounded(cloud_edge())
    e.append(f'<polygon fill="{CLOUD}" points="{art.pts(cloud)}"/>')
    e.append(f'<path d="M{LEFT},{CLOUD_BASE} C100,{CLOUD_BASE + 14} 240,{CLOUD_BASE + 14} {RIGHT},{CLOUD_BASE}" '
             f'fill="none" stroke="{art.INK}" stroke-width="2"/>')
    # the program's icon beside the labels
    name, vw, vh, body = art.program_icon()
    e.append('<g transform="translate(28,80) scale(0.9)">')
    e += [f"  {element}" for element in body]
    e.append("</g>")
    # the window's edge and the holes' rims
    e.append(f'<polygon fill="none" stroke="{art.INK}" stroke-width="5" stroke-linejoin="round" points="{shape}"/>')
    for hole in holes().values():
        e.append(f'<polygon fill="{FORM_YELLOW}" stroke="{art.INK}" stroke-width="4" stroke-linejoin="round" '
                 f'points="{" ".join(f"{x},{y}" for x, y in hole)}"/>')
    lines = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
             f'viewBox="0 0 {WIDTH} {HEIGHT}">', "  <title>About Vorkel</title>"]
    lines += [f"  {element}" for element in e]
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def header():
    def array(name, points, what):
        rows = []
        line = "   "
        for x, y in points:
            item = f" {{{x}, {y}}},"
            if len(line) + len(item) > 99:
                rows.append(line)
                line = "   "
            line += item
        rows.append(line)
        body = "\n".join(rows)
        return (f"// {what}\ninline constexpr std::array<AboutVertex, {len(points)}> {name}{{{{\n"
                f"{body}\n}}}};\n")

    h = holes()
    parts = [
        "#pragma once\n",
        "#include <array>\n",
        "// The shape of the about box (342 x 482): an outline traced around about.svg and three holes.",
        "// Build the window's mask as QRegion(outline, Qt::OddEvenFill) XOR each hole's QRegion (also",
        "// odd-even). Written by draw_about.py together with about.svg, so that the two match.",
        "namespace vorkel::gui {\n",
        "struct AboutVertex {\n    int x;\n    int y;\n};\n",
        array("kAboutOutline", outline(), "The outline, clockwise from the left end of the cloud's base."),
        array("kAboutHoleHexagon", h["hexagon"], "A hexagonal hole in the sky."),
        array("kAboutHoleStar", h["star"], "A star-shaped hole in the sky."),
        array("kAboutHoleRound", h["round"], "A round hole in the sky."),
        "inline constexpr int kAboutWidth = 342;",
        "inline constexpr int kAboutHeight = 482;\n",
        "}  // namespace vorkel::gui",
    ]
    return "\n".join(parts) + "\n"


def main():
    check_shape()
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "about.svg"), "w", encoding="utf-8") as f:
        f.write(svg())
    shape_header = os.path.join(here, "about_shape.h")
    with open(shape_header, "w", encoding="utf-8") as f:
        f.write(header())
    if shutil.which("clang-format"):
        subprocess.run(["clang-format", "-i", shape_header], check=True)


if __name__ == "__main__":
    main()
