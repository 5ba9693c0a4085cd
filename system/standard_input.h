// Standard input as a file to read: the descriptor the program was given,
// read through the file-system seam and never closed.
#pragma once

#include <string>
#include <string_view>

#include "system/byte_source.h"
#include "system/file_system.h"

namespace zdx {

class StandardInput : public ByteSource {
 public:
  // name stands for the input in a failure's detail.
  StandardInput(FileSystem& files, std::string_view name) : files_(files), name_(name) {}

  // Waits on an input left non-blocking rather than taking it for its end.
  // Throws Failure(kRead, "NAME: REASON") on an error.
  std::size_t read(char* buffer, std::size_t size) override;

 private:
  FileSystem& files_;
  std::string name_;
};

}  // namespace zdx
