#include "files/Folders.h"

#include <filesystem>

namespace vantrel2 {
namespace fs = std::filesystem;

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

}  // namespace vantrel2
