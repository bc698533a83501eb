// A file writer for tests: it writes as the game's does, or stops after a given number of bytes,
// so a test can make any write fail part-way.
#pragma once

#include <cstddef>

#include "files/SafeFile.h"

namespace vantrel2::testing {

class FailingWriter : public FileWriter {
  public:
    // -1: every write goes through.
    long failAfterBytes = -1;

  protected:
    std::size_t WriteSome(std::FILE* file, const char* data, std::size_t size,
                          std::size_t offset) override {
        if (failAfterBytes >= 0) {
            const std::size_t limit = static_cast<std::size_t>(failAfterBytes);
            const std::size_t room = offset >= limit ? 0 : limit - offset;
            if (size > room) size = room;
            if (size == 0) return 0;
        }
        return FileWriter::WriteSome(file, data, size, offset);
    }
};

}  // namespace vantrel2::testing
