/*
 * Shows the platform's message boxes and file requests as Qt widgets. `present` maps buttons and
 * icon to Qt's, runs the box modally and maps the clicked button back through kChoices.
 * `chooseFile` is the first result of `chooseFiles`, which picks the plain or the preview dialog,
 * sets it up from the request and returns an empty list when the user cancels.
 */
#include "settings/boxes/WidgetPresenter.h"

#include "language/LanguageHelper.h"
#include "settings/boxes/BmpFileDialogEx.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <memory>

namespace prefsmith {

namespace {

QMessageBox::StandardButtons buttonsOf(platform::BoxButtons buttons) {
    switch (buttons) {
        case platform::BoxButtons::Ok:
            return QMessageBox::Ok;
        case platform::BoxButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case platform::BoxButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case platform::BoxButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case platform::BoxButtons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
    }
    // Reached only by a value outside the enumeration; the box then still has a button to close it
    // with.
    return QMessageBox::Ok;
}

QMessageBox::Icon iconOf(platform::BoxIcon icon) {
    switch (icon) {
        case platform::BoxIcon::None:
            return QMessageBox::NoIcon;
        case platform::BoxIcon::Information:
            return QMessageBox::Information;
        case platform::BoxIcon::Warning:
            return QMessageBox::Warning;
        case platform::BoxIcon::Error:
            return QMessageBox::Critical;
        case platform::BoxIcon::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

struct Choice {
    QMessageBox::StandardButton button;
    platform::BoxAnswer answer;
};

// Used in both directions: to find the buttons to be labelled and to turn the clicked one into an
// answer. A button that buttonsOf can return must be listed here, or it would keep Qt's own label
// and its click would get the cautious answer.
constexpr std::array<Choice, 5> kChoices{{
    {QMessageBox::Ok, platform::BoxAnswer::Ok},
    {QMessageBox::Cancel, platform::BoxAnswer::Cancel},
    {QMessageBox::Yes, platform::BoxAnswer::Yes},
    {QMessageBox::No, platform::BoxAnswer::No},
    {QMessageBox::Retry, platform::BoxAnswer::Retry},
}};

// The labels come from the suite's own language texts, so they follow its interface language and
// not Qt's translation.
QString buttonText(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Cancel:
            return CLanguageHelper::GetLangString(u"Cancel"_qs);
        case QMessageBox::Yes:
            return CLanguageHelper::GetLangString(u"Yes"_qs);
        case QMessageBox::No:
            return CLanguageHelper::GetLangString(u"No"_qs);
        case QMessageBox::Retry:
            return CLanguageHelper::GetLangString(u"Retry"_qs);
        default:
            return CLanguageHelper::GetLangString(u"OK"_qs);
    }
}

// A null owner, or one that is not a widget, falls back to the active window; if there is none
// either, the box has no parent.
QWidget* ownerOf(QObject* owner) {
    auto* window = qobject_cast<QWidget*>(owner);
    return window != nullptr ? window : QApplication::activeWindow();
}

QFileDialog::FileMode fileModeOf(platform::FileDialogKind kind) {
    switch (kind) {
        case platform::FileDialogKind::Save:
            return QFileDialog::AnyFile;
        case platform::FileDialogKind::OpenMany:
            return QFileDialog::ExistingFiles;
        case platform::FileDialogKind::Folder:
            return QFileDialog::Directory;
        // Shares the return below, which also serves a value outside the enumeration.
        case platform::FileDialogKind::Open:
            break;
    }
    return QFileDialog::ExistingFile;
}

}  // namespace

platform::BoxAnswer WidgetPresenter::present(const platform::MessageBox& box) {
    QMessageBox dialog(iconOf(box.icon), box.caption, box.text, buttonsOf(box.buttons),
                       ownerOf(box.owner));
    // Messages quote paths and names: nothing in them is markup.
    dialog.setTextFormat(Qt::PlainText);
    for (const Choice& choice : kChoices) {
        // Null for a button that this box does not have.
        if (QAbstractButton* button = dialog.button(choice.button)) {
            button->setText(buttonText(choice.button));
        }
    }
    dialog.exec();
    // If no button was clicked, clickedButton() is null and this becomes NoButton, which kChoices
    // lacks; the loop then finds nothing and the cautious answer for the button set is returned.
    const QMessageBox::StandardButton chosen = dialog.standardButton(dialog.clickedButton());
    for (const Choice& choice : kChoices) {
        if (choice.button == chosen) {
            return choice.answer;
        }
    }
    return platform::cautiousAnswer(box.buttons);
}

QString WidgetPresenter::chooseFile(const platform::FileRequest& request) {
    // value(0) gives an empty string for the empty list of a cancelled dialog, where indexing
    // would be out of range.
    return chooseFiles(request).value(0);
}

QStringList WidgetPresenter::chooseFiles(const platform::FileRequest& request) {
    // An open dialog asked for with a preview is the one with the panel.
    const std::unique_ptr<QFileDialog> shown =
        request.preview && request.kind == platform::FileDialogKind::Open
            ? std::make_unique<CBmpFileDialogEx>(QApplication::activeWindow(), request.caption,
                                                 request.folder, request.preview)
            : std::make_unique<QFileDialog>(QApplication::activeWindow(), request.caption,
                                            request.folder);
    // The pointer owns whichever dialog was made until the function returns; the rest treats both
    // kinds alike.
    QFileDialog& dialog = *shown;
    // A folder request ends here, so its filter, default suffix and proposed name are not used. At
    // most one folder is returned.
    if (request.kind == platform::FileDialogKind::Folder) {
        dialog.setFileMode(fileModeOf(request.kind));
        dialog.setOption(QFileDialog::ShowDirsOnly);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().mid(0, 1)
                                                  : QStringList();
    }
    const bool save = request.kind == platform::FileDialogKind::Save;
    // Saving asks before it overwrites (the dialog's default); Qt's dialog has
    // no read-only box to hide and never changes the working folder.
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(fileModeOf(request.kind));
    // The request separates its filters by line breaks: "A (*.a)\nB (*.b)" gives two entries, and
    // an empty filter gives none.
    dialog.setNameFilters(request.filter.split(u'\n', Qt::SkipEmptyParts));
    // Added by the dialog to a typed name that has no suffix.
    dialog.setDefaultSuffix(request.defaultSuffix);
    // After the filters, which would give the name the filter's suffix.
    if (!request.proposedName.isEmpty()) {
        dialog.selectFile(request.proposedName);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    // More than one path can come back only for OpenMany, whose file mode allows several to be
    // selected.
    return dialog.selectedFiles();
}

}  // namespace prefsmith
