// The data file replaced whole or not at all.
#pragma once

#include <string>
#include <string_view>

#include "system/file_system.h"

namespace zdx {

// The points of a replacement at which a test may stop it (ReplaceHooks), to
// act while the new file is in a known state.
enum class ReplaceStep {
  // The new file is open and nothing is written to it yet: without a name on
  // the O_TMPFILE path, under its temporary name on the other path.
  kCreated,
  // Only on the O_TMPFILE path: the new file, written and synced, has just
  // been given its temporary name and is about to be renamed over the target.
  kLinked,
};

// The seams of replaceFileAtomically, for tests; the programs use these
// defaults.
class ReplaceHooks {
 public:
  virtual ~ReplaceHooks() = default;
  // False takes the path for file systems without O_TMPFILE.
  virtual bool unnamedTemporaryFiles() const { return true; }
  virtual void reached(ReplaceStep) {}
};

// Replaces the file called name in the current directory by one holding
// contents, so that it holds either its old bytes or all of the new ones.
//
// The target. When name is a symbolic link, the file it leads to, through
// every link, is replaced, and the link stays as it is. A link that leads to
// no file is not followed into a new one: Failure(kDanglingLink, name). An
// existing target that is not a regular file, that is read-only (no write
// bit, honoured even for root) or that this user may not write is left
// alone. The new file keeps the target's mode, and its owner and group
// wherever this process may give them (root may); a new name gets 0666 less
// the umask.
//
// The new file is made in the target's directory and renamed over the
// target. Where the file system has O_TMPFILE it is made without a name,
// written and synced, then linked under a temporary name ".NAME.XXXXXX" and
// at once renamed; elsewhere it is created under that name and written
// there. While the temporary name exists, SIGINT, SIGTERM, SIGHUP and SIGQUIT
// remove it before they end the program (SignalCleanup). Only a SIGKILL (or
// a crash) can leave a file behind: on the O_TMPFILE path, only between
// the link and the rename, and then fully written; on the other path, at any
// time while the file is written.
//
// Throws Failure(kWrite) for every other failure, after removing the
// temporary file, with name and the reason as its detail ("NAME: REASON"):
// the system's word for the error, or, when the new file cannot be created
// for want of permission in a directory this user may not write, "the
// directory DIR is not writable". An empty name is no file (ENOENT).
void replaceFileAtomically(FileSystem& files, const std::string& name, std::string_view contents,
                           ReplaceHooks& hooks);

}  // namespace zdx
