// The file system, as the programs use it: fixed names in the current
// directory, found without regard to letter case; input opened for reading
// only; the data file replaced whole or not at all.
#pragma once

#include <string>
#include <string_view>

#include "coverage/byte_source.h"

namespace zdx {

// The name under which the file called name exists in the current directory:
// name itself if it exists, else the one case variant that exists (the first
// in byte order if there are several), else name.
std::string findFileIgnoringCase(std::string_view name);

// Writes all of bytes to fd, retrying short writes; false on an error.
bool writeAll(int fd, std::string_view bytes);

// A file opened for reading, never created. Throws Failure(kOpen) when it
// does not exist, cannot be opened or is a directory.
class InputFile : public ByteSource {
 public:
  explicit InputFile(const std::string& path);
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  std::size_t read(char* buffer, std::size_t size) override;
  // Throws Failure(kRead) if closing fails.
  void close();

 private:
  int fd_;
};

// Writes contents to a new file in the current directory and renames it over
// name, so that name holds either its old bytes or all of the new ones. An
// existing file that is read-only (no write bit, honoured even for root) or
// that this user may not write is left alone. The new file keeps the mode of
// the one it replaces; a new name gets 0666 less the umask. Throws
// Failure(kWrite) for every failure, after removing the temporary file.
void replaceFileAtomically(const std::string& name, std::string_view contents);

}  // namespace zdx
