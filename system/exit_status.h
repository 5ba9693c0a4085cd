// The exit statuses of every program, by name. Each program's end table picks
// from these; its manual page says which end gives which.
//
// Two families share the low numbers. zdxmake, zdxlist and the dialogue of
// zdxseek fail with kFailure. zdxlint and zdxseek's answers check something,
// as grep and diff do: kCheckFailed says the check came out false (a finding,
// a number that no node reaches), and kTrouble that it could not be made.
#pragma once

#include <csignal>

namespace zdx {

inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;
inline constexpr int kCheckFailed = 1;
inline constexpr int kTrouble = 2;
// The command line is not one the program takes.
inline constexpr int kUsage = 2;
// Ctrl-C: as the shell reports a program that SIGINT ended.
inline constexpr int kInterrupted = 128 + SIGINT;

}  // namespace zdx
