#!/usr/bin/env python3
"""Checks scripts/bench_chart.py on a table laid out as bench/main.cpp prints it."""

import os
import sys
import unittest
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_chart  # noqa: E402

# The console output before the table has lines that look like rows; only the table counts.
OUTPUT = """\
----------------------------------------------------------------------------
Benchmark                          Time             CPU   Iterations UserCounters...
0/simdjson parse                3.71 ms         3.71 ms          113 bytes_per_second=590.0M/s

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

WorkspaceEdit: rename, 46000 files x 20 edits (101.00 MB)
  decode (text to typed)                        300.0
  heap bytes per text byte                       0.66
"""


class ReadTable(unittest.TestCase):
    def test_rows_of_each_message_from_the_table_only(self):
        messages = bench_chart.read_table(OUTPUT.splitlines(True))
        self.assertEqual([name for name, _ in messages],
                         ["WorkspaceEdit: rename, 1000 files x 20 edits", "[TextEdit] & <friends>: 20000 edits",
                          "WorkspaceEdit: rename, 46000 files x 20 edits"])
        rename = messages[0][1]
        self.assertEqual(rename["decode (text to typed)"], 366.0)
        self.assertEqual(rename["nlohmann parse"], 27.5)  # not the "+ destroy" row
        self.assertEqual(rename["nlohmann parse + destroy"], 22.0)
        self.assertEqual(rename["goal: toEncoding / simdjson write >= 1.5"], 4.02)
        self.assertEqual(messages[1][1]["goal: decode / simdjson parse >= 0.5"], 0.21)


class Chart(unittest.TestCase):
    def test_bars_to_scale_and_decode_only_messages_left_out(self):
        svg, count = bench_chart.chart(bench_chart.read_table(OUTPUT.splitlines(True)))
        self.assertEqual(count, 2)
        root = ET.fromstring(svg)  # well-formed, names escaped
        ns = "{http://www.w3.org/2000/svg}"
        texts = [t.text for t in root.iter(ns + "text")]
        self.assertIn("[TextEdit] & <friends>: 20000 edits", texts)
        self.assertNotIn("WorkspaceEdit: rename, 46000 files x 20 edits", texts)

        def widths(colour):
            return [float(r.get("width")) for r in root.iter(ns + "rect") if r.get("fill") == colour
                    and r.get("height") != "9"]  # legend swatches are 9 high
        corvane, simdjson = bench_chart.DECODE[0][2], bench_chart.DECODE[1][2]
        # Both panels draw corvane in one colour: decode bars first, then encode bars.
        decode366, decode183, encode1314, encode800 = widths(corvane)
        self.assertAlmostEqual(decode366 / decode183, 366 / 183, places=2)
        self.assertAlmostEqual(encode1314 / encode800, 1314 / 800, places=2)
        parse590, parse874, write327 = widths(simdjson)
        self.assertAlmostEqual(parse590 / decode366, 590 / 366, places=2)
        self.assertAlmostEqual(write327 / encode1314, 327 / 1314, places=2)


if __name__ == "__main__":
    unittest.main()
