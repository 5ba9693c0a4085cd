// The fixed pieces of the coverage page that lister/html_writer.cpp fills
// in: its style sheet (screen and print) and its script. The page needs
// nothing else: no font, image, style sheet or script from anywhere.
//
// The script only adds to a page that reads and prints without it: it
// shows the search form and answers a number as zdxseek does, and turns each
// node's name into a button that marks the node's exchanges. It reads the
// nodes from the node table: the name, area code and dialling form from the
// cells (a dialling cell of class "nf" has no form), the exchanges from the
// row's data-x, 200 hexadecimal digits of which digit i holds exchanges 200 +
// 4i to 203 + 4i, the first in its highest bit. The cells of the grid of
// area code A, in section "aA", stand for 200 to 999 in order.
#pragma once

#include <string_view>

namespace zdx::html_page {

// Cells: no class for no node, "a" for one, "b" for two or more; "m" marks
// the chosen node's. The colours differ in lightness, to read in grey.
inline constexpr std::string_view kStyle =
    R"css(body{font:14px/1.4 sans-serif;margin:1em;color:#111;background:#fff}
h1{font-size:1.4em}h2{font-size:1.1em;margin:1.2em 0 .3em}
dl{display:grid;grid-template-columns:max-content auto;gap:0 1em}dd{margin:0}
.k{list-style:none;padding:0;display:flex;flex-wrap:wrap;gap:.4em 1.5em}
.k i{display:inline-block;width:1em;height:1em;vertical-align:middle;margin-right:.3em}
table.g{border-collapse:collapse}
.g th{font-weight:normal;font-size:11px;padding:0 .4em 0 0;text-align:right;white-space:nowrap}
.g td{width:7px;height:14px;padding:0;border:1px solid #ccc}
.g td:nth-of-type(10n+1){border-left-color:#555}
td,.k i{background:#fff}.k i{border:1px solid #888}
.g .a,.k .a{background:#8ec1ea}.g .b,.k .b{background:#0b3d91}
.g .m,.k .m{outline:2px solid #e8a000;outline-offset:-2px;box-shadow:inset 0 0 0 3px #000}
#nodes{border-collapse:collapse;margin-top:.5em}
#nodes th,#nodes td{border:1px solid #bbb;padding:.1em .6em;text-align:left}
#nodes td:first-child{white-space:pre;font-family:monospace}
#nodes td:nth-child(n+4),#nodes th:nth-child(n+4){text-align:right}
#nodes button{font:inherit;white-space:pre}
#nodes button[aria-pressed=true]{background:#e8a000}
#r li{white-space:pre-wrap}
@media print{
@page{size:landscape;margin:1cm}
*{-webkit-print-color-adjust:exact;print-color-adjust:exact}
form,#r{display:none}
section{break-before:page}.g{break-inside:avoid}
.g td{width:6px;height:12px}
}
)css";

// The page's Content-Security-Policy lets run only these two, by the base64
// of their SHA-256, so that nothing else is fetched or run. An edit of
// either changes its hash: zdxlist's e2e test then fails and prints the new one.
inline constexpr std::string_view kStyleHash = "0LPwX24nFz8vtuylUfUYtXujisRfXgsSehNsJ/S9VFI=";
inline constexpr std::string_view kScriptHash = "jfbub9PeVgVJg+rvCW+x/tX7sZcrIXVGZsU7XWUqVPg=";

// Answers and marks; see above.
inline constexpr std::string_view kScript = R"js(
"use strict";
(() => {
  const $ = (s) => document.querySelector(s);
  const nodes = [...document.querySelectorAll("#nodes tbody tr")].map((tr) => {
    const [name, area, dial] = tr.cells;
    return {
      name: name.textContent,
      area: Number(area.textContent),
      dial: dial.classList.contains("nf") ? "" : dial.textContent,
      bits: tr.dataset.x,
      cell: name,
    };
  });
  const reaches = (node, exchange) => {
    const i = exchange - 200;
    return (parseInt(node.bits[i >> 2], 16) & (8 >> (i & 3))) !== 0;
  };

  // The forms 415-392, 415 392, (415) 392-1234, 415.392.1234, 4153921234,
  // 1-415-392-1234 and +1 415 392 1234: an area code and an exchange, maybe
  // the last four digits; null for anything else.
  const numberForm =
    /^\s*(?:\+\s*1|1)?[\s.-]*(?:\((\d{3})\)|(\d{3}))[\s.-]*(\d{3})(?:[\s.-]*(\d{4}))?\s*$/;
  const readNumber = (text) => {
    const m = numberForm.exec(text);
    return m && { area: Number(m[1] || m[2]), exchange: Number(m[3]), line: m[4] || "" };
  };

  let chosen = null;
  const mark = (node) => {
    for (const cell of document.querySelectorAll(".g .m")) cell.classList.remove("m");
    for (const n of nodes) n.button.setAttribute("aria-pressed", "false");
    chosen = chosen === node ? null : node;
    if (!chosen) return;
    chosen.button.setAttribute("aria-pressed", "true");
    const grid = document.getElementById("a" + chosen.area);
    grid.querySelectorAll("td").forEach((cell, i) => {
      if (reaches(chosen, 200 + i)) cell.classList.add("m");
    });
  };
  for (const node of nodes) {
    const button = document.createElement("button");
    button.type = "button";
    button.setAttribute("aria-pressed", "false");
    button.title = "Mark the exchanges of this node";
    button.append(...node.cell.childNodes);
    node.cell.append(button);
    button.addEventListener("click", () => mark(node));
    node.button = button;
  }

  const answer = (text) => {
    const out = $("#r");
    out.replaceChildren();
    const say = (kind, words) => {
      const p = document.createElement("p");
      p.className = kind;
      p.textContent = words;
      out.append(p);
    };
    const n = readNumber(text);
    if (!n) return say("unread", "Not a number: try 415-392 or (415) 392-1234.");
    const asked = n.area + "-" + String(n.exchange).padStart(3, "0") + (n.line && "-" + n.line);
    if (n.area < 201 || n.area > 919)
      return say("range", asked + ": area codes run from 201 to 919.");
    const served = nodes.filter((node) => node.area === n.area);
    if (!served.length) return say("unserved", asked + ": no node serves area code " + n.area + ".");
    if (n.exchange < 200) return say("range", asked + ": exchanges run from 200 to 999.");
    const reached = served.filter((node) => reaches(node, n.exchange));
    if (!reached.length) return say("no", asked + ": No, no node reaches it.");
    say("yes", asked + ":");
    const list = document.createElement("ol");
    reached.forEach((node, i) => {
      const li = document.createElement("li");
      li.textContent =
        (i ? "and" : "Yes,") + " via " + node.name + (node.dial && " (dial " + node.dial + ")");
      list.append(li);
    });
    out.append(list);
  };
  const form = $("#q");
  form.hidden = false;
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    answer($("#n").value);
  });
})();
)js";

}  // namespace zdx::html_page
