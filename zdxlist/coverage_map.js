"use strict";
// Only looks up what zdxlist wrote in the page (zdxlist/html_page.h); the
// one rule it holds is how zdxseek reads a number.
(() => {
  const $ = (s) => document.querySelector(s);
  const make = (tag, className) => {
    const element = document.createElement(tag);
    if (className) element.className = className;
    return element;
  };
  // "200-203 392": the exchanges 200 to 203 and 392.
  const exchangesOf = (runs) => {
    const exchanges = [];
    for (const run of runs ? runs.split(" ") : []) {
      const [first, last = first] = run.split("-").map(Number);
      for (let exchange = first; exchange <= last; exchange++) exchanges.push(exchange);
    }
    return exchanges;
  };
  // A row of the node table: number, name (and maybe, after a blank, a
  // remark), area code.
  const nodes = [...document.querySelectorAll("#nodes tbody tr")].map((tr) => {
    const cell = tr.cells[1];
    const remark = cell.querySelector("small");
    if (remark) remark.previousSibling.splitText(remark.previousSibling.length - 1);
    const nameNode = remark ? remark.previousSibling.previousSibling : cell.firstChild;
    const name = nameNode ? nameNode.textContent : "";
    return {
      name,
      label: remark ? name + " (" + remark.textContent + ")" : name,
      nameParts: nameNode ? [nameNode] : [],
      area: tr.cells[2].textContent,
      runs: tr.dataset.exchanges,
      dial: tr.dataset.dial,
      digits: tr.dataset.digits,
      cell,
    };
  });
  // "415-392" to the nodes that answer it, in table order; read at the first question.
  let answers = null;
  const answerOf = (area, exchange) => {
    if (!answers) {
      answers = new Map();
      for (const section of document.querySelectorAll("section[data-answers]")) {
        const sectionArea = section.id.slice(1);
        for (const answer of section.dataset.answers.split(";")) {
          const [rows, runs] = answer.split(":");
          const reached = rows.split(",").map((row) => nodes[Number(row)]);
          for (const e of exchangesOf(runs)) answers.set(sectionArea + "-" + e, reached);
        }
      }
    }
    return answers.get(area + "-" + exchange);
  };

  // The grids: rows of cells under a row of labels, the first cell of each
  // row its first exchange.
  const status = make("p", "v");
  status.setAttribute("role", "status");
  $("main").append(status);
  const rowsOf = (grid) => grid.tBodies[0].rows;
  const firstExchange = (grid) => Number(rowsOf(grid)[0].cells[0].textContent);
  const widthOf = (grid) => rowsOf(grid)[0].cells.length - 1;
  const cellOf = (grid, exchange) => {
    const at = exchange - firstExchange(grid);
    const width = widthOf(grid);
    const row = rowsOf(grid)[Math.floor(at / width)];
    return at >= 0 && row ? row.cells[(at % width) + 1] : undefined;
  };
  const exchangeOf = (cell) =>
    Number(cell.parentElement.cells[0].textContent) + cell.cellIndex - 1;
  // The numbers of the nodes that reach a cell, its title as written.
  const numbers = new WeakMap();
  const reachingOf = (cell) => {
    if (!numbers.has(cell)) numbers.set(cell, (cell.title || "").split(" ").filter(Boolean));
    return numbers.get(cell);
  };
  // "392: CASFR, CAOAK".
  const nameOf = (cell) => {
    const reaching = reachingOf(cell);
    return exchangeOf(cell) + ": " +
           (reaching.length ? reaching.map((n) => nodes[Number(n) - 1].label).join(", ")
                            : "no node");
  };
  const tipOf = (grid) => grid.nextElementSibling;
  // Scrolled to twice: grids out of view are laid out only as they come into
  // it (content-visibility), which may move the element.
  const reveal = (element, block) => {
    element.scrollIntoView({ block });
    requestAnimationFrame(() => element.scrollIntoView({ block }));
  };
  // The one cell of a grid in the tab order.
  const choose = (grid, cell) => {
    const before = grid.querySelector("td[tabindex='0']");
    if (before && before !== cell) before.tabIndex = -1;
    cell.tabIndex = 0;
  };
  // The tooltip; a cell that no node reaches keeps no title, which is its colour.
  const named = (cell, text) => {
    if (reachingOf(cell).length) cell.title = text;
  };
  const show = (cell) => {
    const text = nameOf(cell);
    cell.setAttribute("aria-label", text);
    named(cell, text);
    tipOf(cell.closest("table")).textContent = text;
  };
  const moves = {
    ArrowLeft: (r, c) => [r, c - 1],
    ArrowRight: (r, c) => [r, c + 1],
    ArrowUp: (r, c) => [r - 1, c],
    ArrowDown: (r, c) => [r + 1, c],
    Home: (r, c, ctrl) => [ctrl ? 0 : r, 1],
    End: (r, c, ctrl, rows, width) => [ctrl ? rows - 1 : r, width],
    PageUp: (r, c) => [0, c],
    PageDown: (r, c, ctrl, rows) => [rows - 1, c],
  };
  for (const grid of document.querySelectorAll("table.g")) {
    grid.setAttribute("role", "grid");
    grid.setAttribute("aria-readonly", "true");
    const tip = make("p", "tip");
    tip.setAttribute("aria-hidden", "true");
    grid.after(tip);
    choose(grid, rowsOf(grid)[0].cells[1]);
    grid.addEventListener("focusin", (event) => {
      if (event.target.tagName === "TD") show(event.target);
    });
    grid.addEventListener("mouseover", (event) => {
      const cell = event.target.closest("tbody td");
      if (cell) named(cell, nameOf(cell));
    });
    grid.addEventListener("click", (event) => {
      const cell = event.target.closest("tbody td");
      if (!cell) return;
      choose(grid, cell);
      cell.focus();
    });
    grid.addEventListener("keydown", (event) => {
      const move = moves[event.key];
      const cell = event.target;
      if (!move || cell.tagName !== "TD") return;
      const rows = rowsOf(grid);
      const width = widthOf(grid);
      const [r, c] = move(cell.parentElement.sectionRowIndex, cell.cellIndex,
                          event.ctrlKey, rows.length, width);
      event.preventDefault();
      const next = rows[Math.max(0, Math.min(rows.length - 1, r))]
                       .cells[Math.max(1, Math.min(width, c))];
      choose(grid, next);
      next.focus();
    });
  }
  for (const item of document.querySelectorAll(".k [hidden]")) item.hidden = false;

  // A telephone number as zdxseek reads it (coverage/telephone_number.h):
  // an area code and an exchange, maybe the last four digits, maybe after
  // the country code 1; groups parted by blanks with at most one "-" or "."
  // among them, the area code maybe in parentheses. Its digits, or null.
  const isBlank = (c) => c === " " || c === "\t";
  const isMark = (c) => c === "-" || c === ".";
  const isDigit = (c) => c >= "0" && c <= "9";
  const readNumber = (text) => {
    let at = 0;
    let end = text.length;
    while (at < end && isBlank(text[at])) at++;
    while (end > at && isBlank(text[end - 1])) end--;
    let country = false;
    if (at < end && text[at] === "+") {
      if (end - at < 2 || text[at + 1] !== "1") return null;
      at += 2;
      country = true;
    } else if (end - at >= 2 && text[at] === "1" &&
               (isBlank(text[at + 1]) || isMark(text[at + 1]) || text[at + 1] === "(")) {
      at += 1;
      country = true;
    }
    let digits = "";
    const cuts = new Set();  // where groups end, counted in digits
    for (; at < end; at++) {
      const c = text[at];
      if (isDigit(c)) {
        digits += c;
        continue;
      }
      if (digits.length > 11) return null;
      cuts.add(digits.length);
      if (c === "(") {
        if (digits || end - at < 5 || !/^\(\d{3}\)$/.test(text.slice(at, at + 5))) return null;
        digits = text.slice(at + 1, at + 4);
        cuts.add(3);
        at += 4;
      } else if (isBlank(c) || isMark(c)) {
        if (!digits && !country) return null;
        let marked = false;
        for (; at < end && (isBlank(text[at]) || isMark(text[at])); at++) {
          if (isMark(text[at])) {
            if (marked) return null;
            marked = true;
          }
        }
        if (at === end) return null;
        at--;
      } else {
        return null;
      }
    }
    if (digits.length > 11) return null;
    cuts.add(digits.length);
    let groups = [...cuts];
    if (digits.length === 11) {
      // Eleven digits run together, the first the country code.
      if (country || digits[0] !== "1" || groups.some((n) => n !== 0 && n !== 11)) return null;
      digits = digits.slice(1);
      groups = [0, 10];
    }
    const n = digits.length;
    if ((n !== 6 && n !== 10) || groups.some((g) => ![0, 3, 6, n].includes(g))) return null;
    return { area: digits.slice(0, 3), exchange: digits.slice(3, 6), line: digits.slice(6) };
  };

  let chosen = null;
  const mark = (node) => {
    for (const cell of document.querySelectorAll(".g .m")) cell.classList.remove("m");
    for (const n of nodes) n.button.setAttribute("aria-pressed", "false");
    chosen = chosen === node ? null : node;
    if (!chosen) return;
    chosen.button.setAttribute("aria-pressed", "true");
    const section = document.getElementById("a" + chosen.area);
    const grid = section.querySelector("table.g");
    const exchanges = exchangesOf(chosen.runs);
    for (const exchange of exchanges) cellOf(grid, exchange)?.classList.add("m");
    const said = chosen.label + " reaches " + exchanges.length +
                 (exchanges.length === 1 ? " exchange" : " exchanges") + " of area code " +
                 chosen.area;
    tipOf(grid).textContent = said;
    status.textContent = said;
    reveal(section, "start");
  };
  for (const node of nodes) {
    const button = make("button");
    button.type = "button";
    button.setAttribute("aria-pressed", "false");
    button.title = "Mark the exchanges of this node";
    button.append(...node.nameParts);
    node.cell.prepend(button);
    button.addEventListener("click", () => mark(node));
    node.button = button;
  }

  // The answer zdxseek NUMBER gives: each node that answers the number, with
  // what to dial (the whole number when its last four digits are given), or
  // "no node"; the cell of the number, where the page has a grid of its area
  // code, marked and in view.
  const answer = (text) => {
    const out = $("#r");
    out.replaceChildren();
    for (const cell of document.querySelectorAll(".g .f")) cell.classList.remove("f");
    const say = (kind, words) => {
      const p = make("p", kind);
      p.textContent = words;
      out.append(p);
    };
    const number = readNumber(text);
    if (!number) {
      return say("unread", "'" + text + "' is no telephone number (an area code and an " +
                 "exchange, such as 415-392 or 415-392-1234)");
    }
    const grid = document.querySelector("#a" + number.area + " table.g");
    const cell = grid && cellOf(grid, Number(number.exchange));
    if (cell) {
      cell.classList.add("f");
      choose(grid, cell);
      tipOf(grid).textContent = nameOf(cell);
      reveal(cell, "center");
    }
    const asked = number.area + "-" + number.exchange + (number.line && "-" + number.line);
    const reached = answerOf(number.area, number.exchange);
    if (!reached) return say("no", asked + ": no node");
    say("yes", asked + ":");
    const list = make("ol");
    for (const node of reached) {
      const li = make("li");
      const whole = number.line && node.digits !== undefined;
      li.textContent = node.name + " dial " +
                       (whole ? node.digits + number.exchange + number.line : node.dial);
      list.append(li);
    }
    out.append(list);
  };
  const form = $("#q");
  form.hidden = false;
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    answer($("#n").value);
  });
})();
