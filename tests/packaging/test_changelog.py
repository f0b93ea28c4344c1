"""scripts/changelog: what the release takes from CHANGELOG.md, and the files it refuses.

Usage: python3 test_changelog.py SCRIPT
"""

import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None

HISTORY = """# Changelog

Preamble text, not a release.

## 1.1.0 - 2027-03-01

- Newer than the tree under test.

## 1.0.0 - 2026-12-21

- First item, long enough to be wrapped in the Debian changelog, which keeps its lines
  within eighty columns.
- Second item with <angle> & ampersand.

## 0.9.0 - 2026-11-02

- Older one.
"""


def run(text, *args):
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "CHANGELOG.md"
        path.write_text(text, encoding="utf-8")
        return subprocess.run([sys.executable, SCRIPT, "--file", str(path), *args],
                              capture_output=True, text=True, check=False)


class Outputs(unittest.TestCase):
    def test_debian_holds_the_version_and_older_ones(self):
        result = run(HISTORY, "debian", "1.0.0", "sheet-tools", "M <m@example.com>")
        self.assertEqual(result.returncode, 0, result.stderr)
        text = result.stdout
        self.assertTrue(text.startswith("sheet-tools (1.0.0) stable; urgency=medium\n\n  * First"))
        self.assertIn(" -- M <m@example.com>  Mon, 21 Dec 2026 00:00:00 +0000\n", text)
        self.assertIn("sheet-tools (0.9.0)", text)
        self.assertNotIn("1.1.0", text)
        self.assertTrue(all(len(line) <= 80 for line in text.splitlines()))

    def test_appstream_escapes_and_orders_newest_first(self):
        result = run(HISTORY, "appstream", "1.0.0")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("<li>Second item with &lt;angle&gt; &amp; ampersand.</li>", result.stdout)
        self.assertLess(result.stdout.index('version="1.0.0" date="2026-12-21"'),
                        result.stdout.index('version="0.9.0" date="2026-11-02"'))

    def test_notes_hold_only_the_version(self):
        result = run(HISTORY, "notes", "1.0.0")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(result.stdout.startswith("# Sheet tools 1.0.0\n\nReleased 2026-12-21.\n"))
        self.assertIn("- First item, long enough", result.stdout)
        self.assertNotIn("Older one", result.stdout)


class Refusals(unittest.TestCase):
    CASES = [
        ("no entry for the version", HISTORY, "2.0.0", "no entry for version 2.0.0"),
        ("heading without a date", "## 1.0.0\n\n- Item.\n", "1.0.0", ":1: a release heading"),
        ("date that does not exist", "## 1.0.0 - 2026-02-30\n\n- Item.\n", "1.0.0",
         "2026-02-30 is not a date"),
        ("entry without changes", "## 1.0.0 - 2026-12-21\n\n## 0.9.0 - 2026-11-02\n\n- Item.\n",
         "1.0.0", "version 1.0.0 lists no changes"),
        ("version twice", "## 1.0.0 - 2026-12-21\n\n- A.\n\n## 1.0.0 - 2026-11-02\n\n- B.\n",
         "1.0.0", "version 1.0.0 has two entries"),
        ("text that is no item", "## 1.0.0 - 2026-12-21\n\nLoose text.\n", "1.0.0",
         ":3: expected a '- ' item"),
    ]

    def test_refused_files_stop_with_the_reason(self):
        for name, text, version, reason in self.CASES:
            with self.subTest(name):
                result = run(text, "check", version)
                self.assertEqual(result.returncode, 1)
                self.assertIn(reason, result.stderr)
                self.assertEqual(result.stdout, "")


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
