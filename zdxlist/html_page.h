// The fixed pieces of the coverage page that zdxlist/html_writer.cpp fills
// in: its style sheet (screen and print, zdxlist/coverage_map.css) and its
// script (zdxlist/coverage_map.js), each with the base64 of its SHA-256, by
// which the page's Content-Security-Policy lets run only these two. The
// build makes both headers from the files (cmake/EmbedText.cmake). The page
// needs nothing else: no font, image, style sheet or script from anywhere.
//
// The script only adds to a page that reads and prints without it: it
// shows the search form and answers a number as zdxseek NUMBER does, and turns each
// node's name into a button that marks the node's exchanges. It reads the
// nodes from the node table: the name and area code from the cells, the
// dial type from the row's data-t, the exchanges from its data-x, 200
// hexadecimal digits of which digit i holds exchanges 200 + 4i to 203 + 4i,
// the first in its highest bit. The cells of the grid of
// area code A, in section "aA", stand for 200 to 999 in order.
#pragma once

#include "zdxlist/coverage_map_css.h"
#include "zdxlist/coverage_map_js.h"
