#pragma once

// Pattern documents as the editor saves them, each written into a folder of
// its own for the full compile (`CF_7`) to read: plain jersey, and the
// function-line and YSY helpers that other kinds of row build on it with.
#include "compiler/assist/CompileAssist.h"
#include "compiler/exports/CompileImpl.h"
#include "compiler/tests/DocumentArchive.h"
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

inline constexpr std::uint32_t kKnittingSystemsField = 7;
// The YSY part: the start side of each yarn, then 32 yarn pages.
inline constexpr std::size_t kYsySidesBytes = 128;
inline constexpr std::size_t kYarnPageBytes = 1024;
inline constexpr std::size_t kYsyBytes = kYsySidesBytes + 32 * kYarnPageBytes;

// The archive's canvas of `view`, which the document must hold.
inline compiletest::DocumentCanvas& CanvasOf(compiletest::DocumentArchive& archive,
                                             const QString& view) {
    for (compiletest::DocumentCanvas& canvas : archive.canvases) {
        if (canvas.viewType == view) {
            return canvas;
        }
    }
    qFatal("the document has no canvas %s", qPrintable(view));
}

// Sets item `item` of function line `line` in row `row`, counted from the
// bottom as the compile counts them.
inline void SetFuncItem(compiletest::DocumentArchive& archive, std::uint32_t row,
                        std::uint32_t line, std::uint32_t item, std::uint8_t value) {
    compiletest::DocumentCanvas& funcLines = CanvasOf(archive, u"VIEW_TYPE_FUNC_LINE"_qs);
    // Memory rows run from the top.
    const auto memoryRow = static_cast<std::size_t>(funcLines.height - 1) - row;
    funcLines.cells[memoryRow * compile::FuncLineColumns +
                    compile::CCompileAssist::GetFuncOffset(line, item)] = value;
}

// Plain jersey of `needles` by `rows` on a machine of three systems: every
// row knitted with yarn 1, which starts on the left, the end mark on the
// top row.
inline compiletest::DocumentArchive JerseyArchive(std::uint32_t needles, std::uint32_t rows) {
    constexpr std::uint8_t kJersey = 1;
    compiletest::DocumentArchive archive;
    archive.machineFields.fill(0);
    archive.machineFields[kKnittingSystemsField] = 3;
    const auto width = static_cast<std::int32_t>(needles);
    const auto height = static_cast<std::int32_t>(rows);
    compiletest::DocumentCanvas knit{
        .viewType = u"VIEW_TYPE_KNIT"_qs, .width = width, .height = height};
    knit.cells.assign(std::size_t{needles} * rows, kJersey);
    compiletest::DocumentCanvas funcLines{
        .viewType = u"VIEW_TYPE_FUNC_LINE"_qs, .width = compile::FuncLineColumns, .height = height};
    funcLines.cells.assign(std::size_t{compile::FuncLineColumns} * rows, 0);
    archive.canvases = {std::move(knit), std::move(funcLines)};
    for (std::uint32_t row = 0; row < rows; ++row) {
        SetFuncItem(archive, row, 15, 1, 1);
    }
    SetFuncItem(archive, rows - 1, 20, 1, 1);
    return archive;
}

// Adds the intarsia canvas of the archive's knit canvas's size, the colour
// of each cell `colourAt(row, needle)` with rows counted from the bottom.
template <typename ColourAt>
void AddIntarsiaCanvas(compiletest::DocumentArchive& archive, ColourAt&& colourAt) {
    const compiletest::DocumentCanvas& knit = CanvasOf(archive, u"VIEW_TYPE_KNIT"_qs);
    compiletest::DocumentCanvas intarsia{
        .viewType = u"VIEW_TYPE_INTARSIA"_qs, .width = knit.width, .height = knit.height};
    const auto needles = static_cast<std::uint32_t>(knit.width);
    const auto rows = static_cast<std::uint32_t>(knit.height);
    intarsia.cells.resize(std::size_t{needles} * rows);
    for (std::uint32_t row = 0; row < rows; ++row) {
        // Memory rows run from the top.
        std::uint8_t* cells = intarsia.cells.data() + std::size_t{rows - 1 - row} * needles;
        for (std::uint32_t needle = 0; needle < needles; ++needle) {
            cells[needle] = colourAt(row, needle);
        }
    }
    archive.canvases.push_back(std::move(intarsia));
}

// A YSY part in which `yarns` start on the left and every other yarn is out
// of work, its yarn pages empty.
inline std::vector<std::uint8_t> YarnsOnTheLeft(const std::vector<std::uint8_t>& yarns) {
    std::vector<std::uint8_t> ysy(kYsyBytes, 0);
    for (const std::uint8_t yarn : yarns) {
        ysy[yarn - 1U] = 1;
    }
    return ysy;
}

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
