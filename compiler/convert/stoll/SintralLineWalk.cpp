/*
 * Gives the interpreter its steps through the line table. TakeLineAtOrAfter is the one place that
 * uses up the step budget and sets the current line, while FindBlockEnd looks ahead without doing
 * either. The line count and last line number are read once at construction, so the table must be
 * filled before the walk is made.
 */
#include "compiler/convert/stoll/SintralLineWalk.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace compile::stoll {

SintralLineWalk::SintralLineWalk(const SintralLineTable& lines, SintralVariables& variables,
                                 void (*progress)(int percent), const StollDiagnostics& diagnostics)
    : m_lines(lines),
      m_variables(variables),
      m_progress(progress),
      m_diagnostics(diagnostics),
      m_stepsLeft(std::max(StepsPerLine * lines.LineCount(), MinSteps)),
      m_lastLineNumber(lines.GetLastLineNumber()) {}

QString SintralLineWalk::TakeLineAtOrAfter(int number) {
    QString statement;
    const int found = m_lines.FindLineAtOrAfter(number, &statement);
    if (found < 0) {
        throw StollConversionError(StollStatus::UnknownData,
                                   u"no program line at or after %1"_qs.arg(number));
    }
    if (m_stepsLeft == 0) {
        throw StollConversionError(StollStatus::UnknownData,
                                   u"the program does not come to its END"_qs);
    }
    --m_stepsLeft;
    // Records the number actually found, not the one asked for: asking for 101 may make 110 the
    // current line, and the next step counts on from there.
    m_variables.SetCurrentLine(found);
    ReportProgress(found);
    if (m_diagnostics.Wanted()) {
        m_diagnostics.Print(u"%1 %2"_qs.arg(found).arg(statement));
    }
    return statement;
}

void SintralLineWalk::ReportProgress(int number) const {
    // The second test also keeps the division below from dividing by zero; the last number is -1
    // for an empty table or an unnumbered last line.
    if (m_progress == nullptr || m_lastLineNumber <= 0) {
        return;
    }
    // The product is formed in 64 bits because a large line number times 100 would overflow an
    // int.
    m_progress(static_cast<int>(std::int64_t{number} * 100 / m_lastLineNumber));
}

int SintralLineWalk::FindFunctionLine(const QString& name) const {
    const int line = m_lines.FindFunctionLine(name);
    if (line == 0) {
        throw StollConversionError(StollStatus::UnknownData,
                                   u"no FBEG:%1 for the block call"_qs.arg(name));
    }
    return line;
}

int SintralLineWalk::NumberAfter(int number) {
    // Adding 1 to the largest int would be signed overflow, so that case is reported instead.
    if (number == std::numeric_limits<int>::max()) {
        throw StollConversionError(StollStatus::UnknownData,
                                   u"no program line after %1"_qs.arg(number));
    }
    return number + 1;
}

int SintralLineWalk::FindBlockEnd(QStringView open, QStringView close) {
    const int start = m_variables.CurrentLine();
    // The opening word is part of the key because the result depends on which kind is counted. A
    // failed search is kept as -1 too, and repeated passes over an inner block reuse the answer.
    const QString key = u"%1 %2"_qs.arg(start).arg(open);
    const auto known = m_blockEnds.constFind(key);
    if (known != m_blockEnds.cend()) {
        return *known;
    }
    int end = -1;
    int depth = 0;
    QString statement;
    for (int number = m_lines.FindLineAtOrAfter(start, &statement); number >= 0;
         number = number == std::numeric_limits<int>::max()
                      ? -1
                      : m_lines.FindLineAtOrAfter(number + 1, &statement)) {
        // With REP* at 10 and 20 and REPEND at 30 and 40, the depth runs 1, 2, 1, 0 and the block
        // opened at 10 ends at 40.
        depth += statement.startsWith(open) ? 1 : 0;
        depth -= statement.startsWith(close) ? 1 : 0;
        if (depth == 0) {
            end = number;
            break;
        }
    }
    m_blockEnds.insert(key, end);
    return end;
}

}  // namespace compile::stoll
