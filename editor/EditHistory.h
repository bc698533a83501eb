// Edits of a stage document as small commands, and the history that undoes and redoes them.
#pragma once

#include <string>
#include <vector>

#include "editor/StageDocument.h"

namespace vantrel2::editor {

// One item of one record changed from one text to another.
struct ItemChange {
    int record = 0;
    int item = 0;
    std::string before;
    std::string after;
};

// What lets edits that follow each other make one step of the history: typing into one item of
// one record, or one stroke of painting (a press and the drag after it). An edit with no key is a
// step of its own.
struct MergeKey {
    enum Kind { None, Typing, Stroke } kind = None;
    int record = 0;  // Typing: the item typed into
    int item = 0;
    int stroke = 0;  // Stroke: a number of its own for each press

    static MergeKey TypingInto(int record, int item) { return {Typing, record, item, 0}; }
    static MergeKey StrokeNumber(int stroke) { return {Stroke, 0, 0, stroke}; }
    friend bool operator==(const MergeKey&, const MergeKey&) = default;
};

// One step of the history: items changed (painting changes both maps of a record), or one
// record moved to another place.
struct Edit {
    std::vector<ItemChange> changes;
    int moveFrom = -1;
    int moveTo = -1;
    MergeKey merge;

    bool IsMove() const { return moveFrom >= 0; }
    // The record that shows the edit best: the one changed, or the moved one where it ends.
    int Record(bool undone) const;
};

// The item changes that set the items of a record to these texts; none for those that already
// hold them.
Edit SetItems(const StageDocument& doc, int record,
              const std::vector<std::pair<int, std::string>>& items, MergeKey merge = {});
Edit MoveRecord(int from, int to);

class EditHistory {
  public:
    // Applies the edit and records it. Edits with the same merge key one after another (a drag
    // of the mouse, typing in one field) are one step, unless the file was saved in between. An
    // edit that changes nothing is not recorded.
    void Do(StageDocument& doc, Edit edit);
    // The next edit starts a step of its own, whatever its key.
    void EndGroup() { last_ = {}; }

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < static_cast<int>(steps_.size()); }
    // Each returns the record the step concerns, to be shown; -1 when there was none.
    int Undo(StageDocument& doc);
    int Redo(StageDocument& doc);

    // The document as it is now is what its file holds.
    void MarkSaved() {
        saved_ = done_;
        last_ = {};
    }
    // The document as it is now is in no file: a stage made elsewhere and not saved yet.
    void MarkUnsaved() { saved_ = -1; }
    bool IsModified() const { return saved_ != done_; }
    void Clear();

  private:
    static void Apply(StageDocument& doc, const Edit& edit, bool forward);

    std::vector<Edit> steps_;
    int done_ = 0;   // steps applied
    int saved_ = 0;  // steps applied when the file was last read or written; -1: never again
    MergeKey last_;  // the key of the last step, while it may still grow
};

}  // namespace vantrel2::editor
