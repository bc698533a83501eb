// What the game takes as a background picture, whichever front end loads it: the formats whose
// decoding takes time in proportion to the picture's size and no more, and the largest side (a
// picture larger than any screen is refused before it is decoded). How much memory one picture
// may take is the front end's own limit.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "game/Texts.h"

namespace vantrel2 {

inline constexpr int kMaxPictureSide = 16384;

// A progressive JPEG is decoded over again for each of its scans; ordinary ones have about ten.
// One with more is refused on every front end: decoding it would take far longer than its size
// warrants, in a browser as on the desktop.
inline constexpr int kMostJpegScans = 32;

// A file's bytes one at a time for ProgressiveJpegScans: Get gives the next (-1 at the end, or
// once the reader gives up), Skip passes over some.
class PictureBytes {
  public:
    virtual ~PictureBytes() = default;
    virtual int Get() = 0;
    virtual void Skip(long long count) = 0;
};

// The scans of a progressive JPEG, counted up to one more than kMostJpegScans; 0 for any other
// file or JPEG, whose scans are each decoded once (what cannot be parsed the decoder refuses
// itself).
int ProgressiveJpegScans(PictureBytes& in);

// One format the game takes: its name as the refusals give it (and as Qt knows it, in
// capitals), and its entry in the background dialog's filter list ("description|patterns|",
// several patterns parted by ";"). The bitmap comes first, so the dialog opens on it.
struct PictureFormat {
    const char* name;
    const Text* filter;
};
inline constexpr std::array<PictureFormat, 4> kPictureKinds = {{
    {"BMP", &text::kBitmapFilter},
    {"PNG", &text::kPngFilter},
    {"JPEG", &text::kJpegFilter},
    {"GIF", &text::kGifFilter},
}};

// The formats by their names alone.
inline constexpr std::array<const char*, kPictureKinds.size()> kPictureFormats = [] {
    std::array<const char*, kPictureKinds.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kPictureKinds[i].name;
    return names;
}();

// The formats as the refusal of another one lists them: "BMP、PNG、JPEG、GIF".
inline std::string PictureFormatList() {
    std::string list;
    for (const char* f : kPictureFormats)
        list += (list.empty() ? "" : text::kListSeparator.get()) + std::string(f);
    return list;
}

// The background dialog's filter list: one entry for each format the game takes, then every
// file.
inline std::string PictureFilter() {
    std::string filter;
    for (const PictureFormat& f : kPictureKinds) filter += *f.filter;
    return filter + text::kAllFilesFilter;
}

}  // namespace vantrel2
