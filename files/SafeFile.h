// The safe ways to touch a file: reading only regular files, never waiting on a pipe or a
// device, and replacing a file so that an interrupted or failed write loses nothing.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "files/Result.h"
#include "game/Texts.h"

namespace vantrel2 {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Why a file cannot be read: there is none, or it is a pipe, a device or the like.
using text::kMissingFile;
using text::kNotRegularFile;

// Opens a regular file for reading. A folder, a pipe or a device is refused, never waited on.
Result<FileHandle> OpenRegularFile(const std::string& path);

// The whole of a regular file that is not longer than maxBytes; a longer one is refused with
// the bound in SizeText's words.
Result<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes);

// A size as the player reads it: "16 MB" for a whole number of megabytes (of 1024 x 1024
// bytes), "64 KB" for a whole number of kilobytes (of 1024), "1000 バイト" otherwise.
std::string SizeText(std::size_t bytes);

// The file a write to path lands in: path itself or, when path is a symbolic link, the file at
// the end of its links (also when that file does not exist yet). A link in a sticky folder that
// anyone may write to is followed only when it is this user's or the folder owner's, as the
// kernel follows links there; another's is refused.
Result<std::string> FinalTarget(const std::string& path);

// A file's new content written, flushed to the disk and locked in its temporary file beside
// it, not yet put in the file's place. Dropped without Commit, the temporary file goes.
class PendingFile {
  public:
    PendingFile() = default;
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) noexcept;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile() { Discard(); }

    // Renames the temporary file over the file, at once and whole; on failure the file is as
    // it was and the temporary file is gone.
    [[nodiscard]] Status Commit();
    // Removes the temporary file; the file is as it was.
    void Discard();
    // The file the content is for, at the end of its links, and its temporary file's name
    // (empty once committed or discarded).
    const std::string& file() const { return file_; }
    const std::string& temporary() const { return temporary_; }

  private:
    friend class FileWriter;
    std::string file_;
    std::string temporary_;
    std::FILE* open_ = nullptr;
};

class FileWriter {
  public:
    virtual ~FileWriter() = default;

    // Writes bytes as the whole new content of the file at path: into a temporary file beside
    // it, flushed to the disk, then renamed over it. A symbolic link stays and the file it
    // leads to is replaced; the old file's permissions stay. When the folder cannot take a new
    // file but the file itself can be written, the file is rewritten in place instead, by one
    // write from its start: a new content shorter than the old is followed by spaces up to the
    // old length (the item readers pass over them), and a file of more than 4096 bytes, old or
    // new, or a shorter content whose last line has not ended, is refused. On failure the old
    // file (if any) is as it was, no temporary file is left, and the reason says what went
    // wrong; a folder, a pipe or a device at path is left alone.
    // Before it writes, the temporary files that killed writes of the same file left are
    // removed (see RemoveStaleTemporaries).
    [[nodiscard]] Status Replace(const std::string& path, std::string_view bytes);

    // The first half of Replace: the content in its temporary file, locked, to be put in place
    // by Commit, so that several files can be written first and then all put in place in a
    // moment. There is no rewriting in place: a folder that takes no new file is a failure.
    [[nodiscard]] Result<PendingFile> Prepare(const std::string& path, std::string_view bytes);

  protected:
    // Puts some of the bytes into the open file, of which `offset` bytes have been written
    // before; the number written, 0 on failure. A test writer overrides it to fail part-way.
    virtual std::size_t WriteSome(std::FILE* file, const char* data, std::size_t size,
                                  std::size_t offset);

  private:
    Status WriteAll(std::FILE* file, std::string_view bytes);
    Status RewriteInPlace(const std::string& file, std::string_view bytes);
    // Prepare, with the error of the temporary file's creation kept for Replace to choose
    // rewriting in place; 0 when the temporary file was made.
    Result<PendingFile> PrepareFile(const std::string& path, std::string_view bytes,
                                    int& createError, bool& existed);
};

// The writer every file of the game goes through.
FileWriter& SystemWriter();

// What Replace puts between a file's name and six letters or digits to name its temporary file:
// a marker no player would give a file of theirs, so the clean-up never takes a backup such as
// Vantrel2.ini.old001.
inline constexpr std::string_view kTemporaryMarker = ".vantrel2-tmp-";

// Whether a name is one of the temporary files that Replace makes beside `fileName`: the name,
// the marker and six letters or digits.
bool IsTemporaryName(const std::string& name, const std::string& fileName);

// Removes the temporary files that writes of path cut short (the program killed while
// writing) left beside it: regular files of this process's user with a temporary name, that
// no writer is using at the moment (a writer holds its temporary file locked from its creation
// to its rename). The game's start and every write of a file call it. The number removed.
int RemoveStaleTemporaries(const std::string& path);

}  // namespace vantrel2
