#!/usr/bin/env python3
"""Checks scripts/bench_chart.py on output laid out as scripts/bench and bench/main.cpp print it."""

import contextlib
import io
import itertools
import os
import re
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_chart  # noqa: E402

# The console output before the table has lines that look like rows; only the table counts.
# A filtered run writes "-" where an operation a ratio compares was not run.
OUTPUT = """\
commit: 1a2b3c4 + local changes
date: 2025-06-01 10:00 UTC
machine: AMD EPYC 7B13 64-Core Processor, 8 CPUs
pinned to: CPU 7 (taskset; this process may use CPUs 0-7)
compiler: g++ 12.2.0
flags: Release: -O3 -DNDEBUG
----------------------------------------------------------------------------
Benchmark                          Time             CPU   Iterations UserCounters...
0/simdjson parse                3.71 ms         3.71 ms          113 bytes_per_second=590.0M/s
flags: not a header line, it comes after the first one

operation                                        MB/s x simdjson

WorkspaceEdit: rename, 1000 files x 20 edits (2.21 MB)
  simdjson parse                                590.0       1.00
  nlohmann parse                                 27.5       0.05
  nlohmann parse + destroy                       22.0       0.04
  boost parse                                   120.0       0.20
  decode (text to typed)                        366.0       0.62
  encode                                       1314.0       2.23
  simdjson write                                327.0       0.55
  nlohmann dump                                 173.0       0.29
  boost serialize                               400.0       0.68
  order of equal copies                         500.0       0.85
  goal: decode / simdjson parse >= 0.5           0.62        met
  goal: decode / nlohmann parse >= 4            13.31        met
  decode / boost parse                           3.05
  goal: encode / simdjson write >= 1.5           4.02        met
  goal: heap bytes per text byte <= 1.5          0.66        met
  peak resident bytes per text byte              2.51

[TextEdit] & <friends>: 20000 edits (2.10 MB)
  simdjson parse                                874.0       1.00
  decode (text to typed)                        183.0       0.21
  encode                                        800.0       0.92
  order of equal copies                         250.0       0.29
  goal: decode / simdjson parse >= 0.5           0.21    NOT MET
  goal: decode / nlohmann parse >= 4                -    not run

SemanticTokens: 1000000 integers (2.30 MB)
  decode (text to typed)                        286.0          -
  order of equal copies                        9999.0          -
  goal: decode / simdjson parse >= 0.5              -    not run

WorkspaceEdit: rename, 46000 files x 20 edits (101.00 MB)
  decode (text to typed)                        300.0
  heap bytes per text byte                       0.66

small message (bytes of JSON)             ns per call x simdjson

WorkspaceClientCapabilities: a client's workspace capabilities (288 bytes)
  simdjson parse                                  210.3       1.00
  decode                                          455.1       0.46

WorkspaceFoldersInitializeParams: a client's initialize parameters (2476 bytes)
  simdjson parse                                 1210.0       1.00
  decode                                         1900.4       0.64

DidChangeTextDocumentParams: one incremental change (226 bytes)
  simdjson parse                                  170.2       1.00
  decode                                          380.9       0.45

PublishDiagnosticsParams: 5 diagnostics (1094 bytes)
  simdjson parse                                  700.0       1.00
  decode                                         1500.2       0.47
  corvane write Value                             800.0       0.88
  boost serialize                                 950.0       0.74
  params through a Value                         1900.0       0.37
  params through a Value / decode                  0.79
  goal: write Value / boost serialize >= 1         1.19        met
"""

SVG = "{http://www.w3.org/2000/svg}"

# The same run as a results file printed before the order of equal copies was measured and
# the small messages were timed: no order rows, no small table.
OLD_OUTPUT = "".join(line for line in OUTPUT.split("\nsmall message")[0].splitlines(True)
                     if "order of equal copies" not in line)

# A run filtered to small messages, simdjson's parse not among what it ran.
SMALL_ONLY = """\
commit: 1a2b3c4

operation                                        MB/s x simdjson

small message (bytes of JSON)             ns per call x simdjson

DidChangeTextDocumentParams: one incremental change (226 bytes)
  decode                                          380.9          -

PublishDiagnosticsParams: 5 diagnostics (1094 bytes)
  decode                                         1500.2          -
  params through a Value                         1900.0          -
  params through a Value / decode                  0.79
"""


# A run of repetitions: each row's median, then its 10th and 90th percentiles, then the ratio;
# a goal's range is one field, which is not a percentile.
REPEATED = """\
commit: 1a2b3c4
repetitions: 15 of at least 0.1 s each, interleaved at random

operation                                        MB/s      10th pc      90th pc x simdjson

WorkspaceEdit: rename, 1000 files x 20 edits (2.21 MB)
  simdjson parse                                600.0        550.0        650.0       1.00
  decode (text to typed)                        300.0        280.0        330.0       0.50
  encode                                       1200.0       1000.0       1500.0       2.00
  simdjson write                                400.0        390.0        410.0       0.67
  goal: decode at least 0.5x the simdjson parse                  0.50     0.43-0.60  unsettled

small message (bytes of JSON)             ns per call      10th pc      90th pc x simdjson

DidChangeTextDocumentParams: one incremental change (226 bytes)
  simdjson parse                                170.0        160.0        200.0       1.00
  decode                                        380.0        370.0        390.0       0.45
"""

def lines(text):
    return text.splitlines(True)


class ReadResults(unittest.TestCase):
    def test_header_names_what_made_the_run(self):
        self.assertEqual(bench_chart.read_header(lines(OUTPUT)), {
            "commit": "1a2b3c4 + local changes",
            "date": "2025-06-01 10:00 UTC",
            "machine": "AMD EPYC 7B13 64-Core Processor, 8 CPUs",
            "pinned to": "CPU 7 (taskset; this process may use CPUs 0-7)",
            "compiler": "g++ 12.2.0",
            "flags": "Release: -O3 -DNDEBUG",
        })
        self.assertEqual(bench_chart.read_header(lines(OUTPUT.split("----")[1])), {})

    def test_caption_repeats_the_header(self):
        caption = bench_chart.caption(bench_chart.read_header(lines(OUTPUT)))
        for part in ("commit 1a2b3c4 + local changes", "2025-06-01 10:00 UTC",
                     "AMD EPYC 7B13 64-Core Processor, 8 CPUs", "pinned to CPU 7",
                     "g++ 12.2.0, Release: -O3 -DNDEBUG"):
            self.assertIn(part, caption)
        self.assertIn("not pinned", bench_chart.caption({"pinned to": "none: taskset is missing"}))
        self.assertIn("does not name", bench_chart.caption({}))

    def test_rows_of_each_message_from_the_table_only(self):
        messages = bench_chart.read_table(lines(OUTPUT))
        self.assertEqual([(name, size) for name, size, _ in messages],
                         [("WorkspaceEdit: rename, 1000 files x 20 edits", 2.21),
                          ("[TextEdit] & <friends>: 20000 edits", 2.10),
                          ("SemanticTokens: 1000000 integers", 2.30),
                          ("WorkspaceEdit: rename, 46000 files x 20 edits", 101.0)])
        rename = messages[0][2]
        self.assertEqual(rename["decode (text to typed)"], 366.0)
        self.assertEqual(rename["nlohmann parse"], 27.5)  # not the "+ destroy" row
        self.assertEqual(rename["nlohmann parse + destroy"], 22.0)
        self.assertEqual(rename["order of equal copies"], 500.0)
        self.assertEqual(rename["goal: encode / simdjson write >= 1.5"], 4.02)
        self.assertEqual(messages[1][2]["goal: decode / simdjson parse >= 0.5"], 0.21)
        # Ratios that were not measured are left out, not read as 0.
        self.assertNotIn("goal: decode / nlohmann parse >= 4", messages[1][2])
        self.assertEqual(messages[2][2], {"decode (text to typed)": 286.0, "order of equal copies": 9999.0})
        # The last large message before the small table keeps its own rows only.
        self.assertEqual(messages[3][2], {"decode (text to typed)": 300.0, "heap bytes per text byte": 0.66})

    def test_small_messages_with_their_ns_per_call(self):
        self.assertEqual(bench_chart.read_small(lines(OUTPUT)), [
            ("WorkspaceClientCapabilities: a client's workspace capabilities", 288,
             {"simdjson parse": 210.3, "decode": 455.1}),
            ("WorkspaceFoldersInitializeParams: a client's initialize parameters", 2476,
             {"simdjson parse": 1210.0, "decode": 1900.4}),
            ("DidChangeTextDocumentParams: one incremental change", 226,
             {"simdjson parse": 170.2, "decode": 380.9}),
            ("PublishDiagnosticsParams: 5 diagnostics", 1094,
             {"simdjson parse": 700.0, "decode": 1500.2, "corvane write Value": 800.0, "boost serialize": 950.0,
              "params through a Value": 1900.0, "params through a Value / decode": 0.79,
              "goal: write Value / boost serialize >= 1": 1.19}),
        ])
        # "-" in the ratio column: the ns are read all the same.
        self.assertEqual(bench_chart.read_small(lines(SMALL_ONLY)), [
            ("DidChangeTextDocumentParams: one incremental change", 226, {"decode": 380.9}),
            ("PublishDiagnosticsParams: 5 diagnostics", 1094,
             {"decode": 1500.2, "params through a Value": 1900.0, "params through a Value / decode": 0.79}),
        ])
        self.assertEqual(bench_chart.read_table(lines(SMALL_ONLY)), [])
        self.assertEqual(bench_chart.read_small(lines(OLD_OUTPUT)), [])

    def test_percentiles_read_beside_each_median(self):
        rows = bench_chart.read_table(lines(REPEATED))[0][2]
        decode = rows["decode (text to typed)"]
        self.assertEqual((decode, decode.low, decode.high), (300.0, 280.0, 330.0))
        goal = rows["goal: decode at least 0.5x the simdjson parse"]
        self.assertEqual((goal, goal.low, goal.high), (0.5, None, None))
        small = bench_chart.read_small(lines(REPEATED))[0][2]["simdjson parse"]
        self.assertEqual((small, small.low, small.high), (170.0, 160.0, 200.0))
        # Rows of one figure and a ratio (a run before repetitions) have no percentiles.
        self.assertIsNone(bench_chart.read_table(lines(OUTPUT))[0][2]["decode (text to typed)"].low)
        self.assertIn("median of 15 of at least 0.1 s each, interleaved at random",
                      bench_chart.caption(bench_chart.read_header(lines(REPEATED))))


def drawn(svg):
    root = ET.fromstring(svg)  # well-formed, names escaped
    return root, list(root.iter(SVG + "text"))


def classed(root, tag, cls):
    """The elements of a tag whose class is cls: "bar" and "figure" are the upper panels',
    "bar order", "figure small" and so on the lower panels'."""
    return [e for e in root.iter(SVG + tag) if e.get("class") == cls]


def text_box(t):
    """(left, top, right, bottom) of a text element, its width estimated generously (0.64 em a
    character, 0.72 em in bold: no digit or lower-case letter of DejaVu Sans, Arial or
    Helvetica is wider) and its height as its em box, 0.8 em above the baseline and 0.2 below."""
    size = float(t.get("font-size"))
    width = len(t.text) * size * (0.72 if t.get("font-weight") == "bold" else 0.64)
    x, y = float(t.get("x")), float(t.get("y"))
    left = {"start": x, "middle": x - width / 2, "end": x - width}[t.get("text-anchor", "start")]
    return left, y - 0.8 * size, left + width, y + 0.2 * size


def rect_box(r):
    x, y = float(r.get("x")), float(r.get("y"))
    return x, y, x + float(r.get("width")), y + float(r.get("height"))


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


PANEL_TITLES = {"decode: corvane's decode beside each parse", "encode: corvane's encode beside each writer",
                "order: two equal copies compared", "small messages: ns per call (shorter is faster)"}


def panel_titles(texts):
    return {t.text for t in texts if t.text in PANEL_TITLES}


class Chart(unittest.TestCase):
    def test_bars_to_scale_and_decode_only_messages_left_out(self):
        svg, count = bench_chart.chart(bench_chart.read_table(lines(OUTPUT)))
        self.assertEqual(count, 2)
        root, texts = drawn(svg)
        contents = [t.text for t in texts]
        self.assertIn("[TextEdit] & <friends>: 20000 edits (2.1 MB)", contents)
        self.assertFalse(any(c.startswith("WorkspaceEdit: rename, 46000") for c in contents))
        self.assertFalse(any(c.startswith("SemanticTokens") for c in contents))
        self.assertIn("MB/s of the message's JSON text", contents)

        def widths(colour):
            return [float(r.get("width")) for r in classed(root, "rect", "bar")  # not the legend's swatches
                    if r.get("fill") == colour]
        corvane, simdjson = bench_chart.DECODE[0][2], bench_chart.DECODE[1][2]
        # Both panels draw corvane in one colour: decode bars first, then encode bars.
        decode366, decode183, encode1314, encode800 = widths(corvane)
        self.assertAlmostEqual(decode366 / decode183, 366 / 183, places=2)
        self.assertAlmostEqual(encode1314 / encode800, 1314 / 800, places=2)
        parse590, parse874, write327 = widths(simdjson)
        self.assertAlmostEqual(parse590 / decode366, 590 / 366, places=2)
        self.assertAlmostEqual(write327 / encode1314, 327 / 1314, places=2)
        figures = [t.text for t in texts if t.get("class") == "figure"]
        self.assertEqual(figures[:5], ["366", "590", "120", "28", "183"])  # 27.5 rounds to even

    def test_order_and_small_messages_drawn_below_to_scale(self):
        svg, count = bench_chart.chart(bench_chart.read_table(lines(OUTPUT)),
                                       bench_chart.read_header(lines(OUTPUT)),
                                       bench_chart.read_small(lines(OUTPUT)))
        self.assertEqual(count, 2)
        root, texts = drawn(svg)
        contents = [t.text for t in texts]
        self.assertEqual(panel_titles(texts), PANEL_TITLES)
        self.assertIn("ns per call", contents)
        self.assertIn("PublishDiagnosticsParams: 5 diagnostics (1094 bytes)", contents)

        # One bar per message drawn above; SemanticTokens (no baselines) is not among them.
        order = [float(r.get("width")) for r in classed(root, "rect", "bar order")]
        self.assertEqual(len(order), 2)
        self.assertAlmostEqual(order[0] / order[1], 500 / 250, places=2)
        self.assertEqual([t.text for t in classed(root, "text", "figure order")], ["500", "250"])
        upper_bottom = max(rect_box(r)[3] for r in classed(root, "rect", "bar"))
        self.assertTrue(all(rect_box(r)[1] > upper_bottom for r in classed(root, "rect", "bar order")))

        # Per small message simdjson's parse, corvane's decode, and the params through a Value
        # where the table has them; the ratio row is not a bar.
        ns = [210.3, 455.1, 1210.0, 1900.4, 170.2, 380.9, 700.0, 1500.2, 1900.0]
        small = classed(root, "rect", "bar small")
        self.assertEqual([t.text for t in classed(root, "text", "figure small")],
                         ["210", "455", "1210", "1900", "170", "381", "700", "1500", "1900"])
        simdjson, decode, through_value = (colour for _, _, colour in bench_chart.SMALL)
        self.assertEqual([r.get("fill") for r in small], [simdjson, decode] * 4 + [through_value])
        px = float(small[0].get("width")) / ns[0]
        for bar, n in zip(small, ns):  # one scale for the panel
            self.assertAlmostEqual(float(bar.get("width")) / px, n, delta=n * 0.005)
        # The small panel sits at the right, the order panel at the left.
        self.assertTrue(all(float(r.get("x")) > bench_chart.WIDTH / 2 for r in small))
        self.assertTrue(all(float(r.get("x")) < bench_chart.WIDTH / 2 for r in classed(root, "rect", "bar order")))

    def test_spread_drawn_to_scale_with_the_figure_after_them(self):
        svg, _ = bench_chart.chart(bench_chart.read_table(lines(REPEATED)), bench_chart.read_header(lines(REPEATED)),
                                   bench_chart.read_small(lines(REPEATED)))
        root, texts = drawn(svg)
        bars = classed(root, "rect", "bar")
        lines_ = classed(root, "path", "spread")
        self.assertEqual(len(lines_), len(bars))  # every bar of this run has its spread
        decode, decode_line = bars[0], lines_[0]  # the decode panel's first bar is corvane's
        x0, width = float(decode.get("x")), float(decode.get("width"))
        px = width / 300.0
        ends = [float(v) for v in re.findall(r"M([0-9.]+) ", decode_line.get("d"))]
        self.assertAlmostEqual((ends[0] - x0) / px, 280.0, delta=0.5)
        self.assertAlmostEqual((ends[2] - x0) / px, 330.0, delta=0.5)
        figure = next(t for t in texts if t.get("class") == "figure")
        self.assertEqual(figure.text, "300")
        self.assertGreater(float(figure.get("x")), ends[2])  # after the line, not on it
        self.assertEqual(len(classed(root, "path", "spread small")), 2)

    def test_a_lower_panel_without_figures_is_left_out(self):
        no_order = "".join(line for line in lines(OUTPUT) if "order of equal copies" not in line)
        no_small = OUTPUT.split("\nsmall message")[0]
        upper = {"decode: corvane's decode beside each parse", "encode: corvane's encode beside each writer"}
        cases = [  # (what the run measured, results, panel titles, order bars, small bars)
            ("no order", no_order, upper | {"small messages: ns per call (shorter is faster)"}, 0, 9),
            ("no small messages", no_small, upper | {"order: two equal copies compared"}, 2, 0),
            ("small messages alone, no simdjson parse", SMALL_ONLY,
             {"small messages: ns per call (shorter is faster)"}, 0, 3),
        ]
        for what, output, titles, order_bars, small_bars in cases:
            with self.subTest(what):
                svg, _ = bench_chart.chart(bench_chart.read_table(lines(output)), bench_chart.read_header(lines(output)),
                                           bench_chart.read_small(lines(output)))
                root, texts = drawn(svg)
                self.assertEqual(panel_titles(texts), titles)
                self.assertEqual(len(classed(root, "rect", "bar order")), order_bars)
                self.assertEqual(len(classed(root, "rect", "bar small")), small_bars)

    def test_small_messages_alone_are_written(self):
        with tempfile.TemporaryDirectory() as tmp:
            results, out = os.path.join(tmp, "results.txt"), os.path.join(tmp, "bench.svg")
            with open(results, "w", encoding="utf-8") as f:
                f.write(SMALL_ONLY)
            with contextlib.redirect_stdout(io.StringIO()) as said:
                self.assertEqual(bench_chart.main(["bench_chart.py", results, out]), 0)
            self.assertIn("2 small messages", said.getvalue())
            with open(out, encoding="utf-8") as f:
                self.assertEqual(len(classed(ET.fromstring(f.read()), "rect", "bar small")), 3)

    def test_old_results_draw_the_upper_panels_alone_as_before(self):
        self.assertEqual(bench_chart.read_small(lines(OLD_OUTPUT)), [])
        header = bench_chart.read_header(lines(OLD_OUTPUT))
        old, count = bench_chart.chart(bench_chart.read_table(lines(OLD_OUTPUT)), header,
                                       bench_chart.read_small(lines(OLD_OUTPUT)))
        self.assertEqual(count, 2)
        root, texts = drawn(old)
        self.assertEqual(texts[0].text, "Decode and encode throughput per message")
        self.assertEqual(panel_titles(texts), {"decode: corvane's decode beside each parse",
                                               "encode: corvane's encode beside each writer"})
        self.assertEqual({r.get("class") for r in root.iter(SVG + "rect") if r.get("class")}, {"bar"})
        self.assertEqual(len(classed(root, "rect", "bar")), 11)  # rename 4 + 4, [TextEdit] 2 + 1
        # The upper panels are the same drawing whether or not the lower ones follow: after
        # the background and the title, the old chart's elements begin the new chart's.
        new, _ = bench_chart.chart(bench_chart.read_table(lines(OUTPUT)), header,
                                   bench_chart.read_small(lines(OUTPUT)))
        old_elements = [ET.tostring(e) for e in list(root)[2:]]
        new_elements = [ET.tostring(e) for e in list(ET.fromstring(new))[2:]]
        self.assertEqual(new_elements[:len(old_elements)], old_elements)
        self.assertGreater(len(new_elements), len(old_elements))

    def test_no_text_overlaps_other_text_or_a_bar_or_leaves_the_chart(self):
        # Fourteen messages whose figures are close together (bars of equal length a row
        # apart), one of five digits at the end of the longest bar, and long names; six small
        # messages likewise, one named by a word too long for its panel.
        ops = [op for _, op, _ in bench_chart.DECODE + bench_chart.ENCODE + bench_chart.ORDER]
        messages = [(f"[WorkspaceClientCapabilities]: a client's, repeated to 2 MB, number {i}", 2.0,
                     {op: 1000.0 + i + k for k, op in enumerate(ops)}) for i in range(14)]
        messages[3][2]["simdjson write"] = 12345.0
        messages[5][2]["nlohmann parse"] = 0.4
        messages[7][2]["order of equal copies"] = 23456.0
        small_ops = [op for _, op, _ in bench_chart.SMALL]
        small = [(f"WorkspaceFoldersInitializeParams: a client's initialize parameters, number {i}", 2476 + i,
                  {op: 1000.0 + i + k for k, op in enumerate(small_ops)}) for i in range(6)]
        small[2] = ("[WorkspaceClientCapabilities,WorkspaceFoldersInitializeParams,DidChangeTextDocumentParams]",
                    99999, {op: 0.4 + k for k, op in enumerate(small_ops)})
        small[4][2]["decode"] = 123456.7
        header = bench_chart.read_header(lines(OUTPUT))
        header["flags"] = "Release: -O3 -DNDEBUG -fno-plt -fstack-protector-strong -D_FORTIFY_SOURCE=2 -pipe"
        svg, count = bench_chart.chart(messages, header, small)
        self.assertEqual(count, 14)
        root, texts = drawn(svg)
        width, height = float(root.get("width")), float(root.get("height"))
        self.assertLessEqual(width, 880)  # shown at its own size in the README's column
        self.assertGreaterEqual(width, 800)
        self.assertEqual(len(classed(root, "text", "figure")), 14 * (len(ops) - 1))
        self.assertEqual(len(classed(root, "text", "figure order")), 14)
        self.assertEqual(len(classed(root, "text", "figure small")), 6 * len(small_ops))
        boxes = [(t.text, text_box(t)) for t in texts]
        bars = [rect_box(r) for cls in ("bar", "bar order", "bar small") for r in classed(root, "rect", cls)]
        for text, box in boxes:
            self.assertTrue(0 <= box[0] and box[2] <= width and 0 <= box[1] and box[3] <= height,
                            f"{text!r} leaves the chart: {box}")
            for bar in bars:
                self.assertFalse(overlap(box, bar), f"{text!r} {box} overlaps a bar {bar}")
        for bar in bars:
            self.assertTrue(0 <= bar[0] and bar[2] <= width and 0 <= bar[1] and bar[3] <= height, bar)
        for (a, box_a), (b, box_b) in itertools.combinations(boxes, 2):
            self.assertFalse(overlap(box_a, box_b), f"{a!r} {box_a} overlaps {b!r} {box_b}")
        for a, b in itertools.combinations(bars, 2):
            self.assertFalse(overlap(a, b), f"bar {a} overlaps bar {b}")


if __name__ == "__main__":
    unittest.main()
