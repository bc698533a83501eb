// Fuzz target: the share-link reader on any text. It gives at most the bytes a link may carry,
// or a reason; bytes it gives that the game reads as a user stage make a link again, which
// carries the stage's file back; and a link made from a stage's own file is the one read.
#include <cstdint>
#include <string>
#include <string_view>

#include "files/StageFile.h"
#include "files/StageLink.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace vantrel2;

namespace {

constexpr std::string_view kPage = "http://localhost:8020/";

// The base64url part of a link or a fragment, without padding.
std::string_view Encoded(std::string_view link) {
    if (auto hash = link.find('#'); hash != std::string_view::npos) link.remove_prefix(hash + 1);
    link.remove_prefix(kStageLinkKey.size());
    while (!link.empty() && link.back() == '=') link.remove_suffix(1);
    return link;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string link(reinterpret_cast<const char*>(data), size);
    auto bytes = StageLinkBytes(link);
    if (!bytes) {
        FUZZ_CHECK(!bytes.error().empty());
        return 0;
    }
    FUZZ_CHECK(!bytes->empty() && bytes->size() <= kMaxStageLinkBytes);

    auto stage = ReadUserStage(fuzz::WriteInput("shared.mt2", bytes.value()));
    if (!stage) return 0;
    auto file = UserStageBytes(stage.value());
    auto again = MakeStageLink(kPage, stage.value());
    // The maker refuses only a stage no file holds, or one whose file is longer than a link's.
    FUZZ_CHECK(again.ok() == (file.ok() && file->size() <= kMaxStageLinkBytes));
    if (!again) return 0;
    FUZZ_CHECK(again->rfind(std::string(kPage) + "#", 0) == 0);
    auto back = StageLinkBytes(again.value());
    FUZZ_CHECK(back.ok());
    FUZZ_CHECK(back.value() == file.value());
    // A link that carries a stage's file as the writer writes it is the link the maker makes.
    if (file.value() == bytes.value()) FUZZ_CHECK(Encoded(again.value()) == Encoded(link));
    return 0;
}
