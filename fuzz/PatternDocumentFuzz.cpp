// The pattern document reader over any bytes: a whole compound file, or a
// "Contents" stream alone, read into a flat machine. It either reads the
// document or refuses it, and never reads or allocates past what it holds;
// what it read is saved again as the editor saves it.

#include "app/document/PatternDocumentFile.h"
#include "flatmachine/VelmarType.h"
#include "fuzz/FuzzDocument.h"
#include "fuzz/FuzzTarget.h"
#include "machinebase/action/BaseActionPage.h"
#include "platform/archive/Archive.h"

#include <QApplication>

#include <map>
#include <optional>

namespace {

constexpr qint64 kMaxContentsBytes = qint64{64} << 20;

class Page : public stitchbed::CBaseActionPage {};

// One flat machine for every input; it has no machine database, so its
// function lines are empty, and each document replaces its canvases.
class Document : public tarvex::DocumentParts {
public:
    stitchbed::CStitchbedType* BindMachine(const tarvex::StoredMachine&) override {
        return &m_machine;
    }
    void BuildViews() override {
        for (const stitchbed::tagPageParam& page : m_machine.GetWorkPageList()) {
            m_pages.try_emplace(page.strWorkName);
        }
    }
    stitchbed::CBaseActionPage* WorkPageWindow(const QString& workName) override {
        const auto page = m_pages.find(workName);
        return page == m_pages.end() ? nullptr : &page->second;
    }
    velmar::CVelmarType& Machine() { return m_machine; }

private:
    velmar::CVelmarType m_machine{QStringLiteral("Morvalt"), {}};
    std::map<QString, Page> m_pages;
};

// Work pages are widgets: they need an application, which needs no screen.
Document& TheDocument() {
    static int argc = 1;
    static char name[] = "fuzz_pattern_document";
    static char* argv[] = {name, nullptr};
    static QApplication application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return QApplication(argc, argv);
    }();
    static Document document;
    return document;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vekfuzz::quietPresenter().clear();
    Document& document = TheDocument();
    std::optional<QByteArray> contents = vekfuzz::documentContents(data, size, kMaxContentsBytes);
    if (!contents) {
        return 0;
    }
    platform::ArchiveReader archive(std::move(*contents));
    try {
        tarvex::PatternDocumentFile::Read(archive, document);
    } catch (const platform::ArchiveError&) {
        return 0;
    }
    platform::ArchiveWriter saved;
    try {
        tarvex::PatternDocumentFile::Write(saved, QStringLiteral("Velmar.dll"), document.Machine(),
                                           document);
    } catch (const stitchbed::CanvasSaveError&) {
        // A document whose canvases cannot be stored again is refused, never written wrongly.
    }
    return 0;
}
