#!/usr/bin/python3
"""The coverage map (zdxlist --format=html) in a real browser.

Headless Chromium, driven through chromium-driver by Debian's python3-selenium,
opens the pages made from the example list, from a random full table of 76
nodes over 10 area codes, from a table of nodes in area codes on and beyond the
edges of 201 to 919, from a table of hostile names and from the largest tables
(76 nodes in 4 area codes, 76 area codes each reached everywhere), and checks
them against the data files and against zdxseek NUMBER's own answers; the grids
by keyboard, a phone's width and dark mode; axe-core's accessibility rules
where scripts/install-axe could install it (skipped, with the reason, where
not). Writes the pages' sizes and load times to coverage-map-figures.txt and
the README's screenshots. Exits 77 (skipped)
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
AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "node_modules", "axe-core",
                   "axe.min.js")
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
        self.four = os.path.join(self.dir, "four")
        os.mkdir(self.four)
        with open(os.path.join(self.four, "ZDXEXCH.DAT"), "wb") as f:
            subprocess.run([ARGS.random_data_file, "20261221", "76", "4"], stdout=f, check=True)
        self.largest = os.path.join(self.dir, "largest")
        os.mkdir(self.largest)
        with open(os.path.join(self.largest, "ZDXEXCH.DAT"), "wb") as f:
            f.write(data_file([(201 + i, 7, b"N%04d" % i, range(200, 1000)) for i in range(76)]))
        for d in (self.example, self.random, self.edges, self.hostile, self.four, self.largest):
            with open(os.path.join(d, "coverage.html"), "wb") as f:
                subprocess.run([ARGS.zdxlist, "--format=html"], cwd=d, stdout=f, check=True)
        # From the list itself, with the nodes' remarks.
        self.remarked = os.path.join(self.dir, "remarked")
        os.mkdir(self.remarked)
        with open(os.path.join(self.remarked, "coverage.html"), "wb") as f:
            subprocess.run([ARGS.zdxlist, "--from=list", "--format=html",
                            os.path.join(self.example, "EXCH.LST")], stdout=f, check=True)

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

    def assertInView(self, element):
        from selenium.webdriver.support.wait import WebDriverWait

        top = ("const top = arguments[0].getBoundingClientRect().top;"
               "return top > -2 && top < innerHeight;")
        WebDriverWait(self.driver, 2).until(lambda _: self.js(top, element))

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def cell(self, area, exchange):
        return self.js("return document.querySelectorAll('#a' + arguments[0] + ' tbody td')"
                       "[arguments[1] - 200]", area, exchange)

    # The exchange of a cell, from its row's label and its column.
    EXCHANGE = ("const exchangeOf = (td) => Number(td.parentElement.cells[0].textContent)"
                " + td.cellIndex - 1;")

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
                for exchange in sorted({200, 250, 299, 300, 999, *rng.sample(range(200, 1000), 12)}):
                    reaching = [n["name"].decode("latin-1") for n in nodes
                                if n["area"] == area and exchange in n["exchanges"]]
                    numbers = " ".join(str(i + 1) for i, n in enumerate(nodes)
                                       if n["area"] == area and exchange in n["exchanges"])
                    name = "%d: %s" % (exchange, ", ".join(reaching) or "no node")
                    cell = self.cell(area, exchange)
                    with self.subTest(area=area, exchange=exchange):
                        # Without the script the cell is titled with the nodes' numbers.
                        self.assertEqual(cell.accessible_name, numbers)
                        self.assertEqual(cell.get_attribute("title") or "", numbers)
                        self.assertEqual(cell.get_attribute("class") or "",
                                         "b" if len(reaching) > 1 else "")
                        self.js("arguments[0].click()", cell)
                        self.assertEqual(cell.accessible_name, name)
                        self.assertEqual(cell.get_attribute("title") or "",
                                         name if reaching else "")
                        self.assertEqual(self.js("return arguments[0].closest('section')"
                                                 ".querySelector('.tip').textContent", cell), name)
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

    def test_a_remark_stands_beside_its_name_and_in_the_cells_names(self):
        self.open(self.pages.remarked)
        self.assertEqual(self.js("return document.querySelector('#nodes tbody td:nth-child(2)')"
                                 ".textContent"), "NJNEW Newark, New Jersey")
        cell = self.cell(201, 258)
        self.js("arguments[0].click()", cell)
        self.assertEqual(cell.accessible_name, "258: NJNEW (Newark, New Jersey)")
        button = self.driver.find_elements("css selector", "#nodes tbody button")[0]
        self.assertEqual(button.text, "NJNEW")
        button.click()
        self.assertEqual(self.js("return document.querySelector('[role=status]').textContent"),
                         "NJNEW (Newark, New Jersey) reaches 18 exchanges of area code 201")
        self.assertEqual(self.page_answer("201-258"), seek(self.pages.example, "201-258"))
        self.assertNoConsoleError()

    def test_choosing_a_node_marks_exactly_its_exchanges(self):
        self.open(self.pages.random)
        nodes = self.pages.table(self.pages.random)
        buttons = self.driver.find_elements("css selector", "#nodes tbody button")
        self.assertEqual(len(buttons), len(nodes))
        marked = (self.EXCHANGE + "return [...document.querySelectorAll('.g .m')].map((td) =>"
                  " [td.closest('section').id, exchangeOf(td)]);")
        for i in (0, 37, 75, 37):
            buttons[i].click()
            expected = sorted(["a%d" % nodes[i]["area"], e] for e in nodes[i]["exchanges"])
            self.assertEqual(sorted(self.js(marked)), expected)
            self.assertEqual(buttons[i].get_attribute("aria-pressed"), "true")
            # Its grid scrolled to the top of the window, saying how many it reaches.
            self.assertInView(self.js("return document.getElementById(arguments[0])",
                                      "a%d" % nodes[i]["area"]))
            said = "%s reaches %d exchanges of area code %d" % (
                nodes[i]["name"].decode("latin-1"), len(nodes[i]["exchanges"]), nodes[i]["area"])
            self.assertEqual(self.js("return document.querySelector('[role=status]')"
                                     ".textContent"), said)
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
        names = self.js("return [...document.querySelectorAll('#nodes tbody td:nth-child(2)')]"
                        ".map((td) => td.textContent);")
        self.assertEqual(names, ["<b>&\"", "</scr", "<svg/", "'\"><i", "<!--x", "\u00c9T\u00c9 \u00ff"])
        self.js("arguments[0].click()", self.cell(415, 392))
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

    def test_a_grid_is_walked_by_keyboard_with_one_tab_stop(self):
        from selenium.webdriver.common.keys import Keys

        self.open(self.pages.example)
        self.assertEqual(self.js("return [...document.querySelectorAll('table.g')].every((g) =>"
                                 " g.getAttribute('role') === 'grid' &&"
                                 " g.querySelectorAll('[tabindex=\"0\"]').length === 1)"), True)
        focused = self.EXCHANGE + ("const td = document.activeElement;"
                                   "return [td.closest('section').id, exchangeOf(td),"
                                   " td.getAttribute('aria-label')];")
        # Tab from the search box reaches the first grid's first cell.
        self.driver.find_element("id", "n").click()
        first = self.js("return document.querySelector('section[id^=a]').id")
        # The last button of the node table, before the grids.
        self.js("[...document.querySelectorAll('#t button')].pop().focus()")
        self.driver.switch_to.active_element.send_keys(Keys.TAB)
        self.assertEqual(self.js(focused)[:2], [first, 200])
        nodes = self.pages.table(self.pages.example)
        area = int(first[1:])
        walk = [(Keys.ARROW_RIGHT, 201), (Keys.ARROW_DOWN, 301), (Keys.END, 399),
                (Keys.ARROW_RIGHT, 399), (Keys.PAGE_DOWN, 999), (Keys.ARROW_DOWN, 999),
                (Keys.HOME, 900), (Keys.ARROW_LEFT, 900), (Keys.PAGE_UP, 200),
                (Keys.ARROW_UP, 200)]
        for key, exchange in walk:
            self.driver.switch_to.active_element.send_keys(key)
            reaching = [n["name"].decode("latin-1") for n in nodes
                        if n["area"] == area and exchange in n["exchanges"]]
            with self.subTest(exchange=exchange):
                self.assertEqual(self.js(focused), [first, exchange, "%d: %s" % (
                    exchange, ", ".join(reaching) or "no node")])
                self.assertEqual(self.driver.switch_to.active_element.accessible_name,
                                 self.js(focused)[2])
        # Still one tab stop, where the walk ended, and the focus ring shows.
        self.assertEqual(self.js("return document.querySelectorAll('#' + arguments[0] +"
                                 " ' [tabindex=\"0\"]').length", first), 1)
        self.assertNotEqual(self.js("return getComputedStyle(document.activeElement)"
                                    ".outlineStyle"), "none")
        self.assertNoConsoleError()

    def test_an_answer_marks_its_cell_and_scrolls_to_it(self):
        self.open(self.pages.random)
        nodes = self.pages.table(self.pages.random)
        last = max(n["area"] for n in nodes)
        for number, area, exchange in (("%03d-777" % last, last, 777),
                                       ("(%03d) 250-1234" % nodes[0]["area"], nodes[0]["area"],
                                        250)):
            self.page_answer(number)
            marked = self.js(self.EXCHANGE + "return [...document.querySelectorAll('.g .f')]"
                             ".map((td) => [td.closest('section').id, exchangeOf(td)]);")
            self.assertEqual(marked, [["a%d" % area, exchange]])
            self.assertInView(self.cell(area, exchange))
        self.page_answer("hello")
        self.assertEqual(self.js("return document.querySelectorAll('.g .f').length"), 0)

    def test_sizes_and_load_times_are_written_as_figures(self):
        # The load event in a laptop's window and in a tall one: it grows with
        # the grids in view, the others being laid out only as they come near it.
        lines = []
        for what, directory in (("example list", self.pages.example),
                                ("76 nodes in 4 area codes", self.pages.four),
                                ("76 area codes all reached", self.pages.largest)):
            size = os.path.getsize(os.path.join(directory, "coverage.html"))
            loads = []
            for width, height in ((1366, 768), (1280, 1600)):
                self.driver.set_window_size(width, height)
                times = []
                for _ in range(5):
                    self.open(directory)
                    times.append(self.js("return performance.getEntriesByType('navigation')[0]"
                                         ".loadEventStart"))
                loads.append("%.0f ms at %dx%d" % (sorted(times)[2], width, height))
                self.assertNoConsoleError()
            lines.append("%s: %d bytes, load event (median of 5) at %s"
                         % (what, size, ", ".join(loads)))
        self.driver.set_window_size(1280, 1600)
        with open(os.path.join(ARGS.out, "coverage-map-figures.txt"), "w") as f:
            f.write("\n".join(lines) + "\n")
        print("\n" + "\n".join(lines), file=sys.stderr)
        self.assertLessEqual(os.path.getsize(os.path.join(self.pages.four, "coverage.html")),
                             300 * 1024)
        self.assertLessEqual(os.path.getsize(os.path.join(self.pages.largest, "coverage.html")),
                             1024 * 1024)

    def set_scheme(self, scheme):
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": scheme}]})

    def test_cell_colours_and_marks_contrast_in_light_and_dark(self):
        def luminance(rgb):
            c = [int(v) / 255 for v in re.findall(r"\d+", rgb)[:3]]
            c = [v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4 for v in c]
            return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]

        def contrast(a, b):
            a, b = sorted((luminance(a), luminance(b)))
            return (b + 0.05) / (a + 0.05)

        legend = ("return [...document.querySelectorAll('.k i')].map((i) => {"
                  " const s = getComputedStyle(i);"
                  " return [s.backgroundColor, s.outlineColor, s.boxShadow, s.outlineStyle]; });")
        backgrounds = set()
        for scheme in ("light", "dark"):
            self.set_scheme(scheme)
            self.open(self.pages.example)
            none, one, many, chosen, answered = self.js(legend)
            page = self.js("return getComputedStyle(document.body).backgroundColor")
            with self.subTest(scheme=scheme):
                backgrounds.add(page)
                self.assertGreaterEqual(contrast(none[0], one[0]), 3)
                self.assertGreaterEqual(contrast(one[0], many[0]), 3)
                # A mark's two rings: one of them stands out on any cell.
                rings = [chosen[1], re.match(r"rgba?\([^)]*\)", chosen[2]).group(0)]
                for cell in (none, one, many):
                    self.assertGreaterEqual(max(contrast(r, cell[0]) for r in rings), 3)
                self.assertEqual(answered[3], "double")
                self.assertGreaterEqual(contrast(answered[1], page), 3)
            self.set_scheme("light")
        self.assertEqual(len(backgrounds), 2)

    def test_axe_finds_no_violation_in_light_and_dark(self):
        if not os.path.exists(AXE):
            print("\naxe check skipped: %s is missing (scripts/install-axe installs axe-core"
                  " from npm)" % AXE, file=sys.stderr)
            self.skipTest("axe-core is not installed (scripts/install-axe)")
        with open(AXE) as f:
            axe = f.read()
        for scheme in ("light", "dark"):
            self.set_scheme(scheme)
            self.open(self.pages.example)
            self.driver.find_elements("css selector", "#nodes tbody button")[11].click()
            self.page_answer("(415) 392-1234")
            self.js(axe)  # evaluated by the driver, not by the page: its policy stands
            result = self.driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "axe.run(document, {resultTypes: ['violations']})"
                ".then((r) => done(r.violations.map((v) => [v.id, v.nodes.length,"
                " v.nodes.slice(0, 3).map((n) => n.target.join(' '))])));")
            with self.subTest(scheme=scheme):
                self.assertEqual(result, [])
            self.set_scheme("light")

    def test_a_phone_has_no_sideways_scroll_and_the_pages_are_photographed(self):
        metrics = "Emulation.setDeviceMetricsOverride"
        for width, height in ((360, 740), (390, 844)):
            self.driver.execute_cdp_cmd(metrics, {"width": width, "height": height,
                                                  "deviceScaleFactor": 1, "mobile": True})
            self.open(self.pages.random)
            self.assertLessEqual(self.js("return document.documentElement.scrollWidth"), width)
            # The node table before the grids.
            self.assertLessEqual(self.js("return document.getElementById('t')"
                                    ".getBoundingClientRect().bottom"),
                            self.js("return document.querySelector('section[id^=a]')"
                                    ".getBoundingClientRect().top"))
        self.open(self.pages.example)
        self.driver.find_elements("css selector", "#nodes tbody button")[11].click()
        self.page_answer("(415) 392-1234", typed=True)
        path = os.path.join(ARGS.out, "coverage-map-phone.png")
        self.assertTrue(self.driver.save_screenshot(path))
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        # Dark mode on a desktop.
        self.set_scheme("dark")
        self.open(self.pages.example)
        self.assertEqual(self.js("return getComputedStyle(document.body).backgroundColor"),
                         "rgb(27, 27, 27)")
        self.driver.find_elements("css selector", "#nodes tbody button")[11].click()
        self.page_answer("(415) 392-1234", typed=True)
        self.assertTrue(self.driver.save_screenshot(os.path.join(ARGS.out,
                                                                 "coverage-map-dark.png")))
        self.set_scheme("light")
        self.assertNoConsoleError()

    def test_the_example_page_has_no_console_error_and_is_photographed(self):
        self.open(self.pages.example)
        self.assertNoConsoleError()
        self.driver.find_elements("css selector", "#nodes tbody button")[11].click()
        self.assertEqual(self.page_answer("(415) 392-1234", typed=True),
                         seek(self.pages.example, "(415) 392-1234"))
        # The window around the whole page: its height less the viewport's is the frame.
        self.driver.set_window_size(1366, 900)
        self.js("window.scrollTo(0, 0)")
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
