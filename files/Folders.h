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

}  // namespace vantrel2
