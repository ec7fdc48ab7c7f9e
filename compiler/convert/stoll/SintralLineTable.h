#pragma once

#include "platform/support/Export.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <cstddef>
#include <vector>

// The numbered lines of a SINTRAL program in file order. Each line starts
// with its number; the table keeps the statement behind it, and indexes the
// lines by number and the "FBEG:" labels by name once, as they are added, so
// that walking the program line by line costs no scan of the table.
namespace compile::stoll {

class VEK_EXPORT SintralLineTable {
public:
    // The most lines a program may have.
    static constexpr std::size_t MaxLines = std::size_t{1} << 18;

    // Appends the lines of the program file `path`; false, with the table
    // unchanged, when the file cannot be read, is too large or has too many
    // lines.
    bool LoadProgramLines(const QString& path);
    // The same for the file's bytes.
    bool AppendProgramText(QByteArrayView bytes);
    void ClearProgramLines();

    std::size_t LineCount() const { return m_lines.size(); }

    // The number of the last line; -1 when the table is empty or the last
    // line starts without a number.
    int GetLastLineNumber() const;

    // The first line in file order whose number is `number` or more: its
    // number, and its statement in `text` when wanted; -1, with `text`
    // unchanged, when there is none.
    int FindLineAtOrAfter(int number, QString* text) const;

    // The number of the first line "FBEG:<name>" (behind the label, a ";"
    // ends the name); 0 when there is none.
    int FindFunctionLine(QString name) const;

private:
    struct Line {
        int number = 0;
        QString statement;
    };

    void Append(QString text);

    std::vector<Line> m_lines;
    // The highest number of the lines up to each one, so that the first line
    // at or after a number is found by bisection.
    std::vector<int> m_highestSoFar;
    QHash<QString, int> m_functionLines;
    int m_lastLineNumber = -1;
};

}  // namespace compile::stoll
