#!/usr/bin/env python3
"""Draws the benchmark's throughput per message, and the cost of small messages, as an SVG chart.

    scripts/bench_chart.py RESULTS OUT.svg

RESULTS is what the benchmark printed (scripts/bench keeps it in build/bench/results.txt). It
starts with lines "<key>: <value>" that name what made the run (commit, date, machine,
pinned to, compiler, flags, repetitions); the chart's caption repeats them. Two tables end it.
The first gives, per message, a line "<message> (<size> MB)" and under it one indented line per
operation, "<operation>  <MB/s>  <10th percentile>  <90th percentile>  <ratio>". The second,
headed "small message (bytes of JSON)", gives per small message a line "<message> (<size>
bytes)" and under it "<operation>  <ns per call>  <10th percentile>  <90th percentile>  <ratio>".
A figure is the median of the run's repetitions; a row without percentiles (a run of one
repetition, or results from before the benchmark repeated its runs) is drawn without them.

The chart has two rows of panels, side by side, each with horizontal bars and the figure at
each bar's end. Above, per message, corvane's decode beside the parses of the baselines and
corvane's encode beside their writers, in MB/s of the message's JSON text, each bar the median
with a line across its end from the 10th to the 90th percentile; messages measured
without baselines (the ~100 MB decode-only ones) are left out. Below, at the left, the order
(<=>) of two equal deep copies of each of those messages, a walk of the whole value, in MB/s
of its JSON text; at the right, per small message, the ns per call of simdjson's parse, of
corvane's decode and, for a message that comes inside a notification, of corvane's decode of
the params out of the whole notification parsed into a Value. A panel whose figures the
results lack (a filtered run) is left out; results with neither the order nor the small
messages draw the upper panels alone, as they were drawn before those were measured. Only the
standard library is used.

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
    ("corvane encode", "encode", "#1f5fa8"),
    ("simdjson write", "simdjson write", "#8fb3d9"),
    ("Boost.JSON serialize", "boost serialize", "#9bc48e"),
    ("nlohmann dump", "nlohmann dump", "#e0a96d"),
]
ORDER = [("corvane order of equal copies", "order of equal copies", "#1f5fa8")]
# In the order the table prints them: the baseline, then corvane's two ways to the params.
SMALL = [
    ("simdjson parse", "simdjson parse", "#8fb3d9"),
    ("corvane decode", "decode", "#1f5fa8"),
    ("corvane params through a Value", "params through a Value", "#6b4c9a"),
]

# The header lines scripts/bench and the benchmark print before anything else.
HEADER_KEYS = ("commit", "date", "machine", "pinned to", "compiler", "flags", "repetitions")
TABLE_START = re.compile(r"^operation\s+MB/s")
MESSAGE = re.compile(r"^(\S.*) \(([0-9.]+) MB\)$")
SMALL_START = re.compile(r"^small message \(bytes of JSON\)\s+ns per call")
SMALL_MESSAGE = re.compile(r"^(\S.*) \(([0-9]+) bytes\)$")

WIDTH = 840  # px, drawn at the README's width
PAD = 12
PANEL_GAP = 16
TITLE_SIZE, TEXT_SIZE, FIGURE_SIZE = 14, 11, 10
BAR, ROW = 9, 12  # a bar's height and the distance between bars: a row holds a figure
HEADING = 16  # the message's name above its bars
GROUP_GAP = 6
LINE = 15  # text lines outside the bars
SECTION_GAP = 2 * LINE + 8  # from the upper panels' axis titles to the lower panels' titles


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


class Figure(float):
    """A row's figure, the median of the repetitions, with their 10th and 90th percentiles (low, high) where
    the row gives them."""

    def __new__(cls, median, low=None, high=None):
        figure = super().__new__(cls, median)
        figure.low, figure.high = low, high
        return figure


def reach(value):
    """How far a bar and its spread reach."""
    high = getattr(value, "high", None)
    return max(value, high) if high is not None else value


def read_figure(parts):
    """The Figure of a row's fields after the operation: the median, then the percentiles where
    both are numbers."""
    median = float(parts[0])
    try:
        low, high = float(parts[1]), float(parts[2])
    except (IndexError, ValueError):
        return Figure(median)
    return Figure(median, low, high)


def read_rows(lines, start, message, end, size):
    """[(message, size, {operation: figure})] of the table whose heading matches start, up to
    a line matching end or the end of the output. A line matching message names a message and
    its size (converted by size); the indented lines under it are its rows, "<operation>
    <figure> <10th percentile> <90th percentile> ...", read by read_figure."""
    messages = []
    in_table = False
    for line in lines:
        line = line.rstrip("\n")
        if start.match(line):
            in_table, messages = True, []  # the table starts here; anything before is progress
            continue
        if end.match(line):
            in_table = False  # the next table's rows are not this one's
            continue
        if not in_table or not line.strip():
            continue
        header = message.match(line)
        if header:
            messages.append((header.group(1), size(header.group(2)), {}))
        elif line.startswith("  ") and messages:
            parts = re.split(r"\s{2,}", line.strip())
            if len(parts) >= 2:
                try:
                    messages[-1][2][parts[0]] = read_figure(parts[1:])
                except ValueError:
                    pass  # "-": a ratio whose operations were not both run
    return messages


def read_table(lines):
    """[(message, MB of its text, {operation: MB/s})] from the main table of the benchmark's
    output (its goals and ratios are read too, under their own names)."""
    return read_rows(lines, TABLE_START, MESSAGE, SMALL_START, float)


def read_small(lines):
    """[(message, bytes of its text, {operation: ns per call})] from the table of small
    messages after the main one (the ratio of the params through a Value to the decode is read
    too, under its own name); [] where the run measured none."""
    return read_rows(lines, SMALL_START, SMALL_MESSAGE, TABLE_START, int)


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
    repetitions = header.get("repetitions")
    if repetitions:
        made.append(f"each bar the median of {repetitions}, the line across its end from the 10th to"
                    " the 90th percentile")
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


def fit(text, size, width):
    """wrap's lines, a word too wide for a line of its own broken where the width ends."""
    most = max(1, int(width // text_width("x", size)))  # characters a line holds
    return [line[i:i + most] for line in wrap(text, size, width) for i in range(0, len(line), most)]


def nice_step(top, ticks=5):
    raw = top / ticks
    magnitude = 10 ** (len(str(int(raw))) - 1) if raw >= 1 else 1
    for m in (1, 2, 2.5, 5, 10):
        if raw <= m * magnitude:
            return m * magnitude
    return 10 * magnitude


def figure(value):
    return f"{value:.0f}"


def scale(values, panel_w):
    """How a panel's bars are scaled: (the width the longest may take, leaving room for the
    figure at its end; the step between ticks; the axis's last tick; px per unit)."""
    values = [reach(v) for v in values]
    top = max(values + [1])
    room = max(text_width(figure(v), FIGURE_SIZE) for v in values + [top]) + 6
    plot_w = panel_w - room
    step = nice_step(top)
    axis_top = step * -(-top // step)
    return plot_w, step, axis_top, plot_w / axis_top


def legend_columns(series, panel_w):
    """Two legend entries to a row where every label fits in half the panel, else one."""
    fits = all(14 + text_width(label, FIGURE_SIZE + 1) <= panel_w / 2 for label, _, _ in series)
    return 2 if fits else 1


def small_drawn(small):
    """The small messages the chart draws: those with a figure of one of SMALL's operations."""
    return [(name, size, ns) for name, size, ns in small if any(op in ns for _, op, _ in SMALL)]


def chart(messages, header=None, small=()):
    """The SVG text and the number of messages drawn in the upper panels. messages are
    read_table's, small read_small's."""
    rows = [(name, size, rates) for name, size, rates in messages
            if any(op in rates for _, op, _ in DECODE[1:] + ENCODE[1:])]
    order = [(f"{name} ({size:.1f} MB)", rates) for name, size, rates in rows if ORDER[0][1] in rates]
    smalls = [(f"{name} ({size} bytes)", ns) for name, size, ns in small_drawn(small)]
    panel_w = (WIDTH - 2 * PAD - PANEL_GAP) / 2
    panel_x = [PAD, PAD + panel_w + PANEL_GAP]
    # The lower panels that have figures to draw, at their side: (x, title, series, groups,
    # unit, the class their bars and figures add to "bar" and "figure").
    lower = [panel for panel in [
        (panel_x[0], "order: two equal copies compared", ORDER, order, "MB/s of the message's JSON text", "order"),
        (panel_x[1], "small messages: ns per call (shorter is faster)", SMALL, smalls, "ns per call", "small"),
    ] if panel[3]]
    upper = bool(rows) or not lower  # an empty run draws the upper panels empty

    out = []

    def text(x, y, content, size=TEXT_SIZE, anchor="start", extra=""):
        out.append(f'<text x="{x:.1f}" y="{y:.1f}" font-size="{size}"'
                   + (f' text-anchor="{anchor}"' if anchor != "start" else "")
                   + (f" {extra}" if extra else "") + f">{escape(content)}</text>")

    def legend(x0, top, series):
        """A swatch and a label per series, from top down."""
        columns = legend_columns(series, panel_w)
        for k, (label, _, colour) in enumerate(series):
            lx = x0 + (k % columns) * panel_w / 2
            ly = top + (k // columns) * LINE
            out.append(f'<rect x="{lx:.1f}" y="{ly + 2}" width="10" height="9" fill="{colour}"/>')
            text(lx + 14, ly + 10, label, FIGURE_SIZE + 1)

    def axis(x0, scaled, bars_top, bars_bottom, tick_top_y, tick_bottom_y, axis_title_y, unit):
        """Grid lines across the bars, their figures above and below them, and the axis's title."""
        plot_w, step, axis_top, px = scaled
        tick = 0.0
        while tick <= axis_top + 1e-9:
            tx = x0 + tick * px
            out.append(f'<line x1="{tx:.1f}" y1="{bars_top}" x2="{tx:.1f}" y2="{bars_bottom}" stroke="#ddd"/>')
            for ty in (tick_top_y, tick_bottom_y):
                text(tx, ty, f"{tick:g}", FIGURE_SIZE, "middle", 'fill="#555"')
            tick += step
        text(x0 + plot_w / 2, axis_title_y, unit, TEXT_SIZE, "middle")

    def bar(x0, by, value, px, colour, kind=""):
        """A bar from x0 at height by, with its spread's line across its end where it has
        them, and its figure after both; kind names the lower panel."""
        w = max(value * px, 0.5)
        classes = f" {kind}" if kind else ""
        out.append(f'<rect x="{x0:.1f}" y="{by}" width="{w:.1f}" height="{BAR}" fill="{colour}" class="bar{classes}"/>')
        end = w
        low, high = getattr(value, "low", None), getattr(value, "high", None)
        if low is not None and high is not None:
            mid = by + BAR / 2
            x1, x2 = x0 + low * px, x0 + high * px
            out.append(f'<path d="M{x1:.1f} {mid - 3:.1f}V{mid + 3:.1f}M{x1:.1f} {mid:.1f}H{x2:.1f}'
                       f'M{x2:.1f} {mid - 3:.1f}V{mid + 3:.1f}" stroke="#222" fill="none" class="spread{classes}"/>')
            end = max(end, high * px)
        # Centred on the bar; its em box (0.8 em above the baseline, 0.2 below) stays within
        # the bar's row.
        text(x0 + end + 3, by + BAR / 2 + 0.3 * FIGURE_SIZE, figure(value), FIGURE_SIZE,
             extra=f'fill="#333" class="figure{classes}"')

    def upper_panels(panel_title_y):
        """Decode and encode, per message a heading across both panels and a bar per library
        under it, in the same place in every message. The y of the axis titles."""
        panels = [("decode: corvane's decode beside each parse", DECODE),
                  ("encode: corvane's encode beside each writer", ENCODE)]
        legend_rows = -(-max(len(DECODE), len(ENCODE)) // 2)  # two entries to a row
        group = HEADING + ROW * len(DECODE) + GROUP_GAP
        legend_y = panel_title_y + 6  # top of the first legend row
        y = legend_y + LINE * legend_rows + 12
        text(PAD, y, "Each message (MB of its JSON text), with one bar per library under it:", extra='fill="#444"')
        tick_top_y = y + LINE  # baseline of the upper tick figures
        bars_top = tick_top_y + 4
        bars_bottom = bars_top + group * len(rows)
        tick_bottom_y = bars_bottom + FIGURE_SIZE + 2
        axis_title_y = tick_bottom_y + LINE

        for x0, (title, series) in zip(panel_x, panels):
            scaled = scale([rates[op] for _, _, rates in rows for _, op, _ in series if op in rates], panel_w)
            text(x0, panel_title_y, title, 12, extra='font-weight="bold"')
            legend(x0, legend_y, series)
            axis(x0, scaled, bars_top, bars_bottom, tick_top_y, tick_bottom_y, axis_title_y,
                 "MB/s of the message's JSON text")
            for i, (_, _, rates) in enumerate(rows):
                for k, (_, op, colour) in enumerate(series):
                    if op in rates:
                        bar(x0, bars_top + i * group + HEADING + k * ROW, rates[op], scaled[3], colour)

        for i, (name, size, _) in enumerate(rows):  # over the grid lines
            text(PAD, bars_top + i * group + HEADING - 4, f"{name} ({size:.1f} MB)")
        return axis_title_y

    def placed(groups, series):
        """Where a lower panel's groups go, from the top of its bars: per group its heading's
        lines (within the panel), their top, and its bars (value, colour, y) one a row, only
        the operations measured; and the height of them all."""
        where, y = [], 0
        for label, figures in groups:
            heading = fit(label, TEXT_SIZE, panel_w)
            bars_y = y + HEADING + LINE * (len(heading) - 1)
            bars = [(figures[op], colour, bars_y + k * ROW)
                    for k, (op, colour) in enumerate((op, c) for _, op, c in series if op in figures)]
            where.append((heading, y, bars))
            y = bars_y + ROW * len(bars) + GROUP_GAP
        return where, y

    def lower_panels(panel_title_y):
        """The order and the small messages, each panel with its own groups (a heading, the
        message's name wrapped to the panel, and its bars under it) and its axis ending under
        its last group. The y of the lower of the axis titles."""
        legend_y = panel_title_y + 6
        legend_rows = max(-(-len(series) // legend_columns(series, panel_w)) for _, _, series, _, _, _ in lower)
        tick_top_y = legend_y + LINE * legend_rows + 12
        bars_top = tick_top_y + 4
        bottom = 0

        for x0, title, series, groups, unit, kind in lower:
            where, height = placed(groups, series)
            bars_bottom = bars_top + height
            tick_bottom_y = bars_bottom + FIGURE_SIZE + 2
            axis_title_y = tick_bottom_y + LINE
            bottom = max(bottom, axis_title_y)
            scaled = scale([value for _, _, bars in where for value, _, _ in bars], panel_w)
            text(x0, panel_title_y, title, 12, extra='font-weight="bold"')
            legend(x0, legend_y, series)
            axis(x0, scaled, bars_top, bars_bottom, tick_top_y, tick_bottom_y, axis_title_y, unit)
            for heading, top, bars in where:
                for j, line in enumerate(heading):  # over the grid lines
                    text(x0, bars_top + top + HEADING - 4 + j * LINE, line)
                for value, colour, by in bars:
                    bar(x0, bars_top + by, value, scaled[3], colour, kind)
        return bottom

    y = PAD + TITLE_SIZE
    title = ("Decode and encode throughput per message" if not lower else
             "The cost of small messages" if not upper else
             "Throughput per message, and the cost of small messages" if smalls else
             "Decode, encode and order throughput per message")
    text(PAD, y, title, TITLE_SIZE, extra='font-weight="bold"')
    for line in wrap(caption(header or {}), TEXT_SIZE, WIDTH - 2 * PAD):
        y += LINE
        text(PAD, y, line, extra='fill="#444"')
    y += LINE + 8  # the panels' titles
    if upper:
        bottom = upper_panels(y)
        y = bottom + SECTION_GAP
    if lower:
        bottom = lower_panels(y)
    height = bottom + PAD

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
    small = read_small(lines)
    svg, count = chart(read_table(lines), read_header(lines), small)
    small_count = len(small_drawn(small))
    if count == 0 and small_count == 0:
        print(f"{argv[1]} has no decode or encode figures beside a baseline, nor small messages;"
              f" {argv[2]} not written")
        return 0
    with open(argv[2], "w", encoding="utf-8") as f:
        f.write(svg)
    print(f"wrote {argv[2]}: {count} messages" + (f", {small_count} small messages" if small_count else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
