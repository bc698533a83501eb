// Replaces a file so that an interrupted or failed write loses nothing: the new bytes go to a
// temporary file beside it, are flushed to the disk, and only then take the old file's name.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "files/Result.h"

namespace vantrel2 {

class FileWriter {
  public:
    virtual ~FileWriter() = default;

    // Writes bytes as the whole new content of the file at path. On failure the old file (if
    // any) is as it was and no temporary file is left; the reason says what went wrong.
    [[nodiscard]] Status Replace(const std::string& path, std::string_view bytes);

  protected:
    // Puts some of the bytes into the open temporary file, of which `offset` bytes have been
    // written before; the number written, 0 on failure. A test writer overrides it to fail
    // part-way.
    virtual std::size_t WriteSome(std::FILE* file, const char* data, std::size_t size,
                                  std::size_t offset);
};

// The writer every file of the game goes through.
FileWriter& SystemWriter();

}  // namespace vantrel2
