"use strict";
// Only looks up what zdxlist wrote in the page (zdxlist/html_page.h); the
// one rule it holds is how zdxseek reads a number.
(() => {
  const $ = (s) => document.querySelector(s);
  // "200-203 392": the exchanges 200 to 203 and 392.
  const exchangesOf = (runs) => {
    const exchanges = [];
    for (const run of runs ? runs.split(" ") : []) {
      const [first, last = first] = run.split("-").map(Number);
      for (let exchange = first; exchange <= last; exchange++) exchanges.push(exchange);
    }
    return exchanges;
  };
  const nodes = [...document.querySelectorAll("#nodes tbody tr")].map((tr) => {
    const [name, area] = tr.cells;
    return {
      name: name.firstChild.textContent, // the remark beside it left out
      area: area.textContent,
      exchanges: new Set(exchangesOf(tr.dataset.exchanges)),
      dial: tr.dataset.dial,
      digits: tr.dataset.digits,
      cell: name,
    };
  });
  // "415-392" to the nodes that answer it, in table order.
  const answers = new Map();
  for (const section of document.querySelectorAll("section[data-answers]")) {
    const area = section.id.slice(1);
    for (const answer of section.dataset.answers.split(";")) {
      const [rows, runs] = answer.split(":");
      const reached = rows.split(",").map((row) => nodes[Number(row)]);
      for (const exchange of exchangesOf(runs)) answers.set(area + "-" + exchange, reached);
    }
  }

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
    const grid = document.getElementById("a" + chosen.area);
    for (const cell of grid.querySelectorAll("td")) {
      if (chosen.exchanges.has(parseInt(cell.title, 10))) cell.classList.add("m");
    }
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

  // The answer zdxseek NUMBER gives: each node that answers the number, with
  // what to dial (the whole number when its last four digits are given), or
  // "no node".
  const answer = (text) => {
    const out = $("#r");
    out.replaceChildren();
    const say = (kind, words) => {
      const p = document.createElement("p");
      p.className = kind;
      p.textContent = words;
      out.append(p);
    };
    const number = readNumber(text);
    if (!number) {
      return say("unread", "'" + text + "' is no telephone number (an area code and an " +
                 "exchange, such as 415-392 or 415-392-1234)");
    }
    const asked = number.area + "-" + number.exchange + (number.line && "-" + number.line);
    const reached = answers.get(number.area + "-" + number.exchange);
    if (!reached) return say("no", asked + ": no node");
    say("yes", asked + ":");
    const list = document.createElement("ol");
    for (const node of reached) {
      const li = document.createElement("li");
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
