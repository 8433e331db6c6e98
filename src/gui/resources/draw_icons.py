#!/usr/bin/env python3
"""Draws Vorkel's icon set into icons/*.svg.

One visual language for every icon: flat fills, a dark ink outline of stroke width 2 on the 32 x 32
grid (1 on the 16 x 16 and 18 x 14 grids), corner radius 3 (1.5 on the small grids), one palette.
The SVGs use only what Qt SVG 6.4 draws (no clip paths, masks or filters): shapes that must be cut
by a frame are clipped here, in the generator.

Run from this folder: python3 draw_icons.py
"""

import math
import os

INK = "#2e3a4a"
PAPER = "#ffffff"
SKY = "#9ccbf0"
HILL_BACK = "#6fb585"
HILL_FRONT = "#3f8a5a"
SUN = "#f5b83d"
FILL = "#cfd8e2"  # the wallpaper's fill colour in the arrangement icons
FOLDER_BACK = "#e0a43a"
FOLDER_FRONT = "#f5c95a"
BLUE = "#2f7ed8"
GREEN = "#2f9e55"
RED = "#d9473d"
AMBER = "#f5b83d"

HERE = os.path.dirname(os.path.abspath(__file__))


def fmt(value):
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def pts(points):
    return " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)


# --- geometry ---------------------------------------------------------------------------------


def clip(polygon, rect):
    """Sutherland-Hodgman clipping of a polygon to an axis-aligned rectangle (x0, y0, x1, y1)."""
    x0, y0, x1, y1 = rect
    edges = [
        (lambda p: p[0] >= x0, lambda a, b: _cross_x(a, b, x0)),
        (lambda p: p[0] <= x1, lambda a, b: _cross_x(a, b, x1)),
        (lambda p: p[1] >= y0, lambda a, b: _cross_y(a, b, y0)),
        (lambda p: p[1] <= y1, lambda a, b: _cross_y(a, b, y1)),
    ]
    out = list(polygon)
    for inside, cross in edges:
        if not out:
            break
        src, out = out, []
        prev = src[-1]
        for cur in src:
            if inside(cur):
                if not inside(prev):
                    out.append(cross(prev, cur))
                out.append(cur)
            elif inside(prev):
                out.append(cross(prev, cur))
            prev = cur
    return out


def _cross_x(a, b, x):
    t = (x - a[0]) / (b[0] - a[0])
    return (x, a[1] + t * (b[1] - a[1]))


def _cross_y(a, b, y):
    t = (y - a[1]) / (b[1] - a[1])
    return (a[0] + t * (b[0] - a[0]), y)


def circle_points(cx, cy, r, n=20):
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n))
            for i in range(n)]


# --- the picture motif: sky, two hills and a sun ----------------------------------------------


def landscape(x, y, w, h, mirrored=False, upside_down=False):
    """(fill, polygon) pairs of a landscape filling the box; mirrored left-right or top-bottom."""

    def place(u, v):
        if mirrored:
            u = 1 - u
        if upside_down:
            u, v = 1 - u, 1 - v
        return (x + u * w, y + v * h)

    def ridge(base, amp, phase, steps=10):
        top = [(i / steps, base - amp * math.sin(math.pi * (i / steps) * 1.6 + phase))
               for i in range(steps + 1)]
        return [place(u, v) for u, v in top + [(1, 1), (0, 1)]]

    r = 0.16 * min(w, h)
    sun_u, sun_v = 0.74, 0.3
    sx, sy = place(sun_u, sun_v)
    return [
        (SKY, [place(0, 0), place(1, 0), place(1, 1), place(0, 1)]),
        (SUN, circle_points(sx, sy, r)),
        (HILL_BACK, ridge(0.62, 0.12, 0.3)),
        (HILL_FRONT, ridge(0.82, 0.1, 2.2)),
    ]


def shapes(items, rect):
    """Polygons clipped to rect, as SVG elements."""
    out = []
    for fill, polygon in items:
        cut = clip(polygon, rect)
        if len(cut) >= 3:
            out.append(f'<polygon fill="{fill}" points="{pts(cut)}"/>')
    return out


def frame(x, y, w, h, rx, sw, fill="none"):
    return (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="{fmt(rx)}" '
            f'fill="{fill}" stroke="{INK}" stroke-width="{fmt(sw)}"/>')


def picture(x, y, w, h, sw=2, rx=3, **kw):
    """A framed landscape picture; the frame's stroke is centred on the box's edge."""
    inner = (x + sw / 2, y + sw / 2, x + w - sw / 2, y + h - sw / 2)
    return shapes(landscape(x, y, w, h, **kw), inner) + [frame(x, y, w, h, rx, sw)]


def card(x, y, w, h, sw=2, rx=3):
    return [frame(x, y, w, h, rx, sw, PAPER)]


def stack(x, y, w, h):
    """A category: a picture in front of a second card."""
    return card(x + 6, y, w - 6, h - 6) + picture(x, y + 6, w - 6, h - 6)


def folder(x, y, w, h):
    tab = x + w * 0.42
    back = (f'<path d="M{fmt(x)},{fmt(y + 2)} q0,-2 2,-2 h{fmt(tab - x - 2)} l3,3 '
            f'h{fmt(x + w - tab - 5)} q2,0 2,2 v{fmt(h - 3)} h{fmt(-w)} z" fill="{FOLDER_BACK}" '
            f'stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>')
    return [back, frame(x, y + 7, w, h - 7, 3, 2, FOLDER_FRONT)]


def screen(x, y, w, h, content):
    """A wallpaper area: fill colour, the content clipped inside, a frame on top."""
    inner = (x + 1, y + 1, x + w - 1, y + h - 1)
    out = [f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="3" fill="{FILL}"/>']
    for box, kw in content:
        bx, by, bw, bh = box
        out += shapes(landscape(bx, by, bw, bh, **kw), inner)
        # a thin ink seam marks where a copy ends
        edge = clip([(bx, by), (bx + bw, by), (bx + bw, by + bh), (bx, by + bh)], inner)
        if len(edge) >= 3 and (bx > x + 1 or by > y + 1 or bx + bw < x + w - 1 or by + bh < y + h - 1):
            out.append(f'<polygon fill="none" stroke="{INK}" stroke-width="0.75" points="{pts(edge)}"/>')
    out.append(frame(x, y, w, h, 3, 2))
    return out


def monitor(content):
    """A monitor (32 grid) whose screen shows `content` (a list of copies as for screen())."""
    return screen(2, 3, 28, 20, content) + [
        f'<path d="M16,23 V27 M10,28 H22" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>'
    ]


def badge(cx, cy, color, symbol, r=7):
    """A round badge with a white symbol; a white halo parts it from what lies under it."""
    out = [f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{color}" stroke="{PAPER}" '
           f'stroke-width="2"/>']
    s = r * 0.5
    paths = {
        "plus": f"M{fmt(cx - s)},{fmt(cy)} H{fmt(cx + s)} M{fmt(cx)},{fmt(cy - s)} V{fmt(cy + s)}",
        "minus": f"M{fmt(cx - s)},{fmt(cy)} H{fmt(cx + s)}",
        "into": (f"M{fmt(cx)},{fmt(cy - s)} V{fmt(cy + s)} M{fmt(cx - s * 0.85)},{fmt(cy + s * 0.15)} "
                 f"L{fmt(cx)},{fmt(cy + s)} L{fmt(cx + s * 0.85)},{fmt(cy + s * 0.15)}"),
    }
    if symbol in paths:
        out.append(f'<path d="{paths[symbol]}" fill="none" stroke="{PAPER}" stroke-width="2" '
                   f'stroke-linecap="round" stroke-linejoin="round"/>')
    elif symbol == "sparkle":
        star = []
        for i in range(8):
            rr = s * 1.25 if i % 2 == 0 else s * 0.4
            a = math.pi / 4 * i - math.pi / 2
            star.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        out.append(f'<polygon fill="{PAPER}" points="{pts(star)}"/>')
    return out


def arrow(points, head, color=BLUE, sw=2.5):
    """A bold open arrow along a polyline (32 grid); `head` is the arrowhead's polyline."""
    return [f'<polyline fill="none" stroke="{INK}" stroke-width="{fmt(sw + 2)}" stroke-linecap="round" '
            f'stroke-linejoin="round" points="{pts(p)}"/>' for p in (points, head)] + [
        f'<polyline fill="none" stroke="{color}" stroke-width="{fmt(sw)}" stroke-linecap="round" '
        f'stroke-linejoin="round" points="{pts(p)}"/>' for p in (points, head)]


def turn_arrow(cx, cy, r, start_deg, sweep_deg):
    """A curved arrow on a circle, from start_deg turning by sweep_deg (positive: clockwise)."""
    n = 12
    pts_ = [(cx + r * math.cos(math.radians(start_deg + sweep_deg * i / n)),
             cy + r * math.sin(math.radians(start_deg + sweep_deg * i / n))) for i in range(n + 1)]
    end = math.radians(start_deg + sweep_deg)
    tx, ty = -math.sin(end), math.cos(end)  # the direction of travel for a clockwise sweep
    if sweep_deg < 0:
        tx, ty = -tx, -ty
    nx, ny = math.cos(end), math.sin(end)
    ex, ey = pts_[-1]
    size = 3.2
    head = [(ex - tx * size + nx * size, ey - ty * size + ny * size), (ex, ey),
            (ex - tx * size - nx * size, ey - ty * size - ny * size)]
    return arrow(pts_, head)


def bolt(x, y, scale, sw):
    shape = [(6, 0), (1, 9), (5, 9), (3, 16), (10, 6), (6, 6), (8, 0)]
    return [f'<polygon fill="{AMBER}" stroke="{INK}" stroke-width="{fmt(sw)}" stroke-linejoin="round" '
            f'points="{pts([(x + px * scale, y + py * scale) for px, py in shape])}"/>']


def sign(cx, cy, r, kind, sw):
    """The round blue sign of "About" (an i) and "Help" (a question mark)."""
    out = [f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{BLUE}" stroke="{INK}" '
           f'stroke-width="{fmt(sw)}"/>']
    u = r / 13
    if kind == "i":
        out.append(f'<circle cx="{fmt(cx)}" cy="{fmt(cy - 6 * u)}" r="{fmt(1.9 * u)}" fill="{PAPER}"/>')
        out.append(f'<path d="M{fmt(cx)},{fmt(cy - 1 * u)} V{fmt(cy + 7 * u)}" stroke="{PAPER}" '
                   f'stroke-width="{fmt(3.4 * u)}" stroke-linecap="round"/>')
    else:
        out.append(f'<path d="M{fmt(cx - 4.2 * u)},{fmt(cy - 3.5 * u)} a{fmt(4.4 * u)},{fmt(4.4 * u)} 0 1 1 '
                   f'{fmt(6.4 * u)},{fmt(3.9 * u)} c{fmt(-1.5 * u)},{fmt(1 * u)} {fmt(-2.2 * u)},{fmt(1.7 * u)} '
                   f'{fmt(-2.2 * u)},{fmt(3.6 * u)}" fill="none" stroke="{PAPER}" stroke-width="{fmt(3.2 * u)}" '
                   f'stroke-linecap="round" stroke-linejoin="round"/>')
        out.append(f'<circle cx="{fmt(cx)}" cy="{fmt(cy + 8 * u)}" r="{fmt(1.9 * u)}" fill="{PAPER}"/>')
    return out


# --- the icons --------------------------------------------------------------------------------

FULL = (3, 4, 26, 18)  # the copy that fills the monitor's screen
PORTRAIT_H = 18


def tiles(x0, y0, w, h, cols, rows, mirror_alternate=False):
    return [((x0 + i * w, y0 + j * h, w, h), {"mirrored": mirror_alternate and i % 2 == 1})
            for j in range(rows) for i in range(cols)]


def window_outline(dashed):
    dash = ' stroke-dasharray="3,2.5"' if dashed else ""
    return [f'<rect x="3" y="5" width="26" height="22" rx="3" fill="none" stroke="{INK}" '
            f'stroke-width="{1.5 if dashed else 2}"{dash}/>']


def toolbar_strip():
    return [f'<rect x="3" y="5" width="14" height="7" rx="2" fill="{BLUE}" stroke="{INK}" stroke-width="2"/>']


ARRANGE_SCREEN = (2, 5, 28, 22)


def arrangement(content, extra=()):
    return screen(*ARRANGE_SCREEN, content) + list(extra)


def build_icons():
    """(file name, view box width, view box height, elements)."""
    pw, ph = 12, 20  # a portrait picture fitted to the 28 x 22 screen (20 inner rows)
    cx = 2 + 14 - pw / 2
    nat_w, nat_h = 8, 7  # a picture's natural size in the tiling icons
    icons = {
        # main toolbar
        "ilIcons_0": monitor([(FULL, {})]) + bolt(19, 13, 0.95, 1.5),
        "ilIcons_1": sign(16, 16, 13, "i", 2),
        "ilIcons_2": picture(3, 4, 22, 17) + [
            f'<circle cx="20" cy="19" r="6" fill="{PAPER}" fill-opacity="0.55" stroke="{INK}" stroke-width="2"/>',
            f'<path d="M24.5,23.5 L29,28" stroke="{INK}" stroke-width="3.5" stroke-linecap="round"/>',
        ],
        "ilIcons_3": stack(2, 4, 26, 22) + badge(24, 24, GREEN, "plus"),
        "ilIcons_4": folder(2, 5, 24, 20) + badge(24, 24, GREEN, "plus"),
        "ilIcons_5": folder(2, 5, 24, 20) + badge(24, 24, BLUE, "into"),
        "ilIcons_6": picture(2, 6, 22, 17) + badge(24, 24, BLUE, "into"),
        "ilIcons_7": stack(2, 4, 26, 22) + badge(24, 24, RED, "minus"),
        "ilIcons_8": card(4, 3, 20, 24) + [
            f'<path d="M8,{y} H20" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>'
            for y in (9, 14, 19)
        ] + badge(24, 24, RED, "minus"),
        "ilIcons_9": stack(1, 8, 22, 20) + arrow([(26, 25), (26, 6)], [(21.5, 10.5), (26, 6), (30.5, 10.5)]),
        "ilIcons_10": picture(10, 8, 20, 16) + arrow([(14, 16), (2, 16)], [(6.5, 11.5), (2, 16), (6.5, 20.5)]),
        "ilIcons_11": stack(1, 3, 22, 20) + arrow([(26, 7), (26, 26)], [(21.5, 21.5), (26, 26), (30.5, 21.5)]),
        "ilIcons_12": picture(2, 8, 20, 16) + arrow([(18, 16), (30, 16)], [(25.5, 11.5), (30, 16), (25.5, 20.5)]),
        "ilIcons_13": window_outline(True) + toolbar_strip() + arrow([(26, 24), (16, 15)], [(16, 20), (16, 15), (21, 15)]),
        "ilIcons_14": window_outline(False) + toolbar_strip() + arrow([(15, 15), (25, 24)], [(25, 19), (25, 24), (20, 24)]),
        # arrangements (a portrait picture on a landscape screen)
        "ilIcons_15": arrangement([((11, 11, nat_w + 2, nat_h + 3), {})]),
        "ilIcons_16": arrangement([((cx, 6, pw, PORTRAIT_H + 2), {})]),
        "ilIcons_17": arrangement(tiles(3, 6, pw, PORTRAIT_H + 2, 3, 1, mirror_alternate=True)),
        "ilIcons_18": arrangement([((cx - pw, 6, pw, PORTRAIT_H + 2), {"mirrored": True}),
                                   ((cx, 6, pw, PORTRAIT_H + 2), {}),
                                   ((cx + pw, 6, pw, PORTRAIT_H + 2), {"mirrored": True})]),
        "ilIcons_19": arrangement(tiles(3, 6, nat_w, nat_h, 4, 3)),
        "ilIcons_20": arrangement(tiles(16 - nat_w / 2 - 2 * nat_w, 16 - nat_h / 2 - nat_h, nat_w, nat_h, 5, 3)),
        # turns
        "ilIcons_21": picture(3, 9, 26, 19) + arrow([(16, 14), (16, 2)], [(11.5, 6.5), (16, 2), (20.5, 6.5)]),
        "ilIcons_22": picture(3, 12, 18, 17) + turn_arrow(19, 12, 9, 200, 130),
        "ilIcons_23": picture(11, 12, 18, 17) + turn_arrow(13, 12, 9, 340, -130),
        "ilIcons_24": picture(3, 13, 20, 16, upside_down=True) + turn_arrow(16, 12, 10, 180, 180),
        "ilIcons_25": arrangement([((cx - pw, 6, pw, PORTRAIT_H + 2), {"mirrored": True}),
                                   ((cx, 6, pw, PORTRAIT_H + 2), {}),
                                   ((cx + pw, 6, pw, PORTRAIT_H + 2), {"mirrored": True})])
        + badge(24, 24, AMBER, "sparkle"),
        "ilIcons_26": sign(16, 16, 13, "?", 2),
    }
    out = [(name, 32, 32, body) for name, body in icons.items()]

    # tray menu (16 x 16)
    window16 = [f'<rect x="1" y="2" width="14" height="12" rx="1.5" fill="{PAPER}" stroke="{INK}" stroke-width="1"/>',
                f'<rect x="1.5" y="2.5" width="13" height="3" fill="{BLUE}"/>']
    window16 += shapes(landscape(2, 6, 12, 7.5), (1.5, 6, 14.5, 13.5))
    window16 += [f'<rect x="1" y="2" width="14" height="12" rx="1.5" fill="none" stroke="{INK}" stroke-width="1"/>',
                 f'<path d="M1.5,5.5 H14.5" stroke="{INK}" stroke-width="1"/>']
    out += [
        ("imPm_0", 16, 16, window16),
        ("imPm_1", 16, 16, screen_small() + bolt(8.6, 6, 0.62, 1)),
        ("imPm_2", 16, 16, sign(8, 8, 7, "i", 1)),
        ("ilList_0", 16, 16, picture(1, 3, 14, 11, sw=1, rx=1.5)),
    ]

    # category type marks (18 x 14)
    eye = [f'<path d="M1.5,7 Q9,-1 16.5,7 Q9,15 1.5,7 Z" fill="{PAPER}" stroke="{INK}" stroke-width="1" '
           f'stroke-linejoin="round"/>',
           f'<circle cx="9" cy="7" r="3.2" fill="{BLUE}" stroke="{INK}" stroke-width="1"/>',
           f'<circle cx="9" cy="7" r="1.3" fill="{INK}"/>',
           f'<circle cx="10.1" cy="5.9" r="0.7" fill="{PAPER}"/>']
    rows = []
    for y in (3, 7, 11):
        rows.append(f'<rect x="2.5" y="{y - 1.5}" width="3" height="3" rx="0.5" fill="{BLUE}" stroke="{INK}" '
                    f'stroke-width="1"/>')
        rows.append(f'<path d="M8,{y} H16" stroke="{INK}" stroke-width="1.5" stroke-linecap="round"/>')
    out += [("il1814_0", 18, 14, eye), ("il1814_1", 18, 14, rows)]
    return out


def screen_small():
    inner = (1.5, 2.5, 14.5, 11.5)
    return ([f'<rect x="1" y="2" width="14" height="10" rx="1.5" fill="{FILL}"/>']
            + shapes(landscape(1, 2, 14, 10), inner)
            + [frame(1, 2, 14, 10, 1.5, 1),
               f'<path d="M8,12 V14 M5,14.5 H11" stroke="{INK}" stroke-width="1" stroke-linecap="round"/>'])


def program_icon():
    """The program's icon (64 grid): two pictures of a catalogue on a blue tile."""
    body = [f'<rect x="3" y="3" width="58" height="58" rx="12" fill="{BLUE}" stroke="{INK}" stroke-width="2"/>',
            f'<rect x="18" y="9" width="37" height="29" rx="3" fill="{PAPER}" fill-opacity="0.65" stroke="{INK}" '
            f'stroke-width="2"/>']
    x, y, w, h = 8, 18, 46, 37
    body.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="4" fill="{PAPER}" stroke="{INK}" stroke-width="2"/>')
    body += shapes(landscape(x + 4, y + 4, w - 8, h - 8), (x + 4, y + 4, x + w - 4, y + h - 4))
    return ("vorkel", 64, 64, body)


def write_svg(path, width, height, body, title):
    lines = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
             f'viewBox="0 0 {width} {height}">',
             f"  <title>{title}</title>"]
    lines += [f"  {element}" for element in body]
    lines.append("</svg>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


TITLES = {
    "ilIcons_0": "Change Wallpaper Now", "ilIcons_1": "About", "ilIcons_2": "Preview mode",
    "ilIcons_3": "Add new category", "ilIcons_4": "Add Folder as new Category",
    "ilIcons_5": "Add Folder into current Category", "ilIcons_6": "Add Pictures into current Category",
    "ilIcons_7": "Remove Category", "ilIcons_8": "Remove Picture(s)/Folder(s) from List",
    "ilIcons_9": "Category back", "ilIcons_10": "Picture back", "ilIcons_11": "Category forward",
    "ilIcons_12": "Picture forward", "ilIcons_13": "Minimize", "ilIcons_14": "Maximize",
    "ilIcons_15": "No Stretch", "ilIcons_16": "Stretch", "ilIcons_17": "Stretch and Tile from border",
    "ilIcons_18": "Stretch and Tile from center", "ilIcons_19": "Tile from border",
    "ilIcons_20": "Tile from center", "ilIcons_21": "no turn", "ilIcons_22": "turn right 90",
    "ilIcons_23": "turn left 90", "ilIcons_24": "turn 180", "ilIcons_25": "Auto", "ilIcons_26": "Help",
    "imPm_0": "Open Vorkel", "imPm_1": "Switch NOW!", "imPm_2": "About", "ilList_0": "Picture",
    "il1814_0": "Monitoring", "il1814_1": "Listed", "vorkel": "Vorkel",
}


def main():
    folder_path = os.path.join(HERE, "icons")
    os.makedirs(folder_path, exist_ok=True)
    icons = build_icons() + [program_icon()]
    assert sorted(name for name, *_ in icons) == sorted(TITLES), "every icon needs its title"
    for name, width, height, body in icons:
        write_svg(os.path.join(folder_path, name + ".svg"), width, height, body, TITLES[name])


if __name__ == "__main__":
    main()
