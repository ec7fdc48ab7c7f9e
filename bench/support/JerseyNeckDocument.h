#pragma once

// Pattern documents as the editor saves them, written into a folder of their
// own for the full compile (`CF_7`) to read: plain jersey on a machine of
// three systems, knitted with yarn 1, which starts on the left, and the same
// jersey with a V-neck above its first rows, whose halves yarns 1 and 2 knit.
#include "compiler/assist/CompileAssist.h"
#include "compiler/tests/DocumentArchive.h"
#include "platform/storage/CompoundFileWriter.h"
#include "platform/storage/CompoundStream.h"

#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace vekbench {

class JerseyNeckDocument {
public:
    // `neckFrom` rows of jersey, then V-neck rows to the top, whose neck
    // opens at the middle needle and widens by a needle on each side every
    // tenth row; no V-neck when `neckFrom` is `rows`.
    JerseyNeckDocument(std::uint32_t needles, std::uint32_t rows, std::uint32_t neckFrom)
        : m_needles(needles), m_rows(rows) {
        compiletest::DocumentArchive archive;
        archive.machineFields.fill(0);
        archive.machineFields[kKnittingSystemsField] = 3;
        compiletest::DocumentCanvas knit = Canvas(u"VIEW_TYPE_KNIT"_qs, needles, kJersey);
        compiletest::DocumentCanvas intarsia = Canvas(u"VIEW_TYPE_INTARSIA"_qs, needles, 0);
        compiletest::DocumentCanvas funcLines =
            Canvas(u"VIEW_TYPE_FUNC_LINE"_qs, compile::FuncLineColumns, 0);
        for (std::uint32_t row = 0; row < rows; ++row) {
            SetFuncItem(funcLines, row, 15, 1, 1);
        }
        SetFuncItem(funcLines, rows - 1, 20, 1, 1);
        for (std::uint32_t row = neckFrom; row < rows; ++row) {
            AddNeckRow(knit, intarsia, funcLines, row - neckFrom, row);
        }
        archive.canvases = {std::move(knit), std::move(funcLines)};
        if (neckFrom < rows) {
            archive.canvases.push_back(std::move(intarsia));
        }
        const std::vector<platform::CompoundStream> streams{
            {platform::kContentsStream.toString(), archive.Bytes()}};
        if (!platform::writeCompoundFile(Path(), streams)) {
            qFatal("cannot write the pattern document");
        }
    }

    QString Path() const { return m_folder.filePath(u"PATTERN.VEK"_qs); }

private:
    static constexpr std::uint32_t kKnittingSystemsField = 7;
    static constexpr std::uint8_t kJersey = 1;
    // The document's carrier table starts yarn 1 on the left, yarn 2 on the
    // right.
    static constexpr std::uint8_t kLeftYarn = 1;
    static constexpr std::uint8_t kRightYarn = 2;
    static constexpr std::uint8_t kVNeck = 91;

    compiletest::DocumentCanvas Canvas(const QString& view, std::uint32_t width,
                                       std::uint8_t cell) const {
        compiletest::DocumentCanvas canvas{.viewType = view,
                                           .width = static_cast<std::int32_t>(width),
                                           .height = static_cast<std::int32_t>(m_rows)};
        canvas.cells.assign(std::size_t{width} * m_rows, cell);
        return canvas;
    }

    // Memory rows run from the top.
    std::size_t CellOf(std::uint32_t width, std::uint32_t row, std::uint32_t column) const {
        return std::size_t{m_rows - 1 - row} * width + column;
    }

    void SetFuncItem(compiletest::DocumentCanvas& funcLines, std::uint32_t row, std::uint32_t line,
                     std::uint32_t item, std::uint8_t value) const {
        funcLines.cells[CellOf(compile::FuncLineColumns, row,
                               compile::CCompileAssist::GetFuncOffset(line, item))] = value;
    }

    void AddNeckRow(compiletest::DocumentCanvas& knit, compiletest::DocumentCanvas& intarsia,
                    compiletest::DocumentCanvas& funcLines, std::uint32_t neckRow,
                    std::uint32_t row) const {
        const std::uint32_t halfNeck = std::min(neckRow / 10, m_needles / 2 - 1);
        const std::uint32_t firstEnd = m_needles / 2 - 1 - halfNeck;
        const std::uint32_t secondStart = m_needles / 2 + halfNeck;
        for (std::uint32_t needle = 0; needle < m_needles; ++needle) {
            const std::size_t cell = CellOf(m_needles, row, needle);
            if (needle <= firstEnd) {
                intarsia.cells[cell] = kLeftYarn;
            } else if (needle >= secondStart) {
                intarsia.cells[cell] = kRightYarn;
            } else {
                knit.cells[cell] = 0;
            }
        }
        SetFuncItem(funcLines, row, 14, 1, kVNeck);
        SetFuncItem(funcLines, row, 14, 2, 1);
    }

    std::uint32_t m_needles;
    std::uint32_t m_rows;
    QTemporaryDir m_folder;
};

}  // namespace vekbench
