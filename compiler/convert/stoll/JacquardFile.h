#pragma once

#include "platform/support/Export.h"

#include <QByteArrayView>
#include <QChar>
#include <QHash>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The jacquard file of a Stoll program: one line per jacquard row, its
// number, then the row pattern, after a '-' a second pattern and from the
// character before the first '=' on an extra text.
namespace compile::stoll {

struct JAC_EXTLINE {
    int LineNo = 0;
    QString Pattern;   // before the first '-', or the whole line
    QString Pattern2;  // after the first '-', up to the character before the first '='
    QString Extra;     // from the character before the first '=' to the end

    friend bool operator==(const JAC_EXTLINE&, const JAC_EXTLINE&) = default;
};

class VEK_EXPORT StollJacquardFile {
public:
    // The most rows, as the PAT header counts them.
    static constexpr std::size_t MaxLines = 0xFFFF;
    // The largest PAT image a file may make.
    static constexpr std::size_t MaxPatImageBytes = std::size_t{32} << 20;

    // Reads the file `path`: 0; -1 when it cannot be read (said on standard
    // output); -3 as ReadJacquardText.
    int ReadJacquardFile(const QString& path);
    // Reads the file's bytes: 0, or -3 when they make no PAT image: a first
    // line without a measurable width, a row of another width, or more rows
    // or bytes than the image may hold. A failed read keeps what was read
    // before it.
    int ReadJacquardText(QByteArrayView bytes);

    const std::vector<JAC_EXTLINE>& Lines() const { return m_lines; }

    // The PAT image of the lines, the last line in row 1; none before a file
    // was read.
    std::optional<std::vector<std::uint8_t>> BuildPatImage() const;

    // The first and last 1-based position of the first run of `symbol` in
    // the second pattern of the first line numbered `lineNo`: 0, or -1 when
    // there is no such line or run.
    int FindJacquardRun(int lineNo, QChar symbol, int& first, int& last) const;

    // The row of the PAT image that holds the last line numbered `lineNo`
    // (1 = the last line of the file); -1 when there is none.
    int FindJacquardLineFromEnd(int lineNo) const;

private:
    // Where the lines of one number stand in the file.
    struct LinePlaces {
        std::size_t first = 0;
        std::size_t last = 0;
    };

    static QHash<int, LinePlaces> PlacesOf(const std::vector<JAC_EXTLINE>& lines);

    std::vector<JAC_EXTLINE> m_lines;
    QHash<int, LinePlaces> m_places;  // by line number
    std::optional<int> m_patWidth;
};

}  // namespace compile::stoll
