#include "files/SettingsFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "files/Number.h"
#include "files/ShiftJis.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vantrel2 {

std::int16_t DisguiseStage(std::int16_t highestStage) {
    int stage = highestStage < 1 ? 1 : highestStage > 30 ? 30 : highestStage;
    return static_cast<std::int16_t>((stage + StageDisguise::kFirstOffset) *
                                         StageDisguise::kFactor -
                                     StageDisguise::kSecondOffset);
}

std::optional<std::int16_t> UndisguiseStage(std::string_view item) {
    auto value = ParseNumber(item);
    if (!value) return std::nullopt;
    double stage = std::floor((*value + StageDisguise::kSecondOffset) / StageDisguise::kFactor) -
                   StageDisguise::kFirstOffset;
    if (stage < std::numeric_limits<std::int16_t>::min() ||
        stage > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(stage);
}

namespace {

Status WriteAll(std::FILE* f, const std::string& bytes, long& written) {
    for (char c : bytes) {
        if (WriteFault::failAfterBytes >= 0 && written >= WriteFault::failAfterBytes)
            return Status::Fail("書き込みに失敗しました");
        if (std::fputc(c, f) == EOF)
            return Status::Fail(std::string("書き込みに失敗しました (") + std::strerror(errno) +
                                ")");
        ++written;
    }
    return Ok();
}

}  // namespace

Status WriteSettings(const std::string& folder, std::int16_t highestStage,
                     const std::string& backgroundPath) {
    namespace fs = std::filesystem;
    // A path that Shift JIS cannot hold would not survive the round trip; the stage matters more.
    auto background = EncodeCp932(backgroundPath);
    std::string line = background ? background.value() : std::string();
    // A plain line would be read back only up to a comma or a line end and without its leading
    // spaces; in double quotes the whole path comes back (a path holding a quote cannot be).
    if (line.find_first_of(",\r\n") != std::string::npos || (!line.empty() && line[0] == ' ')) {
        if (line.find('"') == std::string::npos) line = '"' + line + '"';
    }
    std::string bytes = std::to_string(DisguiseStage(highestStage)) + "\r\n" + line + "\r\n";
    const fs::path target = fs::path(folder) / kSettingsFileName;
    std::string tmpl = (fs::path(folder) / (std::string(kSettingsFileName) + ".XXXXXX")).string();
#ifdef _WIN32
    std::string tmpName = tmpl.substr(0, tmpl.size() - 6) + "tmp";
    std::FILE* f = std::fopen(tmpName.c_str(), "wb");
#else
    std::string tmpName = tmpl;
    int fd = ::mkstemp(tmpName.data());
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!f && fd >= 0) ::close(fd);
#endif
    if (!f)
        return Status::Fail(std::string("設定ファイルを書けません (") + std::strerror(errno) + ")");
    long written = 0;
    Status status = WriteAll(f, bytes, written);
    if (status && std::fflush(f) != 0)
        status = Status::Fail(std::string("書き込みに失敗しました (") + std::strerror(errno) + ")");
#ifndef _WIN32
    if (status && ::fsync(::fileno(f)) != 0)
        status = Status::Fail(std::string("書き込みに失敗しました (") + std::strerror(errno) + ")");
#endif
    if (std::fclose(f) != 0 && status)
        status = Status::Fail(std::string("書き込みに失敗しました (") + std::strerror(errno) + ")");
    std::error_code ec;
    if (status) {
#ifndef _WIN32
        // mkstemp makes the file private; the settings file is an ordinary one.
        ::chmod(tmpName.c_str(), 0644);
#endif
        fs::rename(tmpName, target, ec);
        if (ec) status = Status::Fail("設定ファイルを置き換えられません (" + ec.message() + ")");
    }
    if (!status) fs::remove(tmpName, ec);
    return status;
}

}  // namespace vantrel2
