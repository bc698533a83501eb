// Share links: a user stage carried in a link's fragment (the part after "#"), which a browser
// never sends to a server. The fragment holds the exact bytes of the stage's .mt2 file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "files/Result.h"
#include "files/StageFile.h"

namespace vantrel2 {

// A link's fragment is this key and the file's bytes in base64url (RFC 4648, without padding).
inline constexpr std::string_view kStageLinkKey = "mt2=";
// The most file bytes a link carries: a longer stage makes no link, and a link that carries more
// is refused.
constexpr std::size_t kMaxStageLinkBytes = 64 * 1024;

// pageAddress (anything from a "#" on left out) + "#mt2=" + the bytes of the stage's user stage
// file (UserStageBytes) in base64url. Fails with the reason when no file can hold the stage as
// it stands, or when the file would be too long for a link. Whether the stage can be played is
// checked where it is opened, as for any user stage file.
Result<std::string> MakeStageLink(std::string_view pageAddress, const UserStage& stage);

// The user stage file's bytes that a link carries: a whole link, or its fragment with or without
// the "#". Fails with the reason for anything that is not such a link. The bytes are read as a
// user stage file, by the game's own reader.
Result<std::string> StageLinkBytes(std::string_view link);

}  // namespace vantrel2
