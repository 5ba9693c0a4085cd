#!/usr/bin/python3
"""The coverage map (zdxlist --format=html) in a real browser.

Headless Chromium, driven through chromium-driver by Debian's python3-selenium,
opens the pages made from the example list, from a random full table of 76
nodes over 10 area codes, from a table of nodes in area codes on and beyond the
edges of 201 to 919 and from a table of hostile names, and checks them against
the data files and against zdxseek NUMBER's own answers. Exits 77 (skipped)
with the reason when chromium, chromium-driver or python3-selenium is missing,
unless ZDX_REQUIRE_BROWSER is set (scripts/ci-extra), when that fails.
"""

import argparse
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
SKIPPED = 77

ARGS = None


def skip(reason):
    # As a skipped GoogleTest test reports it, for scripts/check's summary.
    print(__file__ + ": Skipped")
    print(reason)
    sys.exit(SKIPPED)


def missing_packages():
    missing = []
    if not os.access(CHROMIUM, os.X_OK):
        missing.append("chromium")
    if not os.access(CHROMEDRIVER, os.X_OK):
        missing.append("chromium-driver")
    try:
        import selenium  # noqa: F401
    except ImportError:
        missing.append("python3-selenium")
    return missing


# --- the data file, read as zdxseek reads it ---

def read_table(data):
    count = struct.unpack_from("<h", data)[0]
    nodes = []
    for i in range(max(count, 0)):
        base = 2 + 109 * i
        area, dial = struct.unpack_from("<hh", data, base)
        name = data[base + 4:base + 9]
        words = struct.unpack_from("<50H", data, base + 9)
        exchanges = {200 + 16 * w + k for w in range(50) for k in range(16) if words[w] >> k & 1}
        nodes.append({"name": name, "area": area, "dial": dial, "exchanges": exchanges})
    return nodes


def data_file(nodes):
    """The data file of (area code, dial type, name, exchanges) nodes."""
    data = struct.pack("<h", len(nodes))
    for area, dial, name, exchanges in nodes:
        words = [0] * 50
        for e in exchanges:
            words[(e - 200) // 16] |= 1 << ((e - 200) % 16)
        data += struct.pack("<hh", area, dial) + name + struct.pack("<50H", *words)
    return data


# Area codes a table may hold, where zdxseek answers (201 to 919) and where
# it does not, each with nodes of every dial type.
EDGE_AREA_CODES = [150, 200, 201, 919, 920, 999, 0, 5, -150, 1150]
EDGE_EXCHANGES = [200, 250, 392, 999]


REFUSED = " is no telephone number: "


def seek(directory, text):
    """zdxseek's answer to a number: 'unread' with the reason, or the number
    as it reads it (its extension after ' x') with 'no' or the (name, what to
    dial) of each node."""
    import json

    run = subprocess.run([ARGS.zdxseek, "--format=json", "--", text], cwd=directory,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if run.returncode == 2:
        assert REFUSED.encode() in run.stderr, run.stderr
        return "unread", run.stderr.decode("latin-1").rstrip("\n").rsplit(REFUSED, 1)[1]
    answer = json.loads(run.stdout.decode("latin-1"))
    nodes = [(n["name"], n["dial"] if n["dial"] is not None else "type %d" % n["dial_type"])
             for n in answer["nodes"]]
    number = answer["number"] + (" x" + answer["extension"] if "extension" in answer else "")
    return number, nodes or "no"


def number_forms():
    """The inputs of tests/number_forms.tsv that a search box can hold: no
    byte that is no UTF-8, no CR or LF."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "number_forms.tsv")
    inputs = []
    with open(path, encoding="utf-8") as table:
        for row in table.read().split("\n"):
            if not row or row.startswith("#"):
                continue
            written = row.split("\t")[0]
            if re.search(r"\\[xrn]", written):
                continue
            inputs.append(re.sub(r"\\(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|t|\\)",
                                 lambda m: {"t": "\t", "\\": "\\"}.get(m.group(1)) or
                                 chr(int(m.group(1)[1:], 16)), written))
    return inputs


class Pages:
    """The data files and their pages, made once in a temporary directory."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="zdx-map-")
        self.example = os.path.join(self.dir, "example")
        os.mkdir(self.example)
        shutil.copy(os.path.join(ARGS.examples, "EXCH.LST"), self.example)
        subprocess.run([ARGS.zdxmake], cwd=self.example, stdout=subprocess.DEVNULL, check=True)
        self.random = os.path.join(self.dir, "random")
        os.mkdir(self.random)
        with open(os.path.join(self.random, "ZDXEXCH.DAT"), "wb") as f:
            subprocess.run([ARGS.random_data_file, "20261221", "76", "10"], stdout=f, check=True)
        self.edges = os.path.join(self.dir, "edges")
        os.mkdir(self.edges)
        with open(os.path.join(self.edges, "ZDXEXCH.DAT"), "wb") as f:
            f.write(data_file([(area, dial, b"E%04d" % (4 * i + k), EDGE_EXCHANGES[k:])
                               for i, area in enumerate(EDGE_AREA_CODES)
                               for k, dial in enumerate((7, 10, 11, 12))]))
        self.hostile = os.path.join(self.dir, "hostile")
        os.mkdir(self.hostile)
        names = [b"<b>&\"", b"</scr", b"<svg/", b"'\"><i", b"<!--x", b"\xc9T\xc9 \xff"]
        with open(os.path.join(self.hostile, "ZDXEXCH.DAT"), "wb") as f:
            f.write(data_file([(415, 11 if i == 0 else 7, name, [392])
                               for i, name in enumerate(names)]))
        for d in (self.example, self.random, self.edges, self.hostile):
            with open(os.path.join(d, "coverage.html"), "wb") as f:
                subprocess.run([ARGS.zdxlist, "--format=html"], cwd=d, stdout=f, check=True)

    def table(self, directory):
        with open(os.path.join(directory, "ZDXEXCH.DAT"), "rb") as f:
            return read_table(f.read())

    def url(self, directory):
        return "file://" + os.path.join(directory, "coverage.html")


class CoverageMapTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        cls.pages = Pages()
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         "--disable-dev-shm-usage", "--window-size=1280,1600"):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        cls.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.pages.dir)

    def open(self, directory):
        self.driver.get_log("performance")  # what came before
        self.driver.get_log("browser")
        self.driver.get(self.pages.url(directory))

    def assertNoConsoleError(self):
        errors = [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(errors, [])

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def cell(self, area, exchange):
        return self.js("return document.querySelectorAll('#a' + arguments[0] + ' td')"
                       "[arguments[1] - 200]", area, exchange)

    def page_answer(self, number, typed=False):
        """The page's answer, in the terms of seek(): the number typed into the
        box and Enter pressed, or, as a few hundred of them typed are slow, put
        in the box and the form submitted at once."""
        read = ("const r = document.getElementById('r'), p = r.querySelector('p');"
                "return [p.className, p.textContent,"
                " [...r.querySelectorAll('li')].map((li) => li.textContent)];")
        if typed:
            box = self.driver.find_element("id", "n")
            box.clear()
            box.send_keys(number + "\n")
            kind, said, items = self.js(read)
        else:
            kind, said, items = self.js("document.getElementById('n').value = arguments[0];"
                                        "document.getElementById('q').requestSubmit();" + read,
                                        number)
        if kind == "unread":
            return "unread", said.rsplit(REFUSED, 1)[1]
        asked = said.rsplit(":", 1)[0] if kind == "yes" else said.rsplit(": no node", 1)[0]
        if kind == "no":
            return asked, "no"
        found = [re.fullmatch(r"(.{5}) dial (?:type )?(.*)", i, re.S) for i in items]
        self.assertTrue(all(found), items)
        return asked, [(m.group(1), ("type " if " dial type " in m.group(0) else "") + m.group(2))
                       for m in found]

    # --- the checks ---

    def test_cells_carry_their_exchange_and_nodes_as_the_data_file_holds(self):
        rng = random.Random(7)
        # The grids of area codes that zdxseek does not answer too.
        for directory in (self.pages.example, self.pages.random, self.pages.edges):
            self.open(directory)
            nodes = self.pages.table(directory)
            for area in sorted({n["area"] for n in nodes}):
                for exchange in [200, 250, 299, 300, 999] + rng.sample(range(200, 1000), 12):
                    reaching = [n["name"].decode("latin-1") for n in nodes
                                if n["area"] == area and exchange in n["exchanges"]]
                    title = str(exchange) + (": " + ", ".join(reaching) if reaching else "")
                    kind = ["", "a"][len(reaching)] if len(reaching) < 2 else "b"
                    cell = self.cell(area, exchange)
                    with self.subTest(area=area, exchange=exchange):
                        self.assertEqual(cell.get_attribute("title"), title)
                        self.assertEqual(cell.get_attribute("class") or "", kind)
                        self.assertEqual(cell.accessible_name, title)
            self.assertNoConsoleError()

    def test_the_search_answers_as_zdxseek_does(self):
        # Every form, with and without the last four digits, and what is no number
        # with its reason; the table of forms too.
        example = [
            "415-392", "415 280", "(415) 555-1234", "415.392.1234", "3035111234",
            "1-212-267-0000", "+1 919 232 1234", "+14153921234", "14153921234", "1 415 392",
            "+1(415)392-1234", "(415)392", "  415-392\t", "415 - 392", "412-392", "100-392",
            "415-123", "041-392", "415-392-0000", "hello", "", "415", "415-39", "415-392-123",
            "415--392", "415 392 12345", "1415392", "+ 1 415 392", "+2 415 392", "(415 392",
            "2-415-392-1234", "415/392", "415-392-", "-415-392", "415-0392", "4 15-392",
            "11-415-392", "+1", "1-", "(41a) 392",
        ]
        forms = ["{a}-{e}", "{a} {e}", "({a}) {e}-{l}", "{a}.{e}.{l}", "{a}{e}{l}",
                 "1-{a}-{e}-{l}", "+1 {a} {e} {l}", "1 ({a}) {e}", "+1({a}){e}-{l}", "1{a}{e}{l}"]
        nodes = self.pages.table(self.pages.random)
        rng = random.Random(11)
        spread = []
        for area in sorted({n["area"] for n in nodes}):
            for exchange in rng.sample(range(200, 1000), 4):
                line = "%04d" % rng.randrange(10000)
                spread.append(rng.choice(forms).format(a="%03d" % area, e=exchange, l=line))
        # In every area code of the edges every form and every exchange, the
        # area code as three digits and as written; beyond three digits and
        # below zero it is no number.
        edges = []
        exchanges = EDGE_EXCHANGES + [199, 1000]
        for area in EDGE_AREA_CODES:
            written = "%03d" % area if 0 <= area <= 999 else str(area)
            edges += [form.format(a=written, e=exchanges[i % len(exchanges)], l="1234")
                      for i, form in enumerate(forms)]
            edges += [forms[0].format(a=written, e=e) for e in exchanges]
            edges += ["%d-392" % area, "%d 392 1234" % area]
        for directory, numbers in ((self.pages.example, example + number_forms()),
                                   (self.pages.random, spread), (self.pages.edges, edges)):
            self.open(directory)
            for number in numbers:
                with self.subTest(number=number):
                    self.assertEqual(self.page_answer(number), seek(directory, number))
        self.assertNoConsoleError()

    def test_choosing_a_node_marks_exactly_its_exchanges(self):
        self.open(self.pages.random)
        nodes = self.pages.table(self.pages.random)
        buttons = self.driver.find_elements("css selector", "#nodes tbody button")
        self.assertEqual(len(buttons), len(nodes))
        marked = ("return [...document.querySelectorAll('.g .m')].map((td) =>"
                  " [td.closest('section').id, Number(td.title.split(':')[0])]);")
        for i in (0, 37, 75, 37):
            buttons[i].click()
            expected = sorted(["a%d" % nodes[i]["area"], e] for e in nodes[i]["exchanges"])
            self.assertEqual(sorted(self.js(marked)), expected)
            self.assertEqual(buttons[i].get_attribute("aria-pressed"), "true")
        buttons[37].click()  # chosen again: nothing marked
        self.assertEqual(self.js(marked), [])
        self.assertNoConsoleError()
        # In an area code that zdxseek does not answer too.
        self.open(self.pages.edges)
        self.driver.find_elements("css selector", "#nodes tbody button")[0].click()
        self.assertEqual(sorted(self.js(marked)), [["a150", e] for e in EDGE_EXCHANGES])
        self.assertNoConsoleError()

    def test_hostile_names_are_text_and_run_nothing(self):
        from selenium.common.exceptions import NoAlertPresentException

        self.open(self.pages.hostile)
        names = self.js("return [...document.querySelectorAll('#nodes tbody td:first-child')]"
                        ".map((td) => td.textContent);")
        self.assertEqual(names, ["<b>&\"", "</scr", "<svg/", "'\"><i", "<!--x", "\u00c9T\u00c9 \u00ff"])
        self.assertEqual(self.cell(415, 392).get_attribute("title"), "392: " + ", ".join(names))
        self.assertEqual(self.page_answer("415-392", typed=True),
                         ("415-392", [(names[0], "1 + 415 + number")] +
                          [(n, "number") for n in names[1:]]))
        # No element of a name's making, no script but the page's, no dialog.
        self.assertEqual(self.js("return document.querySelectorAll('main b, body b, svg, "
                                 "i:not(.k i), script').length"), 1)
        with self.assertRaises(NoAlertPresentException):
            self.driver.switch_to.alert.text
        self.assertNoConsoleError()

    def test_no_request_leaves_the_page(self):
        import json

        for directory in (self.pages.example, self.pages.random, self.pages.hostile):
            self.open(directory)
            self.page_answer("415-392")
            self.driver.find_elements("css selector", "#nodes tbody button")[0].click()
            requests = [json.loads(e["message"])["message"] for e in self.driver.get_log("performance")]
            urls = [m["params"]["request"]["url"] for m in requests
                    if m["method"] == "Network.requestWillBeSent"]
            self.assertEqual(urls, [self.pages.url(directory)])

    def test_each_area_code_prints_on_a_page_of_its_own(self):
        import base64

        from selenium.webdriver.common.print_page_options import PrintOptions

        self.open(self.pages.example)
        pdf = base64.b64decode(self.driver.print_page(PrintOptions()))
        pages = len(re.findall(rb"/Type\s*/Page[^s]", pdf))
        areas = len({n["area"] for n in self.pages.table(self.pages.example)})
        # The summary, a page for each area code, the node table.
        self.assertEqual(pages, 1 + areas + 1)

    def test_the_example_page_has_no_console_error_and_is_photographed(self):
        self.open(self.pages.example)
        self.assertNoConsoleError()
        self.driver.find_elements("css selector", "#nodes tbody button")[11].click()
        self.assertEqual(self.page_answer("(415) 392-1234", typed=True),
                         seek(self.pages.example, "(415) 392-1234"))
        # The window around the whole page: its height less the viewport's is the frame.
        height = self.js("return document.documentElement.scrollHeight"
                         " + window.outerHeight - window.innerHeight")
        self.driver.set_window_size(1280, min(height, 4000))
        path = os.path.join(ARGS.out, "coverage-map.png")
        self.assertTrue(self.driver.save_screenshot(path))
        self.assertGreater(os.path.getsize(path), 10000)
        self.driver.set_window_size(1280, 1600)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    for option in ("--zdxmake", "--zdxseek", "--zdxlist", "--random-data-file", "--examples",
                   "--out"):
        parser.add_argument(option, required=True)
    ARGS, rest = parser.parse_known_args()
    for name, value in vars(ARGS).items():
        setattr(ARGS, name, os.path.abspath(value))
    missing = missing_packages()
    if missing and os.environ.get("ZDX_REQUIRE_BROWSER"):
        sys.exit("missing Debian packages: " + ", ".join(missing))
    if missing:
        skip("browser tests need the Debian packages " + ", ".join(missing) +
             " (scripts/ci-extra installs them)")
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
