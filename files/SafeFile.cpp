#include "files/SafeFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vantrel2 {
namespace fs = std::filesystem;
namespace {

std::string Reason(const Text& what, int error) {
    return std::string(what) + " (" + std::strerror(error) + ")";
}
std::string Reason(const Text& what) { return Reason(what, errno); }

constexpr int kMostLinks = 40;  // as many as the system itself follows
constexpr std::size_t kTemporaryLetters = 6;
// The first page of a file: the most that one write puts in place whole, whenever a kill comes.
constexpr std::size_t kMostInPlaceBytes = 4096;

bool TemporaryLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

#ifndef _WIN32
// A rename is only lasting once the folder that holds the name is on the disk too.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Opens path without waiting on a FIFO and only when it is a regular file; -1 with the
// reason otherwise.
int OpenRegular(const std::string& path, int flags, std::string& reason) {
    int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = errno == ENOENT ? kMissingFile.str() : Reason(text::kCannotOpen);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        reason = (S_ISDIR(st.st_mode) ? text::kFolderNotFile : kNotRegularFile).str();
        return -1;
    }
    int fileFlags = ::fcntl(fd, F_GETFL);
    if (fileFlags >= 0) ::fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK);
    return fd;
}

// Six letters or digits, different on every call and in every process.
std::string TemporarySuffix() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<std::uint64_t> calls{0};
    std::uint64_t x =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 32) ^ (++calls * 0x9E3779B97F4A7C15ull);
    x |= 1;  // xorshift never leaves zero
    std::string out;
    for (std::size_t i = 0; i < kTemporaryLetters; ++i) {
        x ^= x >> 12;
        x ^= x << 25;
        x ^= x >> 27;
        out += kLetters[(x * 0x2545F4914F6CDD1Dull >> 58) % (sizeof kLetters - 1)];
    }
    return out;
}

// Creates the temporary file beside `file`, new and locked, so that the clean-up at the next
// start never takes it from a writer still at work. The kernel gives it the permissions the
// umask allows, as for any new file. -1 with errno set on failure.
int CreateTemporary(const std::string& file, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = file + std::string(kTemporaryMarker) + TemporarySuffix();
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno != EEXIST) return -1;
            continue;
        }
        ::flock(fd, LOCK_EX);
        // Between the creation and the lock another writer's clean-up may have taken the file
        // for a stale one: then its name leads elsewhere or nowhere, and another is made.
        struct stat opened {
        }, named{};
        if (::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}
#endif

}  // namespace

Result<FileHandle> OpenRegularFile(const std::string& path) {
#ifdef _WIN32
    std::error_code ec;
    if (fs::is_directory(fs::u8path(path), ec))
        return Result<FileHandle>::Fail(text::kFolderNotFile);
    if (!fs::is_regular_file(fs::u8path(path), ec))
        return Result<FileHandle>::Fail(text::kMissingOrNotRegular);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return Result<FileHandle>::Fail(Reason(text::kCannotOpen));
    return FileHandle(f);
#else
    std::string reason;
    int fd = OpenRegular(path, O_RDONLY, reason);
    if (fd < 0) return Result<FileHandle>::Fail(reason);
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        const int saved = errno;
        ::close(fd);
        return Result<FileHandle>::Fail(Reason(text::kCannotOpen, saved));
    }
    return FileHandle(f);
#endif
}

Result<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    auto opened = OpenRegularFile(path);
    if (!opened) return Result<std::string>::Fail(opened.error());
    std::FILE* f = opened.value().get();
    std::string bytes;
    char chunk[16 * 1024];
    // One byte past the bound is enough to know the file is too long.
    while (bytes.size() <= maxBytes) {
        const std::size_t want = std::min(sizeof chunk, maxBytes + 1 - bytes.size());
        const std::size_t got = std::fread(chunk, 1, want, f);
        bytes.append(chunk, got);
        if (got < want) break;
    }
    if (std::ferror(f)) return Result<std::string>::Fail(text::kReadError);
    if (bytes.size() > maxBytes)
        return Result<std::string>::Fail(Fill(text::kFileTooLong, SizeText(maxBytes)));
    return bytes;
}

std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kKilo = 1024, kMega = kKilo * kKilo;
    if (bytes > 0 && bytes % kMega == 0) return std::to_string(bytes / kMega) + " MB";
    if (bytes > 0 && bytes % kKilo == 0) return std::to_string(bytes / kKilo) + " KB";
    return Fill(text::kBytes, bytes);
}

Result<std::string> FinalTarget(const std::string& path) {
#ifdef _WIN32
    return path;
#else
    std::string current = path;
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat st {};
        // Whatever cannot be looked at is written to as it is named, and fails there.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        // In a sticky folder that anyone may write to (/tmp) anyone may have put the link, to
        // lead a write elsewhere: as the kernel does, only a link of this user or of the
        // folder's owner is followed there.
        const std::string holder = fs::path(current).parent_path().string();
        struct stat folder {};
        if (::stat(holder.empty() ? "." : holder.c_str(), &folder) != 0)
            return Result<std::string>::Fail(Reason(text::kCannotLookAtLinkFolder));
        const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
        if (shared && st.st_uid != ::geteuid() && st.st_uid != folder.st_uid)
            return Result<std::string>::Fail(Fill(text::kForeignLink, current));
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        for (;;) {
            const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
            if (n < 0) return Result<std::string>::Fail(Reason(text::kCannotReadLink));
            if (static_cast<std::size_t>(n) < target.size()) {
                target.resize(static_cast<std::size_t>(n));
                break;
            }
            target.resize(target.size() * 2);
        }
        const fs::path next(std::string(target.begin(), target.end()));
        current =
            next.is_absolute() ? next.string() : (fs::path(current).parent_path() / next).string();
    }
    return Result<std::string>::Fail(text::kTooManyLinks);
#endif
}

std::size_t FileWriter::WriteSome(std::FILE* file, const char* data, std::size_t size,
                                  std::size_t) {
    return std::fwrite(data, 1, size, file);
}

Status FileWriter::WriteAll(std::FILE* f, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const std::size_t n = WriteSome(f, bytes.data() + done, bytes.size() - done, done);
        if (n == 0) return Status::Fail(Reason(text::kWriteFailed));
        done += n;
    }
    if (std::fflush(f) != 0) return Status::Fail(Reason(text::kWriteFailed));
#ifndef _WIN32
    if (::fsync(::fileno(f)) != 0) return Status::Fail(Reason(text::kDiskWriteFailed));
#endif
    return Ok();
}

#ifdef _WIN32
Status FileWriter::RewriteInPlace(const std::string&, std::string_view) {
    return Status::Fail(text::kCannotMakeTemporary);
}

Result<PendingFile> FileWriter::PrepareFile(const std::string& path, std::string_view bytes,
                                            int& createError, bool& existed) {
    createError = 0;
    existed = false;
    // Marked as every temporary file is, so no file of the player's is written over.
    PendingFile pending;
    pending.file_ = path;
    pending.temporary_ = path + std::string(kTemporaryMarker) + "000000";
    std::FILE* f = std::fopen(pending.temporary_.c_str(), "wb");
    if (!f) {
        pending.temporary_.clear();
        return Result<PendingFile>::Fail(Reason(text::kCannotMakeTemporary));
    }
    Status status = WriteAll(f, bytes);
    if (std::fclose(f) != 0 && status) status = Status::Fail(Reason(text::kWriteFailed));
    if (!status) return Result<PendingFile>::Fail(status.error());
    return pending;
}

Status PendingFile::Commit() {
    if (temporary_.empty()) return Status::Fail(text::kNoTemporary);
    std::error_code ec;
    fs::rename(temporary_, file_, ec);
    if (ec) {
        Discard();
        return Status::Fail(text::kCannotReplace + " (" + ec.message() + ")");
    }
    temporary_.clear();
    return Ok();
}

void PendingFile::Discard() {
    if (temporary_.empty()) return;
    std::error_code ec;
    fs::remove(temporary_, ec);
    temporary_.clear();
}

Status FileWriter::Replace(const std::string& path, std::string_view bytes) {
    auto pending = Prepare(path, bytes);
    if (!pending) return Status::Fail(pending.error());
    return pending.value().Commit();
}
#else
// The folder takes no new file, but the file can be written: its bytes are replaced where they
// are, by one write of the whole new content from the file's start. Nothing is cut off: a new
// content shorter than the old is followed by spaces up to the old length, which the item
// readers pass over at the end of a file (ItemReader::AtEnd), so no old byte is left to be read.
// A kill cannot split one write within the first page of a file: it leaves the old content or
// the new. A longer file could be split at a page's end, so it is not rewritten in place.
Status FileWriter::RewriteInPlace(const std::string& file, std::string_view bytes) {
    std::string reason;
    // The file is the end of its links: a link put at its name since is not followed.
    int fd = OpenRegular(file, O_WRONLY | O_NOFOLLOW, reason);
    if (fd < 0) return Status::Fail(text::kCannotWrite + " (" + reason + ")");
    auto fail = [fd](std::string why) {
        ::close(fd);
        return Status::Fail(std::move(why));
    };
    ::flock(fd, LOCK_EX);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(Reason(text::kCannotWrite));
    const std::size_t old = static_cast<std::size_t>(st.st_size);
    if (std::max(old, bytes.size()) > kMostInPlaceBytes)
        return fail(Fill(text::kTooLargeInPlace, kMostInPlaceBytes));
    std::string whole(bytes);
    if (whole.size() < old) {
        // Spaces behind an item would be part of it: only a last line that has ended may
        // have them behind it.
        if (!whole.empty() && whole.back() != '\n' && whole.back() != '\r')
            return fail(text::kLastLineOpen);
        whole.resize(old, ' ');
    }
    // A file size limit would cut the write short: it is refused before a byte is written.
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        whole.size() > limit.rlim_cur)
        return fail(Reason(text::kDiskWriteFailed, EFBIG));
    const ssize_t written = ::pwrite(fd, whole.data(), whole.size(), 0);
    if (written < 0) return fail(Reason(text::kWriteFailed));
    if (static_cast<std::size_t>(written) != whole.size()) return fail(text::kWrittenInPart);
    if (::fsync(fd) != 0) return fail(Reason(text::kDiskWriteFailed));
    if (::close(fd) != 0) return Status::Fail(Reason(text::kWriteFailed));
    return Ok();
}

Result<PendingFile> FileWriter::PrepareFile(const std::string& path, std::string_view bytes,
                                            int& createError, bool& existed) {
    createError = 0;
    existed = false;
    auto target = FinalTarget(path);
    if (!target) return Result<PendingFile>::Fail(target.error());
    PendingFile pending;
    pending.file_ = target.value();
    const std::string& file = pending.file_;
    struct stat old {};
    existed = ::stat(file.c_str(), &old) == 0;
    // Only a regular file is replaced: a folder, a pipe or a device there is not the game's.
    if (existed && !S_ISREG(old.st_mode))
        return Result<PendingFile>::Fail(S_ISDIR(old.st_mode) ? text::kFolderNotFile
                                                              : kNotRegularFile);
    // What earlier writes of the file left when they were killed goes first, so that no
    // number of kills fills the disk.
    RemoveStaleTemporaries(file);

    std::string tmpName;
    int fd = CreateTemporary(file, tmpName);
    if (fd < 0) {
        createError = errno;
        return Result<PendingFile>::Fail(Reason(text::kCannotMakeTemporary, createError));
    }
    pending.temporary_ = tmpName;
    if (existed) {
        // The new file takes the old one's place with its owner and permissions.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)::fchown(fd, old.st_uid, old.st_gid);
        (void)::fchmod(fd, old.st_mode & 07777);
    }
    pending.open_ = ::fdopen(fd, "wb");
    if (!pending.open_) {
        const int error = errno;
        ::close(fd);
        return Result<PendingFile>::Fail(Reason(text::kCannotMakeTemporary, error));
    }
    Status status = WriteAll(pending.open_, bytes);
    if (!status) return Result<PendingFile>::Fail(status.error());
    return pending;
}

Status PendingFile::Commit() {
    if (temporary_.empty() || !open_) return Status::Fail(text::kNoTemporary);
    // The data is on the disk; the file is renamed while it is still open and locked, so no
    // clean-up takes it in between.
    Status status = Ok();
    if (::rename(temporary_.c_str(), file_.c_str()) != 0)
        status = Status::Fail(Reason(text::kCannotReplace));
    else
        temporary_.clear();
    const int closed = std::fclose(open_);
    open_ = nullptr;
    if (closed != 0 && status) status = Status::Fail(Reason(text::kWriteFailed));
    if (!status) {
        Discard();
        return status;
    }
    SyncFolder(fs::path(file_).parent_path().string());
    return status;
}

void PendingFile::Discard() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    if (open_) std::fclose(open_);
    open_ = nullptr;
}

Status FileWriter::Replace(const std::string& path, std::string_view bytes) {
    int createError = 0;
    bool existed = false;
    auto pending = PrepareFile(path, bytes, createError, existed);
    if (!pending) {
        if (existed && (createError == EACCES || createError == EPERM || createError == EROFS)) {
            auto target = FinalTarget(path);
            Status inPlace = RewriteInPlace(target ? target.value() : path, bytes);
            if (inPlace) return inPlace;
            return Status::Fail(Fill(text::kTwoReasons, pending.error(), inPlace.error()));
        }
        return Status::Fail(pending.error());
    }
    return pending.value().Commit();
}
#endif

PendingFile::PendingFile(PendingFile&& other) noexcept
    : file_(std::move(other.file_)),
      temporary_(std::exchange(other.temporary_, {})),
      open_(std::exchange(other.open_, nullptr)) {}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept {
    if (this != &other) {
        Discard();
        file_ = std::move(other.file_);
        temporary_ = std::exchange(other.temporary_, {});
        open_ = std::exchange(other.open_, nullptr);
    }
    return *this;
}

Result<PendingFile> FileWriter::Prepare(const std::string& path, std::string_view bytes) {
    int createError = 0;
    bool existed = false;
    return PrepareFile(path, bytes, createError, existed);
}

FileWriter& SystemWriter() {
    static FileWriter writer;
    return writer;
}

bool IsTemporaryName(const std::string& name, const std::string& fileName) {
    const std::size_t letters = fileName.size() + kTemporaryMarker.size();
    if (name.size() != letters + kTemporaryLetters) return false;
    if (name.compare(0, fileName.size(), fileName) != 0 ||
        name.compare(fileName.size(), kTemporaryMarker.size(), kTemporaryMarker) != 0)
        return false;
    for (std::size_t i = letters; i < name.size(); ++i)
        if (!TemporaryLetter(name[i])) return false;
    return true;
}

int RemoveStaleTemporaries(const std::string& path) {
#ifdef _WIN32
    (void)path;
    return 0;
#else
    auto target = FinalTarget(path);
    const fs::path file(target ? target.value() : path);
    const std::string fileName = file.filename().string();
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsTemporaryName(name, fileName)) continue;
        const std::string candidate = it->path().string();
        struct stat named {};
        if (::lstat(candidate.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
            named.st_uid != ::geteuid())
            continue;
        int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        // A writer at work holds its file locked; only one that nobody holds is stale.
        // Once locked, the name must still lead to the same file: a writer may have renamed
        // its file away and let go of it in between.
        struct stat still {};
        if (::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(candidate.c_str(), &still) == 0 && still.st_dev == named.st_dev &&
            still.st_ino == named.st_ino && ::unlink(candidate.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
#endif
}

}  // namespace vantrel2
