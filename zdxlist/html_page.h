// The fixed pieces of the coverage page that zdxlist/html_writer.cpp fills
// in: its style sheet (screen and print, zdxlist/coverage_map.css) and its
// script (zdxlist/coverage_map.js), each with the base64 of its SHA-256, by
// which the page's Content-Security-Policy lets run only these two. The
// build makes both headers from the files (cmake/EmbedText.cmake). The page
// needs nothing else: no font, image, style sheet or script from anywhere.
//
// The script only adds to a page that reads and prints without it: it
// shows the search form and answers a number as zdxseek NUMBER does, marking
// the number's cell; turns each node's name into a button that marks the
// node's exchanges; and makes each grid an ARIA grid of one tab stop, walked
// by the arrow keys, each cell named in full ("392: CASFR, CAOAK") when it is
// focused, pointed at or tapped. Of the rules it holds only how zdxseek reads
// a number; everything else it looks up in what zdxlist/html_writer.cpp
// wrote, where exchanges are runs, "200-203 392" for 200 to 203 and 392:
// - each row of the node table: its number, the name (and a remark, in a
//   <small>, where there is one) and area code in its cells, its exchanges
//   in data-exchanges, and what the answer says to dial in data-dial
//   ("1 + 415 + number", or "type 12" for a dial type without a form) and,
//   for a form, in data-digits the digits that a whole number is dialled
//   after ("1415");
// - the section "aA" of area code A: the grid, each row headed by its first
//   exchange, each cell titled with the numbers of the nodes that reach it
//   ("1 3"), and in data-answers the nodes that answer each exchange, sets of
//   rows counted from 0 and the exchanges they answer, "0,2:392 999;1:200",
//   only where zdxseek answers (none outside 201 to 919, whatever the grid
//   shows).
#pragma once

#include "zdxlist/coverage_map_css.h"
#include "zdxlist/coverage_map_js.h"
