#pragma once

#include "compiler/records/MachineCompileParameter.h"

#include <QString>
#include <QStringList>

// How the flat machine calls its compile program: which program, and the
// KEY=value words it is given.
namespace velmar {

// The compile program for three- and four-system machines, and the one for
// one- and two-system machines, which this suite does not ship.
enum class CompileProgram { ThreeSystems, TwoSystems };

// The program for the machine kind code of the settings: a negative code and
// codes above 1 other than 4 are three- or four-system machines.
CompileProgram CompileProgramFor(int machineKindCode);

// The program's file name in the program folder.
QString CompileProgramFileName(CompileProgram program);

// What the words say besides the compile options.
struct CompileLineInput {
    bool expand = false;
    // The pattern bitmap beside the document.
    QString patternBitmap;
    // The interface language setting: Chinese messages need no word.
    QString language;
    int knittingSystems = 0;
    int needlesPerInch = 0;
};

// The words in the order the compile program has always read them. Every
// word is one argument, so a path with blanks arrives whole. The last word
// asks the program to report on standard error, where the editor shows its
// progress and its messages.
QStringList CompileArguments(const compile::tagMachineCompileParameter& record,
                             const CompileLineInput& input);

}  // namespace velmar
