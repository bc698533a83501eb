#include "files/StageLink.h"

#include <array>

#include "game/Texts.h"

namespace vantrel2 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Characters of base64url without padding for this many bytes.
constexpr std::size_t Base64UrlLength(std::size_t bytes) { return (bytes * 4 + 2) / 3; }

std::string Base64Url(std::string_view bytes) {
    std::string out;
    out.reserve(Base64UrlLength(bytes.size()));
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out.push_back(kAlphabet[(v >> s) & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        if (rest == 2) out.push_back(kAlphabet[(v >> 6) & 63]);
    }
    return out;
}

Result<std::string> FromBase64Url(std::string_view text) {
    using R = Result<std::string>;
    std::array<int, 256> value;
    value.fill(-1);
    for (int k = 0; k < 64; ++k) value[static_cast<unsigned char>(kAlphabet[k])] = k;
    // Padding is not written, but a link that went through another tool may have gained it.
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    if (text.size() % 4 == 1) return R::Fail(text::kLinkCut);
    std::string out;
    out.reserve(text.size() * 3 / 4);
    unsigned bits = 0;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int v = value[static_cast<unsigned char>(text[i])];
        if (v < 0) return R::Fail(Fill(text::kLinkBadCharacter, i + 1));
        bits = bits << 6 | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    // The bits after the last whole byte are zero in every link this writer makes.
    if (count > 0 && (bits & ((1u << count) - 1)) != 0) return R::Fail(text::kLinkCut);
    return out;
}

// The one bound of a link, for the link maker and the reader alike.
bool FitsStageLink(std::size_t fileBytes) { return fileBytes <= kMaxStageLinkBytes; }

}  // namespace

Result<std::string> MakeStageLink(std::string_view pageAddress, const UserStage& stage) {
    using R = Result<std::string>;
    auto bytes = UserStageBytes(stage);
    if (!bytes) return bytes;
    if (!FitsStageLink(bytes->size()))
        return R::Fail(Fill(text::kLinkStageTooLarge, bytes->size()));
    std::string_view address = pageAddress.substr(0, pageAddress.find('#'));
    return std::string(address) + "#" + std::string(kStageLinkKey) + Base64Url(bytes.value());
}

Result<std::string> StageLinkBytes(std::string_view link) {
    using R = Result<std::string>;
    if (auto hash = link.find('#'); hash != std::string_view::npos) link.remove_prefix(hash + 1);
    if (link.substr(0, kStageLinkKey.size()) != kStageLinkKey) return R::Fail(text::kNotALink);
    link.remove_prefix(kStageLinkKey.size());
    // A text far longer than the most bytes a link carries is refused before it is decoded;
    // the bytes themselves are held to the bound the maker keeps to.
    const R tooLong = R::Fail(text::kLinkTooLong);
    if (link.size() > Base64UrlLength(kMaxStageLinkBytes) + 2) return tooLong;
    auto bytes = FromBase64Url(link);
    if (!bytes) return bytes;
    if (!FitsStageLink(bytes->size())) return tooLong;
    if (bytes->empty()) return R::Fail(text::kLinkWithoutStage);
    return bytes;
}

}  // namespace vantrel2
