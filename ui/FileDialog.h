// The file-open dialog. Where Qt shows its own dialog (no desktop dialog to stand in for it), it
// speaks Japanese throughout, dates, sizes and kinds of file included, and its columns are wide
// enough for what they show.
#pragma once

#include <QFileDialog>
#include <QTreeView>
#include <optional>
#include <string>

#include "game/Platform.h"

namespace vantrel2::ui {

class FileOpenDialog : public QFileDialog {
    Q_OBJECT
  public:
    FileOpenDialog(QWidget* parent, const FileDialogRequest& request);

    // The list of files with its name, size, kind and date columns.
    QTreeView* detailView() const;

    // The chosen file as a full path, or nothing when the player cancelled.
    std::optional<std::string> Run();

  private:
    void SizeColumns();
};

}  // namespace vantrel2::ui
