#include "files/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vantrel2 {
namespace {

std::string Reason(const char* what) {
    return std::string(what) + " (" + std::strerror(errno) + ")";
}

#ifndef _WIN32
// A rename is only lasting once the folder that holds the name is on the disk too.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
#endif

}  // namespace

std::size_t FileWriter::WriteSome(std::FILE* file, const char* data, std::size_t size,
                                  std::size_t) {
    return std::fwrite(data, 1, size, file);
}

Status FileWriter::Replace(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    const std::string folder = fs::path(path).parent_path().string();
#ifdef _WIN32
    std::string tmpName = path + ".tmp";
    std::FILE* f = std::fopen(tmpName.c_str(), "wb");
#else
    std::string tmpName = path + ".XXXXXX";
    int fd = ::mkstemp(tmpName.data());
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!f && fd >= 0) {
        const int saved = errno;
        ::close(fd);
        ::unlink(tmpName.c_str());
        errno = saved;
    }
#endif
    if (!f) return Status::Fail(Reason("書き込み用のファイルを作れません"));
    Status status = Ok();
    for (std::size_t done = 0; done < bytes.size();) {
        const std::size_t n = WriteSome(f, bytes.data() + done, bytes.size() - done, done);
        if (n == 0) {
            status = Status::Fail(Reason("書き込みに失敗しました"));
            break;
        }
        done += n;
    }
    if (status && std::fflush(f) != 0) status = Status::Fail(Reason("書き込みに失敗しました"));
#ifndef _WIN32
    if (status && ::fsync(::fileno(f)) != 0)
        status = Status::Fail(Reason("ディスクに書き込めませんでした"));
#endif
    // A full disk may only show when the file is closed.
    if (std::fclose(f) != 0 && status) status = Status::Fail(Reason("書き込みに失敗しました"));
    std::error_code ec;
    if (status) {
#ifndef _WIN32
        // mkstemp makes the file private; the game's files are ordinary ones.
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(tmpName.c_str(), 0666 & ~mask);
#endif
        fs::rename(tmpName, path, ec);
        if (ec) status = Status::Fail("ファイルを置き換えられません (" + ec.message() + ")");
    }
    if (!status) {
        fs::remove(tmpName, ec);
        return status;
    }
#ifndef _WIN32
    SyncFolder(folder);
#endif
    return status;
}

FileWriter& SystemWriter() {
    static FileWriter writer;
    return writer;
}

}  // namespace vantrel2
