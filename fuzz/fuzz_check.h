// An invariant of a fuzz target: when it fails, the input is reported as a
// crash, so libFuzzer keeps it and the run fails.
#pragma once

#include <cstdio>
#include <cstdlib>

#define ZDX_FUZZ_CHECK(condition)                                                            \
  do {                                                                                       \
    if (!(condition)) {                                                                      \
      std::fprintf(stderr, "%s:%d: invariant failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                          \
    }                                                                                        \
  } while (false)
