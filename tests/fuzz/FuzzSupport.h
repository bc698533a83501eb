// What the fuzz targets share: a private folder for the files they write, and a check that
// stops the run with a message when a property of the readers does not hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/Board.h"
#include "support/TempFolder.h"

#define FUZZ_CHECK(cond)                                                                    \
    do {                                                                                    \
        if (!(cond)) {                                                                      \
            std::fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__, \
                         #cond);                                                            \
            std::abort();                                                                   \
        }                                                                                   \
    } while (0)

namespace vantrel2::fuzz {

// One temporary folder for the whole run, removed when the process ends normally.
inline const std::string& Folder() {
    static const vantrel2::testing::TempFolder folder("vantrel2-fuzz");
    static const std::string path = folder.path().string();
    return path;
}

inline std::string PathIn(const std::string& name) { return Folder() + "/" + name; }

// Writes the bytes as the named file in the folder; gives its full path.
inline std::string WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = PathIn(name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(f != nullptr);
    if (size > 0) FUZZ_CHECK(std::fwrite(data, 1, size, f) == size);
    FUZZ_CHECK(std::fclose(f) == 0);
    return path;
}

inline std::string WriteInput(const std::string& name, const std::string& bytes) {
    return WriteInput(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// True for well-formed UTF-8: what every decoded item must be.
inline bool IsUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80           ? 1
                        : (c >> 5) == 0x6  ? 2
                        : (c >> 4) == 0xE  ? 3
                        : (c >> 3) == 0x1E ? 4
                                           : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

inline bool ValidKinds(const Cells& cells) {
    for (TileKind k : cells)
        if (static_cast<int>(k) >= kTileKindCount) return false;
    return true;
}

}  // namespace vantrel2::fuzz
