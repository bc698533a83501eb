/*
 * Joins and splits paths as text, and looks on the disk to find a file whose name was written on
 * another system. LocateFile tries the name as it stands, then with its separators converted, and
 * only then walks it part by part, matching letter case.
 */
#include "files/Folders.h"

#include <filesystem>
#include <optional>

namespace vantrel2 {
namespace fs = std::filesystem;

// Empty on failure, which ResolveAgainst takes as no folder and leaves names relative.
std::string CurrentDirectory() {
    std::error_code ec;
    auto p = fs::current_path(ec);
    return ec ? std::string() : p.string();
}

std::string ParentFolder(const std::string& path) { return fs::path(path).parent_path().string(); }

std::string ResolveAgainst(const std::string& folder, const std::string& name) {
    fs::path p(name);
    if (p.is_absolute() || folder.empty()) return name;
    return (fs::path(folder) / p).string();
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).string();
}

namespace {

// Looks at a symbolic link itself, so one whose target is gone still exists here.
bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Other bytes, such as those of Japanese names, must match exactly.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// The one entry of the folder that is the part but for the case of its letters.
std::optional<std::string> OnlyEntryIgnoringCase(const fs::path& folder, const std::string& part) {
    std::optional<std::string> found;
    std::error_code ec;
    // An empty path cannot be listed, so it stands for the current folder.
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!SameIgnoringCase(name, part)) continue;
        if (found) return std::nullopt;  // two candidates: neither is the one meant
        found = name;
    }
    return found;
}

}  // namespace

std::string LocateFile(const std::string& folder, const std::string& name) {
    const std::string asWritten = ResolveAgainst(folder, name);
    if (name.empty() || Exists(asWritten)) return asWritten;
    std::string slashed = name;
    for (char& c : slashed)
        if (c == '\\') c = '/';
    const std::string converted = ResolveAgainst(folder, slashed);
    if (Exists(converted)) return converted;
    const fs::path relative(slashed);
    fs::path found = relative.is_absolute() ? relative.root_path() : fs::path(folder);
    // With data/b.mt2 on disk, DATA\B.MT2 first matches data, then b.mt2 inside it.
    for (const fs::path& part : relative.relative_path()) {
        const std::string p = part.string();
        if (p.empty() || p == "." || p == ".." || Exists(found / part)) {
            found /= part;
            continue;
        }
        auto entry = OnlyEntryIgnoringCase(found, p);
        // Gives the whole converted name, not one corrected halfway.
        if (!entry) return converted;
        found /= *entry;
    }
    return found.string();
}

}  // namespace vantrel2
