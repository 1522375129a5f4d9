#!/usr/bin/env python3
"""Checks scripts/bench_chart.py on output laid out as scripts/bench and bench/main.cpp print it."""

import itertools
import os
import sys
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
  toEncoding                                   1314.0       2.23
  simdjson write                                327.0       0.55
  nlohmann dump                                 173.0       0.29
  boost serialize                               400.0       0.68
  goal: decode / simdjson parse >= 0.5           0.62        met
  goal: decode / nlohmann parse >= 4            13.31        met
  decode / boost parse                           3.05
  goal: toEncoding / simdjson write >= 1.5       4.02        met
  goal: heap bytes per text byte <= 1.5          0.66        met
  peak resident bytes per text byte              2.51

[TextEdit] & <friends>: 20000 edits (2.10 MB)
  simdjson parse                                874.0       1.00
  decode (text to typed)                        183.0       0.21
  toEncoding                                    800.0       0.92
  goal: decode / simdjson parse >= 0.5           0.21    NOT MET
  goal: decode / nlohmann parse >= 4                -    not run

SemanticTokens: 1000000 integers (2.30 MB)
  decode (text to typed)                        286.0          -
  goal: decode / simdjson parse >= 0.5              -    not run

WorkspaceEdit: rename, 46000 files x 20 edits (101.00 MB)
  decode (text to typed)                        300.0
  heap bytes per text byte                       0.66
"""

SVG = "{http://www.w3.org/2000/svg}"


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
        self.assertEqual(rename["goal: toEncoding / simdjson write >= 1.5"], 4.02)
        self.assertEqual(messages[1][2]["goal: decode / simdjson parse >= 0.5"], 0.21)
        # Ratios that were not measured are left out, not read as 0.
        self.assertNotIn("goal: decode / nlohmann parse >= 4", messages[1][2])
        self.assertEqual(messages[2][2], {"decode (text to typed)": 286.0})


def drawn(svg):
    root = ET.fromstring(svg)  # well-formed, names escaped
    return root, list(root.iter(SVG + "text"))


def text_box(t):
    """(left, top, right, bottom) of a text element, its width estimated generously (0.64 em a
    character, 0.72 em in bold: no digit or lower-case letter of DejaVu Sans, Arial or
    Helvetica is wider) and its height as its em box, 0.8 em above the baseline and 0.2 below."""
    size = float(t.get("font-size"))
    width = len(t.text) * size * (0.72 if t.get("font-weight") == "bold" else 0.64)
    x, y = float(t.get("x")), float(t.get("y"))
    left = {"start": x, "middle": x - width / 2, "end": x - width}[t.get("text-anchor", "start")]
    return left, y - 0.8 * size, left + width, y + 0.2 * size


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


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
            return [float(r.get("width")) for r in root.iter(SVG + "rect") if r.get("fill") == colour
                    and r.get("class") == "bar"]  # not the legend's swatches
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

    def test_no_text_overlaps_other_text_or_leaves_the_chart(self):
        # Fourteen messages whose figures are close together (bars of equal length a row
        # apart), one of five digits at the end of the longest bar, and long names.
        ops = [op for _, op, _ in bench_chart.DECODE + bench_chart.ENCODE]
        messages = [(f"[WorkspaceClientCapabilities]: a client's, repeated to 2 MB, number {i}", 2.0,
                     {op: 1000.0 + i + k for k, op in enumerate(ops)}) for i in range(14)]
        messages[3][2]["simdjson write"] = 12345.0
        messages[5][2]["nlohmann parse"] = 0.4
        header = bench_chart.read_header(lines(OUTPUT))
        header["flags"] = "Release: -O3 -DNDEBUG -fno-plt -fstack-protector-strong -D_FORTIFY_SOURCE=2 -pipe"
        svg, count = bench_chart.chart(messages, header)
        self.assertEqual(count, 14)
        root, texts = drawn(svg)
        width = float(root.get("width"))
        self.assertLessEqual(width, 880)  # shown at its own size in the README's column
        self.assertGreaterEqual(width, 800)
        self.assertEqual(len([t for t in texts if t.get("class") == "figure"]), 14 * len(ops))
        boxes = [(t.text, text_box(t)) for t in texts]
        for text, box in boxes:
            self.assertTrue(0 <= box[0] and box[2] <= width, f"{text!r} leaves the chart: {box}")
        for (a, box_a), (b, box_b) in itertools.combinations(boxes, 2):
            self.assertFalse(overlap(box_a, box_b), f"{a!r} {box_a} overlaps {b!r} {box_b}")


if __name__ == "__main__":
    unittest.main()
