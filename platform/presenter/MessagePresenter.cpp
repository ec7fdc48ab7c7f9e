/*
 * Passes message boxes and file dialogs on to a single presenter shared by the whole process. The
 * free functions look up the installed presenter on each call, so a replacement takes effect from
 * the next request on. Until one is installed, a fallback writes boxes to standard error and
 * cancels file dialogs. RecordingPresenter answers from scripts instead, with an index into each
 * script marking the next unused entry.
 */
#include "platform/presenter/MessagePresenter.h"

#include <QTextStream>

namespace platform {
namespace {

class StandardErrorPresenter : public MessagePresenter {
public:
    BoxAnswer present(const MessageBox& box) override {
        QTextStream err(stderr);
        err << (box.caption.isEmpty() ? QString() : box.caption + QStringLiteral(": ")) << box.text
            << Qt::endl;
        return cautiousAnswer(box.buttons);
    }

    QString chooseFile(const FileRequest&) override { return {}; }
    QStringList chooseFiles(const FileRequest&) override { return {}; }
};

// Returns the owning pointer by reference so that installMessagePresenter can swap it. It is never
// null, which lets callers use it unchecked.
std::unique_ptr<MessagePresenter>& installedPresenter() {
    static std::unique_ptr<MessagePresenter> presenter = std::make_unique<StandardErrorPresenter>();
    return presenter;
}

}  // namespace

BoxAnswer cautiousAnswer(BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::Ok:
            return BoxAnswer::Ok;
        case BoxButtons::YesNo:
            return BoxAnswer::No;
        case BoxButtons::OkCancel:
        case BoxButtons::YesNoCancel:
        case BoxButtons::RetryCancel:
            return BoxAnswer::Cancel;
    }
    // Reached only by a value outside the enumeration.
    return BoxAnswer::Cancel;
}

BoxAnswer presentMessage(const MessageBox& box) {
    return installedPresenter()->present(box);
}

QString presentFileDialog(const FileRequest& request) {
    return installedPresenter()->chooseFile(request);
}

QStringList presentFilesDialog(const FileRequest& request) {
    return installedPresenter()->chooseFiles(request);
}

std::unique_ptr<MessagePresenter> installMessagePresenter(
    std::unique_ptr<MessagePresenter> presenter) {
    // Passing null brings back the standard error fallback.
    if (!presenter) {
        presenter = std::make_unique<StandardErrorPresenter>();
    }
    // After the swap the parameter holds the former presenter, whose ownership goes to the caller.
    installedPresenter().swap(presenter);
    return presenter;
}

BoxAnswer RecordingPresenter::present(const MessageBox& box) {
    m_boxes.push_back(box);
    // Entries are kept and only the index moves: with one scripted answer, the second box finds 1
    // < 1 false and gets the cautious one.
    if (m_nextAnswer < m_script.size()) {
        return m_script[m_nextAnswer++];
    }
    return cautiousAnswer(box.buttons);
}

QString RecordingPresenter::chooseFile(const FileRequest& request) {
    // Records the request and uses up one script entry through chooseFiles. A cancelled dialog's
    // empty list yields an empty string, and of several files the first is taken.
    return chooseFiles(request).value(0);
}

QStringList RecordingPresenter::chooseFiles(const FileRequest& request) {
    m_fileRequests.push_back(request);
    if (m_nextFile < m_fileScript.size()) {
        return m_fileScript[m_nextFile++];
    }
    return {};
}

// The indexes go back to zero with the lists; otherwise entries scripted later would be skipped.
void RecordingPresenter::clear() {
    m_boxes.clear();
    m_script.clear();
    m_nextAnswer = 0;
    m_fileRequests.clear();
    m_fileScript.clear();
    m_nextFile = 0;
}

}  // namespace platform
