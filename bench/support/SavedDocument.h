#pragma once

// Pattern documents as the editor saves them, each written into a folder of
// its own for the full compile (`CF_7`) to read.
#include "compiler/exports/CompileImpl.h"
#include "compiler/tests/PatternArchives.h"
#include "platform/presenter/MessagePresenter.h"
#include "platform/storage/CompoundFileWriter.h"
#include "platform/storage/CompoundStream.h"

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vekbench {

// The document of `archive`, saved as `name` in a folder of its own.
class SavedDocument {
public:
    SavedDocument(const compiletest::DocumentArchive& archive, const QString& name)
        : m_path(m_folder.filePath(name)) {
        const std::vector<platform::CompoundStream> streams{
            {platform::kContentsStream.toString(), archive.Bytes()}};
        if (!platform::writeCompoundFile(m_path, streams)) {
            qFatal("cannot write the pattern document %s", qPrintable(m_path));
        }
    }

    const QString& Path() const { return m_path; }

private:
    QTemporaryDir m_folder;
    QString m_path;
};

// Keeps the message boxes shown while it lives, so that a compile that
// fails can name why.
class KeptMessages {
public:
    KeptMessages() {
        auto recording = std::make_unique<platform::RecordingPresenter>();
        m_recording = recording.get();
        m_previous = platform::installMessagePresenter(std::move(recording));
    }
    ~KeptMessages() { platform::installMessagePresenter(std::move(m_previous)); }
    KeptMessages(const KeptMessages&) = delete;
    KeptMessages& operator=(const KeptMessages&) = delete;

    // The first box shown; `otherwise` when none was.
    QString First(const QString& otherwise) const {
        const auto& boxes = m_recording->boxes();
        return boxes.empty() ? otherwise : boxes.front().text;
    }

private:
    platform::RecordingPresenter* m_recording = nullptr;
    std::unique_ptr<platform::MessagePresenter> m_previous;
};

// The full compile of the document at `path` into the HCD file beside it;
// empty when it succeeds, else the first message it showed.
inline QString CompileDocument(const QString& path) {
    const compile::tagMachineCompileParameter options;
    const compile::tagBuildHcdInfo build{.keepSectioned = 1};
    compile::tagHcdBufferInfo output;
    const KeptMessages messages;
    if (compile::CCompileImpl::CF_7(path, output, options, build) == 1) {
        return {};
    }
    return messages.First(u"it showed no message"_qs);
}

}  // namespace vekbench
