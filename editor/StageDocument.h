// The file the editor has open, a user stage or a stage file, held as the items the file holds
// together with the bytes each item stood in, so that what was not edited is written back byte
// for byte.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "files/RawItems.h"
#include "files/RecordLayout.h"
#include "files/Result.h"
#include "files/SafeFile.h"
#include "files/StageFile.h"
#include "game/StageCheck.h"

namespace vantrel2::editor {

enum class DocumentKind { UserStage, StageFile };

// One user stage or one record of a stage file.
struct DocumentRecord {
    std::array<std::string, kItemsPerRecord> items;            // in the layout's order
    std::array<std::optional<RawItem>, kItemsPerRecord> read;  // as the file held them
    // Items the file holds: fewer only in the last record of a stage file that ends inside it.
    // The missing ones read as empty texts here and are written once the record is edited.
    int present = kItemsPerRecord;
};

class StageDocument {
  public:
    // A new user stage: an empty board, an empty message and limits of 10.
    static StageDocument NewUserStage();
    // A user stage made elsewhere (a generated one), not saved yet.
    static StageDocument FromUserStage(const UserStage& stage);
    // Reads a file, by its extension as the stage tool does: ".mt2" is a user stage, anything
    // else a stage file. Refused, saying why, when its items cannot be read as the game reads
    // them (not a regular file, not Shift JIS, a quote never closed), and when a user stage has
    // fewer than eight items. Items that break the board's rules are read as they stand, and a
    // stage file that ends inside a record has that record with the items it holds, so that
    // it can be mended.
    static Result<StageDocument> Open(const std::string& path);

    DocumentKind kind() const { return kind_; }
    const RecordLayout& layout() const;
    const std::string& path() const { return path_; }  // empty until saved
    int recordCount() const { return static_cast<int>(records_.size()); }

    // The index in the layout of the item with this role (and limit).
    int ItemOf(ItemRole role, int limit = -1) const;
    const std::string& item(int record, int index) const;
    void SetItem(int record, int index, std::string text);
    // Takes the record out and puts it in at `to` (both counted before the move).
    void MoveRecord(int from, int to);

    StageValues Values(int record) const;
    UserStage AsUserStage() const;  // the user stage (record 0)

    // True when the record has items the file does not hold (the file ends inside it).
    bool IsShort(int record) const;

    // Every problem of the items as they would be saved, found and worded as the stage tool's
    // check finds them in the file at namingPath (the document's own path once it has one): a
    // chained name is looked for beside it.
    std::vector<Problem> Problems(const std::string& namingPath) const;

    // Whether the solver can take the record as it stands, given the document's problems: its
    // board and limits must be as the game takes them (a message or a label does not change how
    // the stage plays).
    bool IsAnalysable(int record, const std::vector<Problem>& problems) const;

    // The bytes to save: every item whose text is as it was read keeps its bytes.
    Result<std::string> Bytes() const;
    // Writes the file through the writer. On success the document is that file: its path, and
    // what was written is what it holds. On failure nothing of it changes.
    Status Save(const std::string& path, FileWriter& writer = SystemWriter());

  private:
    void Take(RawItemFile file);
    // The items a save writes, in order: a short last record that was not edited keeps to the
    // items it has.
    std::vector<ItemOut> ItemsToWrite() const;

    DocumentKind kind_ = DocumentKind::UserStage;
    std::string path_;
    std::vector<DocumentRecord> records_;
    std::vector<RawItem> after_;  // items behind a user stage's eighth, never read by the game
    std::string tail_;            // what follows the last item
};

// The name a "CONNECT:" message gives so that the game, reading it beside namingFile as it
// reads chained names, finds the target: a bare name when the target lies beside namingFile, the
// way down to it ("more/c.mt2") when it lies in a folder below, its full path otherwise (also
// while namingFile is not known, empty).
std::string ChainNameFor(const std::string& namingFile, const std::string& target);

}  // namespace vantrel2::editor
