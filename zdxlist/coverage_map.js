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

  // A telephone number as zdxseek reads it (coverage/telephone_number.h and
  // coverage/number_characters.h, step by step the same): its digits and
  // extension, or the reason it is none. The zeros of the Unicode digits, as
  // scripts/unicode-digit-zeros prints them.
  const DIGIT_ZEROS = [
    0x30, 0x660, 0x6F0, 0x7C0, 0x966, 0x9E6, 0xA66, 0xAE6, 0xB66, 0xBE6, 0xC66, 0xCE6, 0xD66,
    0xDE6, 0xE50, 0xED0, 0xF20, 0x1040, 0x1090, 0x17E0, 0x1810, 0x1946, 0x19D0, 0x1A80, 0x1A90,
    0x1B50, 0x1BB0, 0x1C40, 0x1C50, 0xA620, 0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0,
    0xFF10, 0x104A0, 0x10D30, 0x11066, 0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450, 0x114D0,
    0x11650, 0x116C0, 0x11730, 0x118E0, 0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x16A60, 0x16AC0,
    0x16B50, 0x1D7CE, 0x1D7D8, 0x1D7E2, 0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E950, 0x1FBF0,
  ];
  const within = (ranges, c) => ranges.some(([first, last]) => c >= first && c <= last);
  const DASHES = [[0x2010, 0x2015], [0x2212, 0x2212], [0xFE58, 0xFE58], [0xFE63, 0xFE63]];
  const SPACES = [[0xA0, 0xA0], [0x2000, 0x200A], [0x202F, 0x202F], [0x205F, 0x205F],
                  [0x3000, 0x3000]];
  const INVISIBLES = [[0xAD, 0xAD], [0x200B, 0x200F], [0x202A, 0x202E], [0x2060, 0x2064],
                      [0xFEFF, 0xFEFF]];
  const OTHER = "\x7F";
  const standIn = (c) => {
    if (c < 0x80) return String.fromCharCode(c);
    if (c >= 0xFF01 && c <= 0xFF5E) return String.fromCharCode(c - 0xFEE0);
    if (within(DASHES, c)) return "-";
    if (within(SPACES, c)) return " ";
    if (within(INVISIBLES, c)) return "";
    const zero = DIGIT_ZEROS.filter((z) => z <= c).pop();
    return zero !== undefined && c - zero < 10 ? String(c - zero) : OTHER;
  };
  const REASONS = {
    fewDigits: "too few digits (an area code and an exchange are 6, with the line 10)",
    manyDigits: "too many digits (an area code and an exchange are 6, with the line 10)",
    letters: "letters where digits must be (keypad letters only in the exchange and the line)",
    twoNumbers: "two numbers on one line",
    otherCountry: "another country's code (only +1, North America, is answered)",
    areaCodeStart: "no area code begins with 0 or 1",
    areaCodeN11: "an area code of the form N11 is a service code",
    exchangeStart: "no exchange begins with 0 or 1",
    character: "a character that is no part of a telephone number",
    grouping: "digits grouped otherwise than in 415-392-1234",
  };
  const ASCII_BYTES = 96;
  const EXTENSION_DIGITS = 7;
  const isBlank = (c) => c === " " || c === "\t";
  const isMark = (c) => c === "-" || c === "." || c === "/";
  const isDigit = (c) => c !== undefined && c >= "0" && c <= "9";
  const isLetter = (c) => c !== undefined && /^[A-Za-z]$/.test(c);
  const KEYS = "22233344455566677778889999";
  const keypadDigit = (c) => KEYS[c.toLowerCase().charCodeAt(0) - 97];
  const trimmed = (t) => t.replace(/^[ \t]+|[ \t]+$/g, "");
  const startsWithWord = (t, word) => t.slice(0, word.length).toLowerCase() === word;
  const endsWithWord = (t, word) =>
    t.length >= word.length && t.slice(t.length - word.length).toLowerCase() === word;
  const refused = (reason) => ({ reason: REASONS[reason] });

  const readDigits = (text, extension) => {
    let at = 0;
    const end = text.length;
    let country = false;
    const international = (n) => end > n && (isBlank(text[n]) || isMark(text[n]));
    if (text.startsWith("(+1)")) {
      at = 4;
      country = true;
    } else if (text[0] === "+" || (text.startsWith("011") && international(3)) ||
               (text.startsWith("00") && international(2))) {
      at = text[0] === "+" ? 1 : text[1] === "1" ? 3 : 2;
      if (text[0] !== "+") while (at < end && (isBlank(text[at]) || isMark(text[at]))) at++;
      if (at === end || !isDigit(text[at])) return refused("grouping");
      if (text[at] !== "1") return refused("otherCountry");
      at += 1;
      country = true;
    } else if (end >= 2 && text[0] === "1" &&
               (isBlank(text[1]) || isMark(text[1]) || text[1] === "(")) {
      at = 1;
      country = true;
    }
    let digits = "";
    const cuts = new Set();  // where groups end, counted in digits
    let lettered = false;
    let afterLetter = false;
    for (; at < end; at++) {
      const c = text[at];
      if (isLetter(c)) {
        if (digits.length < 3) return refused("letters");
        const whole = !country && digits[0] === "1" ? 11 : 10;
        if (digits.length >= whole && !afterLetter) return refused("letters");
        if (digits.length < whole) digits += keypadDigit(c);
        lettered = true;
        afterLetter = true;
        continue;
      }
      afterLetter = false;
      if (isDigit(c)) {
        digits += c;
        continue;
      }
      if (digits.length > 11) return refused("manyDigits");
      cuts.add(digits.length);
      if (c === "(") {
        if (digits || end - at < 5 || !/^\(\d{3}\)$/.test(text.slice(at, at + 5))) {
          return refused("grouping");
        }
        digits = text.slice(at + 1, at + 4);
        cuts.add(3);
        at += 4;
      } else if (isBlank(c) || isMark(c)) {
        if (!digits && !country) return refused("grouping");
        let marked = false;
        for (; at < end && (isBlank(text[at]) || isMark(text[at])); at++) {
          if (isMark(text[at])) {
            if (marked) return refused("grouping");
            marked = true;
          }
        }
        if (at === end) return refused("grouping");
        at--;
      } else {
        return refused("character");
      }
    }
    if (digits.length > 11) return refused("manyDigits");
    cuts.add(digits.length);
    let groups = [...cuts];
    if (digits.length === 11) {
      // Eleven digits run together, the first the country code.
      if (country || digits[0] !== "1") return refused("manyDigits");
      if (groups.some((n) => n !== 0 && n !== 11)) return refused("grouping");
      digits = digits.slice(1);
      groups = [0, 10];
    }
    const n = digits.length;
    if (n !== 6 && n !== 10) return refused("fewDigits");
    const allowed = (g) => [0, 3, 6, n].includes(g) || (lettered && g >= 3 && g <= n);
    if (!groups.every(allowed)) return refused("grouping");
    if (digits[0] < "2") return refused("areaCodeStart");
    if (digits[1] === "1" && digits[2] === "1") return refused("areaCodeN11");
    if (digits[3] < "2") return refused("exchangeStart");
    return { area: digits.slice(0, 3), exchange: digits.slice(3, 6), line: digits.slice(6),
             extension };
  };

  const withoutTrail = (text) => {
    for (;;) {
      text = trimmed(text);
      if (!text) return text;
      const last = text[text.length - 1];
      if (".,;:!".includes(last)) {
        text = text.slice(0, -1);
        continue;
      }
      const open = text.lastIndexOf("(");
      if (last === ")" && open >= 0 && open + 2 < text.length &&
          [...text.slice(open + 1, -1)].every(isLetter)) {
        text = text.slice(0, open);
        continue;
      }
      return text;
    }
  };
  const withoutLabel = (text) => {
    let at = 0;
    while (at < text.length && (isLetter(text[at]) || (at > 0 && text[at] === "."))) at++;
    if (at === 0) return text;
    let next = at;
    if (text[next] === ":") next++;
    while (next < text.length && isBlank(text[next])) next++;
    if (next === at || next === text.length) return text;
    const c = text[next];
    return isDigit(c) || c === "+" || c === "(" ? text.slice(next) : text;
  };
  // [the text without its extension, the extension] or null.
  const takeExtension = (text) => {
    let digits = 0;
    while (digits < text.length && isDigit(text[text.length - 1 - digits])) digits++;
    if (digits === 0 || digits > EXTENSION_DIGITS) return null;
    const extension = text.slice(text.length - digits);
    let rest = trimmed(text.slice(0, text.length - digits));
    let marked = false;
    for (const mark of ["extension", "ext.", "ext", "x", "#", ";ext="]) {
      if (endsWithWord(rest, mark)) {
        rest = rest.slice(0, rest.length - mark.length);
        marked = true;
        break;
      }
    }
    if (!marked) {
      while (rest.endsWith(",")) {
        rest = rest.slice(0, -1);
        marked = true;
      }
    }
    if (!marked || !trimmed(rest)) return null;
    return [withoutTrail(rest), extension];
  };
  const readLabelled = (text, extension) => {
    text = withoutTrail(withoutLabel(text));
    if (!extension) {
      const taken = takeExtension(text);
      if (taken) [text, extension] = taken;
    }
    return readDigits(text, extension || "");
  };
  const holdsTwoNumbers = (text) => {
    if ([...text].filter(isDigit).length < 12) return false;
    for (let at = 1; at + 1 < text.length; at++) {
      if ((isBlank(text[at]) || ",;/".includes(text[at])) &&
          !readLabelled(text.slice(0, at), "").reason &&
          !readLabelled(text.slice(at + 1), "").reason) {
        return true;
      }
    }
    return false;
  };
  const readNumber = (typed) => {
    typed = typed.replace(/[\r\n]+$/, "");
    let ascii = "";
    for (const character of typed) {
      let c = standIn(character.codePointAt(0));
      if (c === "\t") c = " ";
      if (c === "" || (c === " " && (!ascii || ascii.endsWith(" ")))) continue;
      if (ascii.length === ASCII_BYTES) {
        return refused([...ascii].filter(isDigit).length > 11 ? "manyDigits" : "character");
      }
      ascii += c;
    }
    let number = trimmed(ascii);
    if (number.length >= 3 && number.startsWith("=\"") && number.endsWith("\"")) {
      number = trimmed(number.slice(2, -1));
    } else if (number.length >= 2 && number.startsWith("\"") && number.endsWith("\"")) {
      number = trimmed(number.slice(1, -1));
    } else if (number.startsWith("'")) {
      number = trimmed(number.slice(1));
    }
    if (startsWithWord(number, "tel;") && number.includes(":")) {
      number = trimmed(number.slice(number.indexOf(":") + 1));
    }
    let extension = "";
    if (startsWithWord(number, "tel:")) {
      number = number.slice(4);
      const [main, ...parameters] = number.split(";");
      for (const parameter of parameters) {
        if (!startsWithWord(parameter, "ext=")) continue;
        extension = parameter.slice(4);
        if (!extension || extension.length > EXTENSION_DIGITS || ![...extension].every(isDigit)) {
          return refused("character");
        }
      }
      number = trimmed(main);
    }
    const reading = readLabelled(number, extension);
    return reading.reason && holdsTwoNumbers(number) ? refused("twoNumbers") : reading;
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
    if (number.reason) return say("unread", "'" + text + "' is no telephone number: " + number.reason);
    const grid = document.querySelector("#a" + number.area + " table.g");
    const cell = grid && cellOf(grid, Number(number.exchange));
    if (cell) {
      cell.classList.add("f");
      choose(grid, cell);
      tipOf(grid).textContent = nameOf(cell);
      reveal(cell, "center");
    }
    const asked = number.area + "-" + number.exchange + (number.line && "-" + number.line) +
                  (number.extension && " x" + number.extension);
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
