// zdxmake with the replacement of its data file held at one step, so that a
// test can act (deliver a signal, look at the directory) exactly while the
// new file is in the state that step stands for, without waiting on time.
//
//   held_zdxmake STEP PATH [ARG...]
//
// STEP is "created" or "linked" (ReplaceStep::kCreated, kLinked); PATH is
// "unnamed" (O_TMPFILE where the file system has it, as zdxmake) or "named"
// (the path of file systems without it). At the step the program writes one
// byte to descriptor 3, then waits for a byte on descriptor 4, or its end,
// before it goes on. The ARGs are zdxmake's.
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "system/atomic_replace.h"
#include "zdxmake/make_program.h"

namespace {

constexpr int kHeldFd = 3;
constexpr int kReleaseFd = 4;

class HeldHooks : public zdx::ReplaceHooks {
 public:
  HeldHooks(zdx::ReplaceStep step, bool unnamed) : step_(step), unnamed_(unnamed) {}

  bool unnamedTemporaryFiles() const override { return unnamed_; }
  void reached(zdx::ReplaceStep step) override {
    if (step != step_)
      return;
    char byte = 'h';
    while (::write(kHeldFd, &byte, 1) < 0 && errno == EINTR) {
    }
    while (::read(kReleaseFd, &byte, 1) < 0 && errno == EINTR) {
    }
  }

 private:
  zdx::ReplaceStep step_;
  bool unnamed_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: held_zdxmake created|linked unnamed|named [ARG...]\n", stderr);
    return 2;
  }
  const std::string_view step = argv[1];
  const std::string_view path = argv[2];
  if ((step != "created" && step != "linked") || (path != "unnamed" && path != "named")) {
    std::fputs("held_zdxmake: unknown step or path\n", stderr);
    return 2;
  }
  // A SIGQUIT must leave no core file in the directory under test.
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  HeldHooks hooks(step == "created" ? zdx::ReplaceStep::kCreated : zdx::ReplaceStep::kLinked,
                  path == "unnamed");
  // zdxmake's own name, and its arguments after it.
  argv[2] = argv[0];
  return zdx::runZdxmake(argc - 2, argv + 2, hooks);
}
