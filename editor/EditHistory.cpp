/*
 * Applies edits to a stage document and keeps them as a list of steps, of which the first done_
 * are in effect and the rest can be redone. SetItems and MoveRecord only build an edit; Do applies
 * it, then appends it or merges it into the last step. Undo and Redo shift done_ by one and replay
 * that step. Undoing back to saved_ makes the document count as unmodified again.
 */
#include "editor/EditHistory.h"

#include <algorithm>

namespace vantrel2::editor {

int Edit::Record(bool undone) const {
    if (IsMove()) return undone ? moveFrom : moveTo;
    return changes.empty() ? -1 : changes.front().record;
}

Edit SetItems(const StageDocument& doc, int record,
              const std::vector<std::pair<int, std::string>>& items, MergeKey merge) {
    Edit edit;
    edit.merge = merge;
    for (const auto& [index, text] : items) {
        // The old text is taken now, so the edit must be applied before the item changes again, or
        // undo would bring back the wrong text.
        const std::string& now = doc.item(record, index);
        if (now != text) edit.changes.push_back({record, index, now, text});
    }
    return edit;
}

Edit MoveRecord(int from, int to) {
    Edit edit;
    edit.moveFrom = from;
    edit.moveTo = to;
    return edit;
}

void EditHistory::Apply(StageDocument& doc, const Edit& edit, bool forward) {
    if (edit.IsMove()) {
        if (forward)
            doc.MoveRecord(edit.moveFrom, edit.moveTo);
        else
            doc.MoveRecord(edit.moveTo, edit.moveFrom);
        return;
    }
    if (forward) {
        for (const ItemChange& c : edit.changes) doc.SetItem(c.record, c.item, c.after);
    } else {
        // Backwards, so that if an item is listed twice its earliest text is written last.
        for (auto c = edit.changes.rbegin(); c != edit.changes.rend(); ++c)
            doc.SetItem(c->record, c->item, c->before);
    }
}

void EditHistory::Do(StageDocument& doc, Edit edit) {
    if (!edit.IsMove() && edit.changes.empty()) return;
    if (edit.IsMove() && edit.moveFrom == edit.moveTo) return;
    Apply(doc, edit, true);
    // Steps undone are gone once something new is done; so is the saved state among them.
    if (CanRedo()) {
        // Saved at 5 steps, undone to 3, then edited: steps 4 and 5 go, and saved_ becomes -1
        // because five steps would now mean another document.
        steps_.erase(steps_.begin() + done_, steps_.end());
        if (saved_ > done_) saved_ = -1;
    }
    // Growing a step leaves done_ as it is, so growing the saved one would hide the change from
    // IsModified.
    const bool grows = edit.merge.kind != MergeKey::None && edit.merge == last_ && done_ > 0 &&
                       saved_ != done_ && !edit.IsMove() && !steps_.back().IsMove();
    last_ = edit.merge;
    if (!grows) {
        steps_.push_back(std::move(edit));
        ++done_;
        return;
    }
    std::vector<ItemChange>& into = steps_.back().changes;
    for (ItemChange& c : edit.changes) {
        // The first before text stays and the newest after text wins: A to B, then B to C, becomes
        // A to C, and one undo gives A.
        auto same = std::find_if(into.begin(), into.end(), [&](const ItemChange& o) {
            return o.record == c.record && o.item == c.item;
        });
        if (same == into.end())
            into.push_back(std::move(c));
        else
            same->after = std::move(c.after);
    }
}

int EditHistory::Undo(StageDocument& doc) {
    if (!CanUndo()) return -1;
    last_ = {};
    // With 3 steps applied this takes index 2; Redo, from 2 applied, takes the same index.
    const Edit& edit = steps_[static_cast<std::size_t>(--done_)];
    Apply(doc, edit, false);
    return edit.Record(true);
}

int EditHistory::Redo(StageDocument& doc) {
    if (!CanRedo()) return -1;
    last_ = {};
    const Edit& edit = steps_[static_cast<std::size_t>(done_++)];
    Apply(doc, edit, true);
    return edit.Record(false);
}

void EditHistory::Clear() {
    steps_.clear();
    done_ = saved_ = 0;
    last_ = {};
}

}  // namespace vantrel2::editor
