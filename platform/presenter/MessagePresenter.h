#pragma once

#include "platform/support/Export.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Every message box and every file dialog of the suite is handed to one
// presenter. A running editor installs one that shows real windows; programs
// without a screen and tests install one that records the request and answers
// as scripted, so that nothing ever waits on a modal window.

enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class BoxIcon { None, Information, Warning, Error, Question };
enum class BoxAnswer { Ok, Cancel, Yes, No, Retry };

struct MessageBox {
    QString text;
    QString caption;
    BoxButtons buttons = BoxButtons::Ok;
    BoxIcon icon = BoxIcon::Information;
    // The window the box belongs to; none: the active window at the time.
    QPointer<QObject> owner = {};
};

enum class FileDialogKind { Open, OpenMany, Save, Folder };

// What an open dialog's preview panel shows of the selected file: a picture
// and, where the file knows its pattern better than the picture does, the
// pattern's width, height and colour count (0: the picture's own).
struct FilePreview {
    QImage picture = {};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t colours = 0;
};

// A file dialog that asks before overwriting (Save), hides the read-only box
// and keeps the current folder, or a folder browser (Folder) titled `caption`.
// OpenMany lets the user pick several existing files at once.
// `filter` is in Qt's form ("Name (*.ext)", one filter a line); a name chosen
// without a suffix gets `defaultSuffix`.
struct FileRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString filter = {};
    QString defaultSuffix = {};
    QString caption = {};
    // Where the dialog starts; empty for the dialog's own choice.
    QString folder = {};
    // The file name the dialog proposes, in `folder`; empty for none.
    QString proposedName = {};
    // An open dialog with a preview panel asks this for what to show of the
    // selected path; none: no panel.
    std::function<FilePreview(const QString& path)> preview = {};
};

class VEK_EXPORT MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual BoxAnswer present(const MessageBox& box) = 0;
    // The chosen file's path; empty when the user cancelled.
    virtual QString chooseFile(const FileRequest& request) = 0;
    // Every chosen file's path, for OpenMany; empty when the user cancelled.
    virtual QStringList chooseFiles(const FileRequest& request) = 0;
};

// Shows `box` through the installed presenter.
VEK_EXPORT BoxAnswer presentMessage(const MessageBox& box);
// Asks the installed presenter for a file; empty when none was chosen.
VEK_EXPORT QString presentFileDialog(const FileRequest& request);
// Asks the installed presenter for several files; empty when none was chosen.
VEK_EXPORT QStringList presentFilesDialog(const FileRequest& request);

// Installs `presenter` for the whole process and returns the one it replaces.
// With none installed, boxes go to standard error and get the cautious answer
// (Cancel or No where the box offers it, else Ok), and file dialogs are cancelled.
VEK_EXPORT std::unique_ptr<MessagePresenter> installMessagePresenter(
    std::unique_ptr<MessagePresenter> presenter);

// The presenter of tests and screenless programs: keeps every box and file
// request and answers each from its script, falling back to the cautious answer
// (a cancelled file dialog) when the script runs out.
class VEK_EXPORT RecordingPresenter : public MessagePresenter {
public:
    BoxAnswer present(const MessageBox& box) override;
    QString chooseFile(const FileRequest& request) override;
    QStringList chooseFiles(const FileRequest& request) override;

    void scriptAnswer(BoxAnswer answer) { m_script.push_back(answer); }
    // An empty path scripts a cancelled dialog.
    void scriptFile(const QString& path) {
        m_fileScript.push_back(path.isEmpty() ? QStringList{} : QStringList{path});
    }
    // Several files chosen at once; an empty list scripts a cancelled dialog.
    void scriptFiles(const QStringList& paths) { m_fileScript.push_back(paths); }
    const std::vector<MessageBox>& boxes() const { return m_boxes; }
    const std::vector<FileRequest>& fileRequests() const { return m_fileRequests; }
    void clear();

private:
    std::vector<MessageBox> m_boxes;
    std::vector<BoxAnswer> m_script;
    std::size_t m_nextAnswer = 0;
    std::vector<FileRequest> m_fileRequests;
    // One entry a dialog: a single file's path as a one-path list.
    std::vector<QStringList> m_fileScript;
    std::size_t m_nextFile = 0;
};

// The answer given when nobody is there to choose.
VEK_EXPORT BoxAnswer cautiousAnswer(BoxButtons buttons);

}  // namespace platform
