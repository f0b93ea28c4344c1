"""scripts/windows-qt-features: a cross-built Qt without a feature the Windows programs ship with
is refused, naming what is missing.

The fixture is the configuration summary of the toolchain's real Qt build; each case changes one
thing in it or in the installed plugins, as a failed configure check or a broken build would.

Usage: python3 test_windows_qt_features.py SCRIPT SUMMARY
"""

import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None
SUMMARY = None
PLUGINS = ["platforms/qwindows.dll", "platforms/qoffscreen.dll", "styles/qwindowsvistastyle.dll"]


def set_value(text, label, value):
    """The summary with the line labelled exactly `label` given `value`."""
    pattern = re.compile(r"^( *" + re.escape(label) + r" \.+ ).*$", re.MULTILINE)
    changed, count = pattern.subn(lambda match: match.group(1) + value, text)
    assert count == 1, label
    return changed


def drop_line(text, label):
    pattern = re.compile(r"^ *" + re.escape(label) + r" \.+ .*\n", re.MULTILINE)
    changed, count = pattern.subn("", text)
    assert count == 1, label
    return changed


def check(change_summary=lambda text: text, missing_plugin=None, plugins=PLUGINS):
    with tempfile.TemporaryDirectory() as folder:
        summary = pathlib.Path(folder) / "config.summary"
        summary.write_text(change_summary(pathlib.Path(SUMMARY).read_text()))
        prefix = pathlib.Path(folder) / "prefix"
        for plugin in plugins:
            if plugin != missing_plugin:
                (prefix / "plugins" / plugin).parent.mkdir(parents=True, exist_ok=True)
                (prefix / "plugins" / plugin).write_bytes(b"MZ")
        return subprocess.run(["bash", SCRIPT, str(summary), str(prefix)],
                              capture_output=True, text=True, check=False)


class Features(unittest.TestCase):
    def test_the_real_build_passes(self):
        result = check()
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))

    CASES = [
        ("DirectWrite off", lambda t: set_value(t, "DirectWrite", "no"),
         None, '"DirectWrite" no; the programs need yes'),
        ("PNG not in the summary", lambda t: drop_line(t, "PNG"),
         None, 'says nothing of "PNG"'),
        ("HarfBuzz from the system", lambda t: set_value(t, "Using system HarfBuzz", "yes"),
         None, '"Using system HarfBuzz" yes; the programs need no'),
        ("FreeType off", lambda t: set_value(t, "FreeType", "no"),
         None, '"FreeType" no'),
        ("no native style", lambda t: set_value(t, "Styles", "Fusion Windows"),
         None, "without the WindowsVista style (styles: Fusion Windows)"),
        ("no windows platform plugin", lambda t: t,
         "platforms/qwindows.dll", "no plugin plugins/platforms/qwindows.dll"),
        ("no style plugin", lambda t: t,
         "styles/qwindowsvistastyle.dll",
         "no plugin plugins/styles/qwindowsvistastyle.dll or plugins/styles/qmodernwindowsstyle.dll"),
    ]

    def test_a_missing_feature_is_named(self):
        for name, change, plugin, message in self.CASES:
            with self.subTest(name):
                result = check(change, plugin)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)

    def test_the_native_style_of_qt_6_7_and_later_counts(self):
        result = check(plugins=PLUGINS[:2] + ["styles/qmodernwindowsstyle.dll"])
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_only_the_exact_label_counts(self):
        # "DirectWrite 3" is another line than "DirectWrite".
        result = check(lambda t: set_value(t, "DirectWrite 3", "no"))
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_no_summary_is_refused(self):
        result = subprocess.run(["bash", SCRIPT, "/nonexistent/config.summary", "/nonexistent"],
                                capture_output=True, text=True, check=False)
        self.assertEqual(result.returncode, 1)
        self.assertIn("no configuration summary /nonexistent/config.summary", result.stderr)


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    SUMMARY = sys.argv.pop(1)
    unittest.main()
