// The process's current directory and the few path operations the game needs.
#pragma once

#include <string>

#include "files/Result.h"

namespace vantrel2 {

// The process's current directory, where the game starts.
std::string CurrentDirectory();

// The folder that holds a file ("" for a bare name).
std::string ParentFolder(const std::string& path);
// A name made absolute against a folder; an absolute name stays as it is.
std::string ResolveAgainst(const std::string& folder, const std::string& name);
std::string JoinPath(const std::string& folder, const std::string& name);

// The file a name written on another system stands for, looked up against a folder: the name
// as it stands when that exists; otherwise with "\" read as a folder separator, and each part
// that does not exist as written matched to the one entry of its folder that differs from it
// only in the case of its letters (A-Z). "." and ".." stay as they are. When nothing matches,
// the name with its separators read so, for the caller to report as missing.
std::string LocateFile(const std::string& folder, const std::string& name);

}  // namespace vantrel2
