#!/usr/bin/env python3
"""Draws the benchmark's decode and encode throughput as an SVG chart.

    scripts/bench_chart.py RESULTS OUT.svg

RESULTS is what the benchmark printed (scripts/bench keeps it in build/bench/results.txt):
the table at its end gives, per message, a line "<message> (<size> MB)" and under it one
indented line per operation, "<operation>  <MB/s>  <ratio>". The chart shows, per message,
corvane's decode beside the parses of the baselines and corvane's encode beside their
writers, in MB/s of the message's JSON text. Messages measured without baselines (the
~100 MB decode-only ones) are left out. Only the standard library is used.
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

HEADER = re.compile(r"^(\S.*) \(([0-9.]+) MB\)$")


def read_table(lines):
    """[(message, {operation: MB/s})] from the table at the end of the benchmark's output."""
    messages = []
    in_table = False
    for line in lines:
        line = line.rstrip("\n")
        if re.match(r"^operation\s+MB/s", line):
            in_table, messages = True, []  # the table starts here; anything before is progress
            continue
        if not in_table or not line.strip():
            continue
        header = HEADER.match(line)
        if header:
            messages.append((header.group(1), {}))
        elif line.startswith("  ") and messages:
            parts = re.split(r"\s{2,}", line.strip())
            if len(parts) >= 2:
                try:
                    messages[-1][1][parts[0]] = float(parts[1])
                except ValueError:
                    pass
    return messages


def nice_step(top, ticks=5):
    raw = top / ticks
    magnitude = 10 ** (len(str(int(raw))) - 1) if raw >= 1 else 1
    for m in (1, 2, 2.5, 5, 10):
        if raw <= m * magnitude:
            return m * magnitude
    return 10 * magnitude


def chart(messages):
    rows = [(name, rates) for name, rates in messages
            if any(op in rates for _, op, _ in DECODE[1:] + ENCODE[1:])]
    panels = [("decode", DECODE), ("encode", ENCODE)]
    bar, gap, label_w, panel_w, pad = 7, 12, 360, 420, 20
    legend_rows = -(-max(len(DECODE), len(ENCODE)) // 2)  # two entries to a row
    top = 64 + 14 * legend_rows
    group = bar * len(DECODE) + gap
    height = top + group * len(rows) + 60
    width = label_w + len(panels) * (panel_w + pad) + pad
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'viewBox="0 0 {width} {height}" font-family="sans-serif" font-size="11">',
           f'<rect width="{width}" height="{height}" fill="white"/>',
           f'<text x="{pad}" y="22" font-size="15" font-weight="bold">Throughput per message, MB/s of its JSON text '
           f'(one run of scripts/bench)</text>']
    for i, (name, _) in enumerate(rows):
        y = top + i * group + (bar * len(DECODE)) / 2 + 4
        out.append(f'<text x="{label_w - 8}" y="{y:.1f}" text-anchor="end">{escape(name)}</text>')
    for p, (title, series) in enumerate(panels):
        x0 = label_w + p * (panel_w + pad)
        scale_top = max([rates[op] for _, rates in rows for _, op, _ in series if op in rates] + [1])
        step = nice_step(scale_top)
        axis_top = step * -(-scale_top // step)
        px = (panel_w - 40) / axis_top
        out.append(f'<text x="{x0}" y="{top - 18 - 14 * legend_rows}" font-size="13" font-weight="bold">{title}</text>')
        for k, (label, _, colour) in enumerate(series):  # legend
            lx = x0 + (k % 2) * 190
            ly = top - 10 - 14 * legend_rows + (k // 2) * 14
            out.append(f'<rect x="{lx}" y="{ly}" width="10" height="9" fill="{colour}"/>'
                       f'<text x="{lx + 14}" y="{ly + 8}">{escape(label)}</text>')
        tick = 0.0
        while tick <= axis_top + 1e-9:
            tx = x0 + tick * px
            out.append(f'<line x1="{tx:.1f}" y1="{top - 4}" x2="{tx:.1f}" y2="{top + group * len(rows)}" '
                       f'stroke="#ddd"/>')
            out.append(f'<text x="{tx:.1f}" y="{top + group * len(rows) + 14}" text-anchor="middle" '
                       f'fill="#555">{tick:g}</text>')
            tick += step
        for i, (_, rates) in enumerate(rows):
            for k, (_, op, colour) in enumerate(series):
                if op not in rates:
                    continue
                y = top + i * group + k * bar
                w = max(rates[op] * px, 0.5)
                out.append(f'<rect x="{x0}" y="{y}" width="{w:.1f}" height="{bar - 1}" fill="{colour}"/>')
                out.append(f'<text x="{x0 + w + 3:.1f}" y="{y + bar - 1}" font-size="8" fill="#333">'
                           f'{rates[op]:.0f}</text>')
    out.append(f'<text x="{pad}" y="{height - 12}" fill="#555">corvane decodes text into typed values and '
               'encodes them; the baselines parse into and write from their own JSON documents.</text>')
    out.append("</svg>\n")
    return "\n".join(out), len(rows)


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        messages = read_table(f)
    svg, count = chart(messages)
    if count == 0:
        print(f"{argv[1]} has no decode or encode figures beside a baseline; {argv[2]} not written")
        return 0
    with open(argv[2], "w", encoding="utf-8") as f:
        f.write(svg)
    print(f"wrote {argv[2]}: {count} messages")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
