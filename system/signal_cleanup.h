// A file that a catchable signal must not leave behind. While a SignalCleanup
// lives, SIGINT, SIGTERM, SIGHUP and SIGQUIT first remove the file it holds,
// if it holds one, and then go to the action they had before (in the
// programs, the default: the program ends by the signal, and its exit status
// says so). A signal that was ignored stays ignored.
//
// Process-wide state, on purpose: a signal handler can reach nothing else.
// The file held is kept in this unit's one record, so there is one
// SignalCleanup at a time, in a program of one thread.
#pragma once

#include <signal.h>

#include <string_view>

namespace zdx {

class SignalCleanup {
 public:
  SignalCleanup();
  // Forgets the file held, without removing it, and gives the four signals
  // back the actions they had.
  ~SignalCleanup();
  SignalCleanup(const SignalCleanup&) = delete;
  SignalCleanup& operator=(const SignalCleanup&) = delete;

  // Blocks the four signals while it lives. A file is made (or renamed or
  // removed) and then held (or released) under one Blocked, so that no signal
  // can come between the two.
  class Blocked {
   public:
    Blocked();
    ~Blocked();
    Blocked(const Blocked&) = delete;
    Blocked& operator=(const Blocked&) = delete;

   private:
    sigset_t previous_;
  };

  // From now on a signal removes name, in the directory open as dirFd, which
  // must stay open while it is held; name is at most kMaxName bytes. Called
  // while Blocked lives.
  void hold(int dirFd, std::string_view name);
  // A signal removes nothing any more. Called while Blocked lives.
  void release();

  static constexpr std::size_t kMaxName = 255;
};

}  // namespace zdx
