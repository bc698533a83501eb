// A fresh temporary folder for one test (or one fuzz run), removed with everything in it
// afterwards. Every suite makes its folders here, so none can end up writing elsewhere.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vantrel2::testing {

class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix = "vantrel2-test") {
        std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        const char* made = mkdtemp(tmpl.data());
        if (made == nullptr) {
            std::perror("mkdtemp");
            std::abort();  // a test without its folder would write elsewhere
        }
        path_ = made;
    }
    ~TempFolder() {
        std::error_code ec;
        // A test may have taken the write permission away; it cannot keep the folder.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    // Writes the bytes as the file of that name (a relative path; its folders are made), and
    // gives its full path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path p = path_ / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out << bytes;
        out.close();
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", p.string().c_str());
            std::abort();  // the test would go on with a file that is not there
        }
        return p.string();
    }
    // The file's bytes; empty when there is no such file.
    std::string Read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

  private:
    std::filesystem::path path_;
};

// The names of the files in a folder, sorted: to see what a write left behind.
inline std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace vantrel2::testing
