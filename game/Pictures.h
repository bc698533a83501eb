// What the game takes as a background picture, whichever front end loads it: the formats whose
// decoding takes time in proportion to the picture's size and no more, and the largest side (a
// picture larger than any screen is refused before it is decoded). How much memory one picture
// may take is the front end's own limit.
#pragma once

#include <array>
#include <string>

namespace vantrel2 {

inline constexpr int kMaxPictureSide = 16384;

// By the names the refusals give them.
inline constexpr std::array<const char*, 4> kPictureFormats = {"BMP", "PNG", "JPEG", "GIF"};

// The formats as the refusal of another one lists them: "BMP、PNG、JPEG、GIF".
inline std::string PictureFormatList() {
    std::string list;
    for (const char* f : kPictureFormats) list += (list.empty() ? "" : "、") + std::string(f);
    return list;
}

}  // namespace vantrel2
