#pragma once

// Pattern documents made in code for whole compiles: plain jersey, the
// function-line, intarsia and YSY helpers that other kinds of row build on
// it with, and a jacquard of colour blocks.
#include "compiler/assist/CompileAssist.h"
#include "compiler/tests/DocumentArchive.h"

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <utility>
#include <vector>

namespace compiletest {

inline constexpr std::uint32_t kKnittingSystemsField = 7;
// The YSY part: the start side of each yarn, then 32 yarn pages.
inline constexpr std::size_t kYsySidesBytes = 128;
inline constexpr std::size_t kYarnPageBytes = 1024;
inline constexpr std::size_t kYsyBytes = kYsySidesBytes + 32 * kYarnPageBytes;

// The archive's canvas of `view`, which the document must hold.
inline DocumentCanvas& CanvasOf(DocumentArchive& archive, const QString& view) {
    for (DocumentCanvas& canvas : archive.canvases) {
        if (canvas.viewType == view) {
            return canvas;
        }
    }
    qFatal("the document has no canvas %s", qPrintable(view));
}

// Sets item `item` of function line `line` in row `row`, counted from the
// bottom as the compile counts them.
inline void SetFuncItem(DocumentArchive& archive, std::uint32_t row, std::uint32_t line,
                        std::uint32_t item, std::uint8_t value) {
    DocumentCanvas& funcLines = CanvasOf(archive, u"VIEW_TYPE_FUNC_LINE"_qs);
    // Memory rows run from the top.
    const auto memoryRow = static_cast<std::size_t>(funcLines.height - 1) - row;
    funcLines.cells[memoryRow * compile::FuncLineColumns +
                    compile::CCompileAssist::GetFuncOffset(line, item)] = value;
}

// Plain jersey of `needles` by `rows` on a machine of three systems: every
// row knitted with yarn 1, which starts on the left, the end mark on the
// top row.
inline DocumentArchive JerseyArchive(std::uint32_t needles, std::uint32_t rows) {
    constexpr std::uint8_t kJersey = 1;
    DocumentArchive archive;
    archive.machineFields.fill(0);
    archive.machineFields[kKnittingSystemsField] = 3;
    const auto width = static_cast<std::int32_t>(needles);
    const auto height = static_cast<std::int32_t>(rows);
    DocumentCanvas knit{.viewType = u"VIEW_TYPE_KNIT"_qs, .width = width, .height = height};
    knit.cells.assign(std::size_t{needles} * rows, kJersey);
    DocumentCanvas funcLines{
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
void AddIntarsiaCanvas(DocumentArchive& archive, ColourAt&& colourAt) {
    const DocumentCanvas& knit = CanvasOf(archive, u"VIEW_TYPE_KNIT"_qs);
    DocumentCanvas intarsia{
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

// An n-colour jacquard over plain jersey, its colours in blocks of `block`
// needles by `block` rows that step along each block row: weave mode
// `weaveMode` (its tens the colours), backing kind `backing`, and yarn page
// 1 knitting colour c with yarn c + 2; all yarns start on the left.
struct Jacquard {
    std::uint32_t needles = 0;
    std::uint32_t rows = 0;
    std::uint32_t block = 8;
    std::uint8_t weaveMode = 31;
    std::uint8_t backing = 2;
};

inline DocumentArchive JacquardArchive(const Jacquard& jacquard) {
    constexpr std::uint8_t kYarnPage = 1;
    constexpr std::uint8_t kFirstYarn = 3;
    const std::uint32_t colours = jacquard.weaveMode / 10U;
    DocumentArchive archive = JerseyArchive(jacquard.needles, jacquard.rows);
    AddIntarsiaCanvas(archive, [&](std::uint32_t row, std::uint32_t needle) {
        return static_cast<std::uint8_t>(1 + (needle / jacquard.block + row / jacquard.block) %
                                                 colours);
    });
    for (std::uint32_t row = 0; row < jacquard.rows; ++row) {
        SetFuncItem(archive, row, 14, 1, jacquard.weaveMode);
        SetFuncItem(archive, row, 14, 2, jacquard.backing);
        SetFuncItem(archive, row, 14, 3, kYarnPage);
    }
    std::vector<std::uint8_t> yarns;
    for (std::uint32_t colour = 0; colour < colours; ++colour) {
        yarns.push_back(static_cast<std::uint8_t>(kFirstYarn + colour));
    }
    archive.ysy = YarnsOnTheLeft(yarns);
    // Entries of four bytes: {colour, yarn colour, second yarn colour, 0}.
    std::uint8_t* page = archive.ysy.data() + kYsySidesBytes + (kYarnPage - 1U) * kYarnPageBytes;
    for (std::size_t colour = 0; colour < yarns.size(); ++colour) {
        page[colour * 4] = static_cast<std::uint8_t>(colour + 1);
        page[colour * 4 + 1] = compile::CCompileAssist::Yarn2ColorNo(yarns[colour]);
    }
    return archive;
}

}  // namespace compiletest
