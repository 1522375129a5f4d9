#!/usr/bin/env python3
"""Draws the benchmark's decode and encode throughput as an SVG chart.

    scripts/bench_chart.py RESULTS OUT.svg

RESULTS is what the benchmark printed (scripts/bench keeps it in build/bench/results.txt). It
starts with lines "<key>: <value>" that name what made the run (commit, date, machine,
pinned to, compiler, flags); the chart's caption repeats them. The table at its end gives,
per message, a line "<message> (<size> MB)" and under it one indented line per operation,
"<operation>  <MB/s>  <ratio>". The chart shows, per message, corvane's decode beside the
parses of the baselines and corvane's encode beside their writers, in MB/s of the message's
JSON text, as horizontal bars with the figure at each bar's end. Messages measured without
baselines (the ~100 MB decode-only ones) are left out. Only the standard library is used.

The chart is drawn at the size the README shows it (GitHub's README column, about 830-880 px
wide), so its text is read at the size it is set in. Bars are a row apart and a figure is no
taller than its row, so no two figures can overlap.
"""

import re
import sys
from xml.sax.saxutils import escape

# (label, operation in the table, colour); corvane first, drawn strongest.
DECODE = [
    ("corvane decode", "decode (text to typed)", "#1f5fa8"),
    ("simdjson parse", "simdjson parse", "#8fb3d9"),
    ("Boost.JSON parse", "boost parse", "#9bc48e"),
    ("Boost.JSON arena parse", "boost parse (arena, reused parser)", "#5f9e52"),
    ("nlohmann parse", "nlohmann parse", "#e0a96d"),
]
ENCODE = [
    ("corvane encode", "toEncoding", "#1f5fa8"),
    ("simdjson write", "simdjson write", "#8fb3d9"),
    ("Boost.JSON serialize", "boost serialize", "#9bc48e"),
    ("nlohmann dump", "nlohmann dump", "#e0a96d"),
]

# The header lines scripts/bench and the benchmark print before anything else.
HEADER_KEYS = ("commit", "date", "machine", "pinned to", "compiler", "flags")
TABLE_START = re.compile(r"^operation\s+MB/s")
MESSAGE = re.compile(r"^(\S.*) \(([0-9.]+) MB\)$")

WIDTH = 840  # px, drawn at the README's width
PAD = 12
PANEL_GAP = 16
TITLE_SIZE, TEXT_SIZE, FIGURE_SIZE = 14, 11, 10
BAR, ROW = 9, 12  # a bar's height and the distance between bars: a row holds a figure
HEADING = 16  # the message's name above its bars
GROUP_GAP = 6
LINE = 15  # text lines outside the bars


def text_width(text, size):
    """A generous estimate of the width of sans-serif text: digits and most letters are at
    most 0.64 em wide in the common sans-serif fonts (DejaVu Sans, Arial, Helvetica)."""
    return len(text) * size * 0.64


def read_header(lines):
    """{key: value} of the lines that name what made the run, before the table."""
    header = {}
    for line in lines:
        line = line.rstrip("\n")
        if TABLE_START.match(line):
            break
        key, sep, value = line.partition(": ")
        if sep and key in HEADER_KEYS and key not in header:
            header[key] = value.strip()
    return header


def read_table(lines):
    """[(message, MB of its text, {operation: MB/s})] from the table at the end of the
    benchmark's output."""
    messages = []
    in_table = False
    for line in lines:
        line = line.rstrip("\n")
        if TABLE_START.match(line):
            in_table, messages = True, []  # the table starts here; anything before is progress
            continue
        if not in_table or not line.strip():
            continue
        header = MESSAGE.match(line)
        if header:
            messages.append((header.group(1), float(header.group(2)), {}))
        elif line.startswith("  ") and messages:
            parts = re.split(r"\s{2,}", line.strip())
            if len(parts) >= 2:
                try:
                    messages[-1][2][parts[0]] = float(parts[1])
                except ValueError:
                    pass  # "-": a ratio whose operations were not both run
    return messages


def caption(header):
    """What the chart shows and what made it, from the results' header."""
    made = []
    if "commit" in header:
        made.append(f"commit {header['commit']}")
    if "date" in header:
        made.append(header["date"])
    if "machine" in header:
        made.append(header["machine"])
    pinned = header.get("pinned to")
    if pinned:
        made.append("not pinned to a core" if pinned.startswith("none") else
                    f"pinned to {pinned.split(' (')[0]}")
    built = ", ".join(header[k] for k in ("compiler", "flags") if k in header)
    if built:
        made.append(f"built with {built}")
    about = ("One run of scripts/bench: " + "; ".join(made) + "." if made else
             "One run of scripts/bench (its output does not name the commit, machine or compiler).")
    return about + (" corvane decodes text into typed values and encodes them; the others parse into"
                    " and write from their own JSON documents.")


def wrap(text, size, width):
    """Lines of at most width px (as text_width estimates them), broken at spaces."""
    lines, line = [], ""
    for word in text.split(" "):
        candidate = f"{line} {word}" if line else word
        if line and text_width(candidate, size) > width:
            lines.append(line)
            line = word
        else:
            line = candidate
    return lines + [line] if line else lines


def nice_step(top, ticks=5):
    raw = top / ticks
    magnitude = 10 ** (len(str(int(raw))) - 1) if raw >= 1 else 1
    for m in (1, 2, 2.5, 5, 10):
        if raw <= m * magnitude:
            return m * magnitude
    return 10 * magnitude


def figure(rate):
    return f"{rate:.0f}"


def chart(messages, header=None):
    """The SVG text and the number of messages drawn."""
    rows = [(name, size, rates) for name, size, rates in messages
            if any(op in rates for _, op, _ in DECODE[1:] + ENCODE[1:])]
    panels = [("decode: corvane's decode beside each parse", DECODE),
              ("encode: corvane's encode beside each writer", ENCODE)]
    panel_w = (WIDTH - 2 * PAD - PANEL_GAP) / 2
    legend_rows = -(-max(len(DECODE), len(ENCODE)) // 2)  # two entries to a row
    group = HEADING + ROW * len(DECODE) + GROUP_GAP

    out = []

    def text(x, y, content, size=TEXT_SIZE, anchor="start", extra=""):
        out.append(f'<text x="{x:.1f}" y="{y:.1f}" font-size="{size}"'
                   + (f' text-anchor="{anchor}"' if anchor != "start" else "")
                   + (f" {extra}" if extra else "") + f">{escape(content)}</text>")

    y = PAD + TITLE_SIZE
    text(PAD, y, "Decode and encode throughput per message", TITLE_SIZE, extra='font-weight="bold"')
    for line in wrap(caption(header or {}), TEXT_SIZE, WIDTH - 2 * PAD):
        y += LINE
        text(PAD, y, line, extra='fill="#444"')
    y += LINE + 8
    panel_title_y = y
    legend_y = panel_title_y + 6  # top of the first legend row
    y = legend_y + LINE * legend_rows + 12
    text(PAD, y, "Each message (MB of its JSON text), with one bar per library under it:", extra='fill="#444"')
    y += LINE
    tick_top_y = y  # baseline of the upper tick figures
    bars_top = tick_top_y + 4
    bars_bottom = bars_top + group * len(rows)
    tick_bottom_y = bars_bottom + FIGURE_SIZE + 2
    axis_title_y = tick_bottom_y + LINE
    height = axis_title_y + PAD

    for p, (title, series) in enumerate(panels):
        x0 = PAD + p * (panel_w + PANEL_GAP)
        rates_shown = [rates[op] for _, _, rates in rows for _, op, _ in series if op in rates]
        scale_top = max(rates_shown + [1])
        # Room at the right for the figure at the end of the longest bar.
        room = max(text_width(figure(r), FIGURE_SIZE) for r in rates_shown + [scale_top]) + 6
        plot_w = panel_w - room
        step = nice_step(scale_top)
        axis_top = step * -(-scale_top // step)
        px = plot_w / axis_top

        text(x0, panel_title_y, title, 12, extra='font-weight="bold"')
        for k, (label, _, colour) in enumerate(series):  # legend
            lx = x0 + (k % 2) * panel_w / 2
            ly = legend_y + (k // 2) * LINE
            out.append(f'<rect x="{lx:.1f}" y="{ly + 2}" width="10" height="9" fill="{colour}"/>')
            text(lx + 14, ly + 10, label, FIGURE_SIZE + 1)
        tick = 0.0
        while tick <= axis_top + 1e-9:
            tx = x0 + tick * px
            out.append(f'<line x1="{tx:.1f}" y1="{bars_top}" x2="{tx:.1f}" y2="{bars_bottom}" stroke="#ddd"/>')
            for ty in (tick_top_y, tick_bottom_y):
                text(tx, ty, f"{tick:g}", FIGURE_SIZE, "middle", 'fill="#555"')
            tick += step
        text(x0 + plot_w / 2, axis_title_y, "MB/s of the message's JSON text", TEXT_SIZE, "middle")
        for i, (_, _, rates) in enumerate(rows):
            for k, (_, op, colour) in enumerate(series):
                if op not in rates:
                    continue
                by = bars_top + i * group + HEADING + k * ROW
                w = max(rates[op] * px, 0.5)
                out.append(f'<rect x="{x0:.1f}" y="{by}" width="{w:.1f}" height="{BAR}" fill="{colour}" class="bar"/>')
                # Centred on the bar; its em box (0.8 em above the baseline, 0.2 below) stays
                # within the bar's row.
                text(x0 + w + 3, by + BAR / 2 + 0.3 * FIGURE_SIZE, figure(rates[op]), FIGURE_SIZE,
                     extra='fill="#333" class="figure"')

    for i, (name, size, _) in enumerate(rows):  # over the grid lines
        text(PAD, bars_top + i * group + HEADING - 4, f"{name} ({size:.1f} MB)")

    head = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{height:.0f}" '
            f'viewBox="0 0 {WIDTH} {height:.0f}" font-family="sans-serif">',
            f'<rect width="{WIDTH}" height="{height:.0f}" fill="white"/>']
    return "\n".join(head + out + ["</svg>\n"]), len(rows)


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        lines = f.readlines()
    svg, count = chart(read_table(lines), read_header(lines))
    if count == 0:
        print(f"{argv[1]} has no decode or encode figures beside a baseline; {argv[2]} not written")
        return 0
    with open(argv[2], "w", encoding="utf-8") as f:
        f.write(svg)
    print(f"wrote {argv[2]}: {count} messages")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
