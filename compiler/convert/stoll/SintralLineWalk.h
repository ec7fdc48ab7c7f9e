#pragma once

#include "compiler/convert/stoll/SintralLineTable.h"
#include "compiler/convert/stoll/SintralVariables.h"
#include "compiler/convert/stoll/StollStatus.h"
#include "platform/support/Export.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstddef>

// Moving through a SINTRAL program by line number: each step takes the first
// line at or after a number, makes it the current line, reports progress and
// echoes it. A program that would run forever stops: after a thousand steps
// a line (a million at the least) the walk fails.
namespace compile::stoll {

class VEK_EXPORT SintralLineWalk {
public:
    static constexpr std::size_t StepsPerLine = 1000;
    static constexpr std::size_t MinSteps = std::size_t{1} << 20;

    SintralLineWalk(const SintralLineTable& lines, SintralVariables& variables,
                    void (*progress)(int percent), const StollDiagnostics& diagnostics);

    // The statement of the first line at or after `number`, which becomes
    // the current line. Throws when there is none, or when the program has
    // taken all its steps.
    QString TakeLineAtOrAfter(int number);

    // The number of the line "FBEG:<name>"; throws when there is none.
    int FindFunctionLine(const QString& name) const;

    // The number after `number`; throws when there is none.
    static int NumberAfter(int number);

    // The number of the line that closes the block the current line opens:
    // the walk from it counts lines starting with `open` up and those
    // starting with `close` down, and ends where the count comes back to 0.
    // -1 when the lines run out first.
    int FindBlockEnd(QStringView open, QStringView close);

private:
    void ReportProgress(int number) const;

    const SintralLineTable& m_lines;
    SintralVariables& m_variables;
    void (*m_progress)(int percent);
    const StollDiagnostics& m_diagnostics;
    std::size_t m_stepsLeft;
    int m_lastLineNumber;
    // Block ends by opening line and kind, found once.
    QHash<QString, int> m_blockEnds;
};

}  // namespace compile::stoll
