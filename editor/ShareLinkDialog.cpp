/*
 * Picks the page address that share links use, and shows a finished link for copying. The address
 * comes from the first source that is not blank, and one from the variable or the setting must
 * pass the URL check before it is returned. The dialog builds its widgets once and each Show fills
 * them anew, so one dialog can serve link after link.
 */
#include "editor/ShareLinkDialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>
#include <limits>

#include "editor/EditorDialogs.h"

#ifndef VANTREL2_PAGE_ADDRESS
#error "VANTREL2_PAGE_ADDRESS comes from web/page-address (editor/CMakeLists.txt)"
#endif

namespace vantrel2::editor {

Result<std::string> PageAddress(const QSettings& settings) {
    QString address = qEnvironmentVariable(kPageAddressVariable).trimmed();
    QString from = T(editor_text::kFromVariable).arg(QString::fromLatin1(kPageAddressVariable));
    // A variable holding only spaces counts as unset. One that is set but bad fails below and does
    // not fall through to the setting, so the error names the source that was used.
    if (address.isEmpty()) {
        address = settings.value(kPageAddressSetting).toString().trimmed();
        from = T(editor_text::kFromSetting).arg(kPageAddressSetting, settings.fileName());
    }
    if (address.isEmpty()) return std::string(VANTREL2_PAGE_ADDRESS);
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) ||
        url.host().isEmpty())
        return Result<std::string>::Fail(
            T(editor_text::kBadAddress).arg(from, address).toStdString());
    // The trimmed text goes back as it was typed; the parsed URL and the lower-cased scheme serve
    // the check alone.
    return address.toStdString();
}

ShareLinkDialog::ShareLinkDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(T(editor_text::kShareTitle).arg(EditorName()));
    auto* column = new QVBoxLayout(this);
    about_ = new QLabel(this);
    about_->setWordWrap(true);
    column->addWidget(about_);

    auto* row = new QHBoxLayout;
    edit_ = new QLineEdit(this);
    edit_->setReadOnly(true);
    edit_->setAccessibleName(T(common_text::kShareLink));
    // A link holds up to 64 KB of the stage, more than a line edit takes by default.
    edit_->setMaxLength(std::numeric_limits<int>::max());
    edit_->setMinimumWidth(420);
    copy_ = new QPushButton(T(common_text::kCopy), this);
    // Show puts the focus in the line edit, so Enter there copies the link.
    copy_->setDefault(true);
    row->addWidget(edit_, 1);
    row->addWidget(copy_);
    column->addLayout(row);
    copied_ = new QLabel(this);
    column->addWidget(copied_);

    caution_ = new QLabel(this);
    caution_->setWordWrap(true);
    QPalette p = caution_->palette();
    p.setColor(QPalette::WindowText, QColor(0x80, 0x60, 0x00));
    caution_->setPalette(p);
    column->addWidget(caution_);

    explanation_ = new QLabel(this);
    explanation_->setWordWrap(true);
    column->addWidget(explanation_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(T(common_text::kClose), this);
    buttons->addWidget(close);
    column->addLayout(buttons);

    // Copies from link_, which holds the whole link whatever the line edit does with its text.
    connect(copy_, &QPushButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(link_);
        copied_->setText(T(editor_text::kCopied));
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void ShareLinkDialog::Show(const QString& link, const QString& address, const QString& about,
                           const QString& caution) {
    link_ = link;
    about_->setText(about);
    edit_->setText(link);
    // All of it chosen, with its start on view: the address comes first.
    edit_->setSelection(static_cast<int>(link.size()), -static_cast<int>(link.size()));
    // The note may still stand from an earlier link, which is not the one shown now.
    copied_->clear();
    caution_->setText(caution);
    // Hidden rather than left blank, so the layout keeps no gap for it.
    caution_->setVisible(!caution.isEmpty());
    explanation_->setText(T(editor_text::kShareExplained).arg(address));
    // show() alone does nothing for a dialog already open behind another window; the two calls
    // after it ask for it to come to the front.
    show();
    raise();
    activateWindow();
    edit_->setFocus();
}

}  // namespace vantrel2::editor
