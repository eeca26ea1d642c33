#!/usr/bin/env python3
"""Fails when a build's CTest results hold a skipped test that the expected list does not name.

Usage: check_skips.py <expected list> <build folder>...
The list has one "<build folder> <test name>" per line, then the reason; "#" starts a comment.
"""
import sys
import xml.etree.ElementTree as ET
from pathlib import Path


def expected_skips(path):
    pairs = set()
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        line = line.split("#", 1)[0].split()
        if len(line) >= 2:
            pairs.add((line[0], line[1]))
    return pairs


def skipped_tests(results):
    root = ET.parse(results).getroot()
    for case in root.iter("testcase"):
        if case.find("skipped") is not None or case.get("status") in ("notrun", "disabled"):
            yield case.get("name")


def main():
    expected = expected_skips(sys.argv[1])
    unexpected = []
    for build in sys.argv[2:]:
        results = Path(build) / "ctest-results.xml"
        if not results.exists():
            print(f"{results}: no test results", file=sys.stderr)
            return 1
        for name in skipped_tests(results):
            if (build, name) not in expected:
                unexpected.append(f"{build}: {name}")
    if unexpected:
        print("Skipped tests that nothing expects (see their output with ctest -V -R <name>):", file=sys.stderr)
        for line in unexpected:
            print("  " + line, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
