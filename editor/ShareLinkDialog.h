// Share links from the editor: the address of the page they point to, and the dialog that shows
// a link with a button to copy it.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QString>
#include <string>

#include "files/Result.h"

namespace vantrel2::editor {

// Another address than the one the browser version is built for by default, for players who
// serve the page elsewhere: the environment variable first, then the editor's setting.
inline constexpr char kPageAddressVariable[] = "VANTREL2_PAGE_ADDRESS";
inline const QString kPageAddressSetting = QStringLiteral("pageAddress");

// The address of the page that share links point to: the one named as above, or else the
// default address of the browser version as the editor was built (web/page-address). Fails,
// saying where it came from, for an address that is not an http or https one.
Result<std::string> PageAddress(const QSettings& settings);

class ShareLinkDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ShareLinkDialog(QWidget* parent = nullptr);

    // The link for the page at address; about says what it carries, caution what the player
    // should know before passing it on (nothing when empty).
    void Show(const QString& link, const QString& address, const QString& about,
              const QString& caution);

    const QString& link() const { return link_; }
    QLineEdit* linkEdit() const { return edit_; }
    QPushButton* copyButton() const { return copy_; }

  private:
    QString link_;
    QLabel* about_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QPushButton* copy_ = nullptr;
    QLabel* copied_ = nullptr;
    QLabel* caution_ = nullptr;
    QLabel* explanation_ = nullptr;
};

}  // namespace vantrel2::editor
