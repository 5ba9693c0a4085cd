// Waiting on a descriptor left non-blocking (often one shared with a
// terminal), so that a read or write that would block waits as on a blocking
// one, and an input with nothing yet is never taken for ended.
#pragma once

#include <cstddef>
#include <string_view>

#include "system/file_system.h"

namespace zdx {

enum class ReadyFor { kReading, kWriting };

// Waits without limit until fd is ready (or has ended or failed). False, with
// errno set, when fd cannot be waited on; a signal is no failure.
bool waitUntilReady(int fd, ReadyFor what);

// One read of up to size bytes of fd through files, as on a blocking fd:
// retried when interrupted, waited on when fd would block. What read(2)
// gives: a count, 0 at the end, or -1 with errno set.
ssize_t readSomeWithWait(FileSystem& files, int fd, char* buffer, std::size_t size);

// Fills buffer with up to size bytes of fd through files; fewer only at the
// end of the data. Retries an interrupted read and waits when fd would
// block. Throws Failure(kRead, "NAME: REASON") on an error.
std::size_t readWithWait(FileSystem& files, int fd, char* buffer, std::size_t size,
                         std::string_view name);

}  // namespace zdx
