#!/usr/bin/env python3
"""Writes the four suction-case pictures (resources/images/case_a.svg ... case_d.svg and their "_en"
variants) from one description, so that the four drawings share every dimension, colour and symbol.

The SVG files are the sources that the program and the build use; run this script again after changing the
drawing here (python3 artwork/case_pictures.py). Only SVG Tiny 1.2 features are used (no filters, masks, CSS
classes or tspan offsets), because the window paints the pictures with QtSvg.

View box 640 x 400 (16 : 10): the window's picture area and the report's 120 x 75 mm picture.
"""
import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "resources" / "images"

WORDS = {
    "bs": {"axis": "osa pumpe", "pipe": "usisni cjevovod", "gas": "pritisak / vakuum"},
    "en": {"axis": "pump axis", "pipe": "suction pipe", "gas": "pressure / vacuum"},
}

FONT = "DejaVu Sans"
C_PRIMARY = "#1a2a6c"
C_TEXT = "#2c3e50"
C_BORDER = "#c8d0da"
C_GRAY = "#6b7280"
C_AXIS = "#c0392b"
C_STEEL = "#5d6d82"
C_STEEL_LIGHT = "#8795a8"

# Advance widths of the DejaVu faces (em) for placing subscripts beside their symbols.
OBLIQUE_W = {"H": 0.752, "p": 0.635}
REGULAR_W = {"s": 0.521, "e": 0.615, "a": 0.613, "t": 0.392, "m": 0.974}

DIM_X = 104          # the H_s dimension line
TANK_L, TANK_R = 130, 320
PUMP_X = 470         # centre of the pump casing
CASING_R = 34
INLET_X = PUMP_X - CASING_R - 2


def text_width(s, table, size):
    return sum(table.get(ch, 0.6) for ch in s) * size


def symbol(x, y, main, sub, size=20, anchor="start", colour=C_PRIMARY):
    """A quantity symbol: italic letter with an upright descriptive subscript."""
    sub_size = size * 0.68
    w_main = text_width(main, OBLIQUE_W, size)
    w = w_main + text_width(sub, REGULAR_W, sub_size)
    if anchor == "end":
        x -= w
    elif anchor == "middle":
        x -= w / 2
    return (
        f'<text x="{x:.1f}" y="{y:.1f}" font-family="{FONT}" font-size="{size}" font-style="italic" '
        f'fill="{colour}">{main}</text>\n'
        f'<text x="{x + w_main + 0.5:.1f}" y="{y + size * 0.28:.1f}" font-family="{FONT}" '
        f'font-size="{sub_size:.1f}" fill="{colour}">{sub}</text>\n'
    )


def label(x, y, text, size=13, anchor="start", colour=C_TEXT, weight="normal"):
    return (f'<text x="{x:.1f}" y="{y:.1f}" font-family="{FONT}" font-size="{size}" font-weight="{weight}" '
            f'text-anchor="{anchor}" fill="{colour}">{text}</text>\n')


def hatch(x1, x2, y, depth=9, step=10):
    """Ground line with the usual hatching below it."""
    s = f'<line x1="{x1}" y1="{y}" x2="{x2}" y2="{y}" stroke="{C_TEXT}" stroke-width="2"/>\n'
    s += f'<g stroke="{C_GRAY}" stroke-width="1">\n'
    x = x1 + 4
    while x + depth <= x2 + 0.1:
        s += f'  <line x1="{x}" y1="{y + depth}" x2="{x + depth}" y2="{y}"/>\n'
        x += step
    return s + "</g>\n"


def arrow_head(x, y, direction, size=10, colour=C_PRIMARY):
    """Filled arrow head with its tip at (x, y), pointing up, down, left or right."""
    h = size
    w = size * 0.32
    pts = {
        "up": [(x, y), (x - w, y + h), (x + w, y + h)],
        "down": [(x, y), (x - w, y - h), (x + w, y - h)],
        "right": [(x, y), (x - h, y - w), (x - h, y + w)],
        "left": [(x, y), (x + h, y - w), (x + h, y + w)],
    }[direction]
    p = " ".join(f"{px:.1f},{py:.1f}" for px, py in pts)
    return f'<polygon points="{p}" fill="{colour}"/>\n'


def flow_mark(x, y, direction):
    """Direction of flow, drawn on the pipe's centre line."""
    return arrow_head(x, y, direction, size=11, colour=C_PRIMARY)


def pipe(d):
    """Suction pipe full of liquid: dark walls, liquid inside."""
    return (f'<path d="{d}" fill="none" stroke="{C_TEXT}" stroke-width="16" stroke-linejoin="round"/>\n'
            f'<path d="{d}" fill="none" stroke="#a9d2fb" stroke-width="10" stroke-linejoin="round"/>\n')


def level_mark(x, y):
    """The standard free-surface mark: an open triangle on the surface with two short lines below it."""
    return (f'<polygon points="{x - 8},{y - 14} {x + 8},{y - 14} {x},{y - 1}" fill="#ffffff" '
            f'stroke="{C_PRIMARY}" stroke-width="1.6" stroke-linejoin="round"/>\n'
            f'<line x1="{x - 9}" y1="{y + 6}" x2="{x + 9}" y2="{y + 6}" stroke="{C_PRIMARY}" stroke-width="1.6"/>\n'
            f'<line x1="{x - 5}" y1="{y + 11}" x2="{x + 5}" y2="{y + 11}" stroke="{C_PRIMARY}" stroke-width="1.6"/>\n')


def pump(cy):
    """End-suction centrifugal pump with coupling and motor on a common base plate."""
    cx = PUMP_X
    base_top = cy + 40
    s = "<!-- pump unit -->\n"
    # base plate and pump foot
    s += f'<rect x="{cx - 52}" y="{base_top}" width="196" height="10" fill="{C_STEEL_LIGHT}" stroke="{C_TEXT}" stroke-width="1.5"/>\n'
    s += (f'<path d="M{cx - 20} {cy + 24} L{cx + 20} {cy + 24} L{cx + 28} {base_top} L{cx - 28} {base_top} Z" '
          f'fill="{C_STEEL}" stroke="{C_TEXT}" stroke-width="1.5"/>\n')
    # discharge nozzle (up) with flange
    s += f'<rect x="{cx + 6}" y="{cy - 74}" width="26" height="50" fill="{C_STEEL}" stroke="{C_TEXT}" stroke-width="1.5"/>\n'
    s += f'<rect x="{cx + 1}" y="{cy - 82}" width="36" height="8" rx="1" ry="1" fill="{C_STEEL_LIGHT}" stroke="{C_TEXT}" stroke-width="1.5"/>\n'
    s += arrow_head(cx + 19, cy - 92, "up", size=12)
    s += f'<line x1="{cx + 19}" y1="{cy - 84}" x2="{cx + 19}" y2="{cy - 100}" stroke="{C_PRIMARY}" stroke-width="2"/>\n'
    # casing
    s += f'<circle cx="{cx}" cy="{cy}" r="{CASING_R}" fill="{C_STEEL}" stroke="{C_TEXT}" stroke-width="2"/>\n'
    s += f'<circle cx="{cx}" cy="{cy}" r="{CASING_R - 9}" fill="{C_STEEL_LIGHT}" stroke="{C_TEXT}" stroke-width="1"/>\n'
    # bearing bracket, coupling guard, motor
    s += f'<rect x="{cx + CASING_R - 2}" y="{cy - 11}" width="22" height="22" fill="{C_STEEL}" stroke="{C_TEXT}" stroke-width="1.5"/>\n'
    s += f'<rect x="{cx + 54}" y="{cy - 15}" width="14" height="30" rx="2" ry="2" fill="#e0a526" stroke="{C_TEXT}" stroke-width="1.5"/>\n'
    s += f'<rect x="{cx + 68}" y="{cy - 28}" width="74" height="56" rx="5" ry="5" fill="{C_STEEL}" stroke="{C_TEXT}" stroke-width="2"/>\n'
    s += f'<g stroke="{C_STEEL_LIGHT}" stroke-width="2">\n'
    for i in range(6):
        x = cx + 80 + i * 10
        s += f'  <line x1="{x}" y1="{cy - 22}" x2="{x}" y2="{cy + 22}"/>\n'
    s += "</g>\n"
    s += f'<rect x="{cx + 86}" y="{cy + 28}" width="40" height="{base_top - cy - 28}" fill="{C_STEEL}" stroke="{C_TEXT}" stroke-width="1.5"/>\n'
    # suction flange
    s += f'<rect x="{INLET_X - 8}" y="{cy - 15}" width="8" height="30" rx="1" ry="1" fill="{C_STEEL_LIGHT}" stroke="{C_TEXT}" stroke-width="1.5"/>\n'
    return s


def axis_line(cy, words):
    s = "<!-- pump axis -->\n"
    s += (f'<line x1="16" y1="{cy}" x2="628" y2="{cy}" stroke="{C_AXIS}" stroke-width="1.3" '
          f'stroke-dasharray="18,4,3,4"/>\n')
    s += label(18, cy - 7, words["axis"], size=14, colour=C_AXIS)
    return s


def h_s_dimension(y_axis, y_level):
    """Static height between the liquid level and the pump axis, measured at the left of the tank."""
    top, bottom = min(y_axis, y_level), max(y_axis, y_level)
    s = "<!-- static height H_s -->\n"
    s += f'<line x1="{TANK_L - 4}" y1="{y_level}" x2="{DIM_X - 10}" y2="{y_level}" stroke="{C_GRAY}" stroke-width="1"/>\n'
    s += f'<line x1="{DIM_X}" y1="{top + 1}" x2="{DIM_X}" y2="{bottom - 1}" stroke="{C_PRIMARY}" stroke-width="1.4"/>\n'
    s += arrow_head(DIM_X, top, "up")
    s += arrow_head(DIM_X, bottom, "down")
    s += symbol(DIM_X - 7, (top + bottom) / 2 + 6, "H", "s", anchor="end")
    return s


def tank(closed, top, level, bottom):
    s = "<!-- tank -->\n"
    if closed:
        s += f'<rect x="{TANK_L}" y="{top}" width="{TANK_R - TANK_L}" height="{level - top}" fill="#eef2f7"/>\n'
    s += f'<rect x="{TANK_L}" y="{level}" width="{TANK_R - TANK_L}" height="{bottom - level}" fill="url(#liquid)"/>\n'
    s += f'<line x1="{TANK_L}" y1="{level}" x2="{TANK_R}" y2="{level}" stroke="#2989ff" stroke-width="2"/>\n'
    if closed:
        s += (f'<rect x="{TANK_L}" y="{top}" width="{TANK_R - TANK_L}" height="{bottom - top}" rx="3" ry="3" '
              f'fill="none" stroke="{C_TEXT}" stroke-width="4"/>\n')
    else:
        s += (f'<path d="M{TANK_L} {top} L{TANK_L} {bottom} L{TANK_R} {bottom} L{TANK_R} {top}" fill="none" '
              f'stroke="{C_TEXT}" stroke-width="4" stroke-linejoin="round"/>\n')
        s += f'<line x1="{TANK_L - 6}" y1="{top}" x2="{TANK_L + 6}" y2="{top}" stroke="{C_TEXT}" stroke-width="4"/>\n'
        s += f'<line x1="{TANK_R - 6}" y1="{top}" x2="{TANK_R + 6}" y2="{top}" stroke="{C_TEXT}" stroke-width="4"/>\n'
    s += level_mark(TANK_L + 40, level)
    return s


def atmosphere(x, level, top):
    """Atmospheric pressure acting on the open surface."""
    y0 = top - 24
    s = "<!-- atmospheric pressure on the surface -->\n"
    s += f'<line x1="{x}" y1="{y0}" x2="{x}" y2="{level - 10}" stroke="{C_PRIMARY}" stroke-width="1.6"/>\n'
    s += arrow_head(x, level - 2, "down")
    s += symbol(x + 8, y0 + 10, "p", "atm")
    return s


def gauge(x, top, level, words):
    """Pressure gauge on the lid: the tank pressure p_e, above or below the atmosphere."""
    gy = top - 26
    s = "<!-- tank pressure p_e -->\n"
    s += f'<rect x="{x - 3}" y="{gy + 12}" width="6" height="{top - gy - 12}" fill="{C_STEEL}" stroke="{C_TEXT}" stroke-width="1"/>\n'
    s += f'<circle cx="{x}" cy="{gy}" r="14" fill="#ffffff" stroke="{C_TEXT}" stroke-width="2.2"/>\n'
    s += f'<g stroke="{C_GRAY}" stroke-width="1.2">\n'
    for (x1, y1, x2, y2) in [(-9, 5, -7, 4), (-9, -4, -7, -3), (0, -10, 0, -8), (9, -4, 7, -3), (9, 5, 7, 4)]:
        s += f'  <line x1="{x + x1}" y1="{gy + y1}" x2="{x + x2}" y2="{gy + y2}"/>\n'
    s += "</g>\n"
    s += f'<line x1="{x}" y1="{gy}" x2="{x + 7}" y2="{gy - 7}" stroke="{C_AXIS}" stroke-width="2" stroke-linecap="round"/>\n'
    s += f'<circle cx="{x}" cy="{gy}" r="2.2" fill="{C_TEXT}"/>\n'
    s += symbol(x + 20, gy + 6, "p", "e")
    s += label((TANK_L + TANK_R) / 2 - 20, (top + level) / 2 + 5, words["gas"], size=12, anchor="middle", colour=C_GRAY)
    return s


def badge(code):
    return (f'<circle cx="30" cy="30" r="17" fill="{C_PRIMARY}"/>\n'
            f'<text x="30" y="37" font-family="{FONT}" font-size="20" font-weight="bold" text-anchor="middle" '
            f'fill="#ffffff">{code}</text>\n')


def picture(code, closed, above, words):
    if above:    # flooded suction: raised tank, pump below the level
        axis, level, top, bottom = 300, 120, 70, 250
    else:        # suction lift: tank below the pump
        axis, level, top, bottom = 150, 285, 215, 365
    s = ('<?xml version="1.0" encoding="UTF-8"?>\n'
         f'<!-- Suction case {code}: {"closed" if closed else "open"} tank, liquid level '
         f'{"above" if above else "below"} the pump axis. Written by artwork/case_pictures.py. -->\n'
         '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
         'width="640" height="400" viewBox="0 0 640 400">\n'
         '<defs>\n'
         f'<linearGradient id="liquid" x1="0" y1="{level}" x2="0" y2="{bottom}" gradientUnits="userSpaceOnUse">\n'
         '  <stop offset="0" stop-color="#cfe7ff"/>\n  <stop offset="1" stop-color="#8fc3f7"/>\n'
         '</linearGradient>\n</defs>\n')
    s += f'<rect x="1" y="1" width="638" height="398" rx="8" ry="8" fill="#ffffff" stroke="{C_BORDER}" stroke-width="1.5"/>\n'

    floor = axis + 50
    if above:
        s += hatch(112, 630, floor)
        for lx in (TANK_L + 16, TANK_R - 16):   # tank stand
            s += f'<rect x="{lx - 5}" y="{bottom}" width="10" height="{floor - bottom}" fill="{C_STEEL_LIGHT}" stroke="{C_TEXT}" stroke-width="1.5"/>\n'
    else:
        s += hatch(112, 340, bottom + 2)
        s += hatch(392, 630, floor)

    s += tank(closed, top, level, bottom)
    s += axis_line(axis, words)

    if above:
        # outlet near the tank bottom, across and down to the pump inlet
        bend_x = 372
        d = (f"M{TANK_R} {bottom - 25} L{bend_x - 20} {bottom - 25} Q{bend_x} {bottom - 25} {bend_x} {bottom - 5} "
             f"L{bend_x} {axis - 20} Q{bend_x} {axis} {bend_x + 20} {axis} L{INLET_X - 8} {axis}")
        s += "<!-- suction pipe -->\n" + pipe(d)
        s += f'<rect x="{TANK_R}" y="{bottom - 40}" width="6" height="30" fill="{C_STEEL_LIGHT}" stroke="{C_TEXT}" stroke-width="1.5"/>\n'
        s += flow_mark(bend_x, axis - 34, "down")
        s += flow_mark(INLET_X - 20, axis, "right")
        s += label(TANK_R + 12, bottom - 42, words["pipe"], size=14, colour=C_TEXT)
    else:
        px = TANK_R - 40   # the pipe dips into the tank from above
        foot = bottom - 28
        d = f"M{px} {foot} L{px} {axis + 20} Q{px} {axis} {px + 20} {axis} L{INLET_X - 8} {axis}"
        s += "<!-- suction pipe -->\n" + pipe(d)
        # foot valve with strainer at the lower end
        s += f'<rect x="{px - 11}" y="{foot}" width="22" height="14" rx="2" ry="2" fill="{C_STEEL_LIGHT}" stroke="{C_TEXT}" stroke-width="1.5"/>\n'
        s += f'<g stroke="{C_TEXT}" stroke-width="1">\n'
        for i in range(4):
            x = px - 6 + i * 4
            s += f'  <line x1="{x}" y1="{foot + 3}" x2="{x}" y2="{foot + 11}"/>\n'
        s += "</g>\n"
        s += flow_mark(px, top - 22, "up")
        s += flow_mark(INLET_X - 22, axis, "right")
        s += label(px + 22, axis + 31, words["pipe"], size=14, colour=C_TEXT)

    s += pump(axis)
    if closed:
        s += gauge(TANK_L + 90, top, level, words)
    else:
        s += atmosphere(TANK_L + 80, level, top)
    s += h_s_dimension(axis, level)
    s += badge(code)
    s += "</svg>\n"
    return s


CASES = [("A", False, False), ("B", False, True), ("C", True, False), ("D", True, True)]

if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    for code, closed, above in CASES:
        for lang, suffix in (("bs", ""), ("en", "_en")):
            path = OUT / f"case_{code.lower()}{suffix}.svg"
            path.write_text(picture(code, closed, above, WORDS[lang]), encoding="utf-8")
