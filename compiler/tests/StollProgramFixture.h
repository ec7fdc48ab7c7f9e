#pragma once

// A SINTRAL program run as the converter runs it, over program and jacquard
// texts written in the test, with everything it says kept as lines.

#include "compiler/convert/stoll/JacquardFile.h"
#include "compiler/convert/stoll/KnitRowApplication.h"
#include "compiler/convert/stoll/SintralInterpreter.h"
#include "compiler/convert/stoll/SintralLineTable.h"
#include "compiler/convert/stoll/SintralLineWalk.h"
#include "compiler/convert/stoll/SintralVariables.h"
#include "compiler/convert/stoll/StollCarrierTable.h"
#include "compiler/convert/stoll/StollPages.h"
#include "compiler/convert/stoll/StollRowLists.h"
#include "compiler/convert/stoll/StollStatus.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

namespace stolltest {

using namespace compile::stoll;

// A jacquard line: its number, the row pattern and, behind a '-', the
// pattern of the carriers' runs.
inline QByteArray JacquardLine(int lineNo, const QByteArray& pattern, const QByteArray& runs) {
    return QByteArray::number(lineNo) + ' ' + pattern + '-' + runs + '\n';
}

// Eight needles of '.' on line 10.
inline const QByteArray PlainJacquard = JacquardLine(10, "8.", "8.");

// Carrier 1 ('A', symbol 'B') knits needles 10 to 40 to the right on page
// 2 and back on page 3 of TwoRowJacquard; the racking is set to the left by
// two pitches.
inline const QByteArray TwoRowProgram =
    "10 C two rows of carrier A\n"
    "20 YG:1=A 2=B/1=C;\n"
    "30 Y-1A:F1B; Y-2A:F1B; Y-1B:F1B;\n"
    "40 JA1=10 VL2\n"
    "50 >>\n"
    "60 Y:A;\n"
    "70 S:<0><1>B-0;\n"
    "80 S1\n"
    "90 <<\n"
    "100 Y:A;\n"
    "110 S:<0><1>B-0;\n"
    "120 S1\n"
    "130 END\n";
inline const QByteArray TwoRowJacquard = JacquardLine(10, "9.31B", "9.31B");

inline SintralLineTable ProgramTable(const QByteArray& program) {
    SintralLineTable table;
    EXPECT_TRUE(table.AppendProgramText(program)) << program.constData();
    return table;
}

inline StollJacquardFile JacquardOf(const QByteArray& text) {
    StollJacquardFile file;
    EXPECT_EQ(file.ReadJacquardText(text), 0) << text.constData();
    return file;
}

class ProgramRun {
public:
    enum class Echo { Kept, Dropped };

    explicit ProgramRun(const QByteArray& program, const QByteArray& jacquard = PlainJacquard,
                        Echo echo = Echo::Kept)
        : jacquardFile(JacquardOf(jacquard)), table(ProgramTable(program)) {
        if (echo == Echo::Kept) {
            diagnostics.printLine = [this](const QString& line) { said.push_back(line); };
        }
    }

    // Runs the program to its END: the status, and the reason of a failure
    // in `failure`.
    StollStatus Run() {
        try {
            interpreter.RunProgram();
            return StollStatus::Converted;
        } catch (const StollConversionError& error) {
            failure = error.Reason();
            return error.Status();
        }
    }

    SintralResult Statement(const char* line) {
        return interpreter.ParseSintralStatement(QString::fromLatin1(line));
    }

    QStringList said;
    QString failure;
    StollDiagnostics diagnostics;
    StollJacquardFile jacquardFile;
    SintralLineTable table;
    SintralVariables variables;
    StollPages pages;
    StollCarrierTable carriers;
    StollRowLists rows;
    KnitRowApplication knitRows{rows, carriers, variables, jacquardFile, diagnostics};
    SintralLineWalk walk{table, variables, nullptr, diagnostics};
    SintralInterpreter interpreter{walk, variables, pages, carriers, rows, knitRows};
};

}  // namespace stolltest
