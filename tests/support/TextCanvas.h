#pragma once

// Small 8-bit canvases written as text, one character a cell, in the one
// alphabet every test uses: '0' to '9' are the codes 0 to 9, 'a' to 'z' 10 to
// 35, and marks stand for the reserved codes the edits treat specially: 'H'
// 200, 'P' 201, '#' 205 (blank in a function line) and 'Q' 250. A code
// outside the alphabet reads back as '?'.

#include <QImage>
#include <QList>
#include <QRgb>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vektest {

using TextRows = std::vector<std::string>;

namespace textcanvas {

inline constexpr std::array<std::pair<char, std::uint8_t>, 4> kMarks{
    {{'H', 200}, {'P', 201}, {'#', 205}, {'Q', 250}}};

}  // namespace textcanvas

inline std::uint8_t codeOfCell(char cell) {
    if (cell >= '0' && cell <= '9') {
        return static_cast<std::uint8_t>(cell - '0');
    }
    if (cell >= 'a' && cell <= 'z') {
        return static_cast<std::uint8_t>(cell - 'a' + 10);
    }
    for (const auto& [mark, code] : textcanvas::kMarks) {
        if (cell == mark) {
            return code;
        }
    }
    ADD_FAILURE() << "no cell is written '" << cell << "'";
    return 0;
}

inline char cellOfCode(std::uint8_t code) {
    if (code <= 9) {
        return static_cast<char>('0' + code);
    }
    if (code <= 35) {
        return static_cast<char>('a' + code - 10);
    }
    for (const auto& [mark, markCode] : textcanvas::kMarks) {
        if (code == markCode) {
            return mark;
        }
    }
    return '?';
}

// The canvas of `rows`, all of the first row's width, with `colours` as its
// colour table (256 entries).
inline QImage canvasFromText(const TextRows& rows,
                             const QList<QRgb>& colours = QList<QRgb>(256, 0xFF808080)) {
    const int width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    QImage canvas(width, static_cast<int>(rows.size()), QImage::Format_Indexed8);
    canvas.setColorTable(colours);
    for (int y = 0; y < canvas.height(); ++y) {
        const std::string& row = rows[static_cast<std::size_t>(y)];
        EXPECT_EQ(static_cast<int>(row.size()), width) << "row " << y;
        uchar* cells = canvas.scanLine(y);
        for (int x = 0; x < width; ++x) {
            cells[x] =
                x < static_cast<int>(row.size()) ? codeOfCell(row[static_cast<std::size_t>(x)]) : 0;
        }
    }
    return canvas;
}

inline TextRows textOfCanvas(const QImage& canvas) {
    TextRows rows;
    for (int y = 0; y < canvas.height(); ++y) {
        std::string& row = rows.emplace_back();
        const uchar* cells = canvas.constScanLine(y);
        for (int x = 0; x < canvas.width(); ++x) {
            row += cellOfCode(cells[x]);
        }
    }
    return rows;
}

}  // namespace vektest
