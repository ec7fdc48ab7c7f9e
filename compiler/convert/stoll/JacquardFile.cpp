/*
 * Reads a jacquard text into lines and answers questions about them. ReadJacquardText splits and
 * checks the whole text in local variables and only then fills the members, so the lines, the
 * index by line number and the width always belong to the same read. BuildPatImage packs the first
 * patterns into an image from the last line upwards, while FindJacquardRun searches the second
 * pattern. Both lookups go through the index, which holds positions in the line list.
 */
#include "compiler/convert/stoll/JacquardFile.h"

#include "compiler/convert/stoll/JacquardPattern.h"
#include "compiler/convert/stoll/JacquardSymbols.h"
#include "compiler/convert/stoll/PatImage.h"
#include "compiler/convert/stoll/SintralText.h"
#include "compiler/convert/stoll/StollTextFile.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <utility>

namespace compile::stoll {

namespace {

// The line numbered `lineNo` whose text behind the number is `text`.
JAC_EXTLINE splitLine(int lineNo, const QString& text) {
    JAC_EXTLINE line;
    line.LineNo = lineNo;
    const qsizetype dash = text.indexOf(u'-');
    const qsizetype equals = text.indexOf(u'=');
    line.Pattern = dash < 0 ? text : text.left(dash);
    if (dash >= 0) {
        // The character just before the '=' belongs to Extra: "ab-cd =x" gives "ab", "cd" and "
        // =x". When the '=' follows the '-' directly the length would be negative, which
        // QString::mid takes as "up to the end", hence the clamp to 0.
        const qsizetype end = equals < 0 ? text.size() : equals - 1;
        line.Pattern2 = text.mid(dash + 1, std::max<qsizetype>(end - dash - 1, 0));
    }
    if (equals >= 0) {
        line.Extra = text.mid(std::max<qsizetype>(equals - 1, 0));
    }
    return line;
}

// The width that the first line's text gives: its pattern before the '-',
// 0 without one, -1 when it cannot be measured.
int patWidthOf(const QString& text) {
    const qsizetype dash = text.indexOf(u'-');
    return dash < 0 ? 0 : MeasureJacquardPattern(QStringView(text).left(dash));
}

// Two needles share a byte, the even 0-based one in the high half: needle 5 goes into the low half
// of byte 2. The code has to fit in four bits, and `needle` has to lie inside the row, as neither
// is checked here.
void putCode(std::span<std::uint8_t> row, std::size_t needle, QChar symbol) {
    const auto code = static_cast<std::uint8_t>(JacquardSymbolCode(symbol).value_or(NoSymbolCode));
    std::uint8_t& pair = row[needle / 2];
    pair = static_cast<std::uint8_t>(needle % 2 == 0 ? (pair & 0x0F) | code << 4
                                                     : (pair & 0xF0) | code);
}

}  // namespace

int StollJacquardFile::ReadJacquardFile(const QString& path) {
    const std::optional<QByteArray> bytes = ReadStollFile(path);
    if (!bytes) {
        std::fputs("Jac文件打开失败\n", stdout);
        return -1;
    }
    return ReadJacquardText(*bytes);
}

int StollJacquardFile::ReadJacquardText(QByteArrayView bytes) {
    const std::optional<std::vector<QString>> texts = DecodeStollLines(bytes, MaxLines);
    if (!texts) {
        return -3;
    }
    std::vector<JAC_EXTLINE> lines;
    lines.reserve(texts->size());
    int width = 0;
    for (QString text : *texts) {
        const int lineNo = TakeLineNumber(text);
        if (lines.empty()) {
            width = patWidthOf(text);
        }
        lines.push_back(splitLine(lineNo, text));
    }
    // A negative width is ruled out before PatRowBytes sees it. The 1 added is the header row, and
    // dividing the limit avoids a product that could overflow: rows of 512 bytes allow 65536 rows,
    // so 65535 lines.
    if (width < 0 || lines.size() + 1 > MaxPatImageBytes / PatRowBytes(width)) {
        return -3;
    }
    for (const JAC_EXTLINE& line : lines) {
        if (MeasureJacquardPattern(line.Pattern) != width) {
            return -3;
        }
    }
    // The index has to be built before the lines are moved away.
    m_places = PlacesOf(lines);
    m_lines = std::move(lines);
    m_patWidth = width;
    return 0;
}

// Line numbers may repeat. FindJacquardRun uses the first place and FindJacquardLineFromEnd the
// last, so both are kept; a number met once has the same index in both.
QHash<int, StollJacquardFile::LinePlaces> StollJacquardFile::PlacesOf(
    const std::vector<JAC_EXTLINE>& lines) {
    QHash<int, LinePlaces> places;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const auto known = places.find(lines[index].LineNo);
        if (known == places.end()) {
            places.insert(lines[index].LineNo, {.first = index, .last = index});
        } else {
            known->last = index;
        }
    }
    return places;
}

std::optional<std::vector<std::uint8_t>> StollJacquardFile::BuildPatImage() const {
    if (!m_patWidth) {
        return std::nullopt;
    }
    const std::size_t rowBytes = PatRowBytes(*m_patWidth);
    // Starting from zeros leaves code 0 in each cell that no symbol is written to.
    std::vector<std::uint8_t> image((m_lines.size() + 1) * rowBytes, 0);
    WritePatHeader(image, *m_patWidth, static_cast<int>(m_lines.size()));
    std::size_t row = 1;
    for (auto line = m_lines.rbegin(); line != m_lines.rend(); ++line, ++row) {
        QString symbols;
        ExpandJacquardPattern(line->Pattern, symbols);
        const std::span<std::uint8_t> bytes = std::span(image).subspan(row * rowBytes, rowBytes);
        for (qsizetype needle = 0; needle < symbols.size(); ++needle) {
            putCode(bytes, static_cast<std::size_t>(needle), symbols[needle]);
        }
    }
    return image;
}

int StollJacquardFile::FindJacquardRun(int lineNo, QChar symbol, int& first, int& last) const {
    const auto place = m_places.constFind(lineNo);
    if (place == m_places.cend()) {
        return -1;
    }
    QString symbols;
    ExpandJacquardPattern(m_lines[place->first].Pattern2, symbols);
    const qsizetype start = symbols.indexOf(symbol);
    if (start < 0) {
        return -1;
    }
    // Only the first run counts: for the symbols BBAAB and the symbol A, `start` is 2 and `end` 3,
    // answered as 3 and 4. On -1 the two outputs are left untouched.
    qsizetype end = start;
    while (end + 1 < symbols.size() && symbols[end + 1] == symbol) {
        ++end;
    }
    first = static_cast<int>(start) + 1;
    last = static_cast<int>(end) + 1;
    return 0;
}

int StollJacquardFile::FindJacquardLineFromEnd(int lineNo) const {
    const auto place = m_places.constFind(lineNo);
    if (place == m_places.cend()) {
        return -1;
    }
    // This matches the reversed order of BuildPatImage: of 10 lines, the one at index 7 lands in
    // row 3.
    return static_cast<int>(m_lines.size() - place->last);
}

}  // namespace compile::stoll
