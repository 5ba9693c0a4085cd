// A named file opened for reading only, never created.
#pragma once

#include <string>

#include "system/byte_source.h"
#include "system/file_system.h"

namespace zdx {

// Throws Failure(kOpen) when the file does not exist, cannot be opened or is
// a directory, and Failure(kRead) when reading or closing fails; each with
// the path and the reason as its detail.
class InputFile : public ByteSource {
 public:
  InputFile(FileSystem& files, const std::string& path);
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  std::size_t read(char* buffer, std::size_t size) override;
  void close();

 private:
  FileSystem& files_;
  std::string path_;
  int fd_;
};

}  // namespace zdx
