/*
 * Turns a compile record and a few machine values into the KEY=value words of a compile run, and
 * picks the program for a machine kind. The words are built in one pass, each step appending to
 * the same list, so the order of the statements is the order of the arguments. Three kinds of word
 * are mixed: written always, written only when the option is non-zero, and written under a
 * condition of their own.
 */
#include "flatmachine/compile/CompileCommandLine.h"

#include "flatmachine/DocumentPath.h"

namespace velmar {
namespace {

using compile::CompileOption;

// A word appended only when its option is set, with the option's value.
struct OptionWord {
    const char* key;
    CompileOption option;
    bool always;
};

QString Word(const char* key, int value) {
    return QStringLiteral("%1=%2").arg(QLatin1StringView(key)).arg(value);
}

void AppendOptions(QStringList& words, const compile::tagMachineCompileParameter& record,
                   std::initializer_list<OptionWord> options) {
    for (const OptionWord& word : options) {
        // A word marked always is written even at 0, so a tuck mode of 0 still gives TUCKMODE=0,
        // while an unmarked option at 0 leaves no word. The test is for non-zero, not for
        // positive, so -1 would be written too.
        if (word.always || record[word.option] != 0) {
            words << Word(word.key, record[word.option]);
        }
    }
}

}  // namespace

CompileProgram CompileProgramFor(int machineKindCode) {
    // Codes 0, 1 and 4 take the two-system program. All others, negative ones included, fall
    // through to the other program, so a new code lands there unless it is listed here.
    const bool twoSystems = machineKindCode == 0 || machineKindCode == 1 || machineKindCode == 4;
    return twoSystems ? CompileProgram::TwoSystems : CompileProgram::ThreeSystems;
}

QString CompileProgramFileName(CompileProgram program) {
    return program == CompileProgram::ThreeSystems ? QStringLiteral("pellok3")
                                                   : QStringLiteral("pellok2");
}

QStringList CompileArguments(const compile::tagMachineCompileParameter& record,
                             const CompileLineInput& input) {
    using namespace compile;
    QStringList words;
    if (input.expand) {
        words << Word("EXP", 1);
    }
    words << QStringLiteral("FILE=") + CompileFile(input.patternBitmap, u".BMP");
    if (input.language.compare(u"Chinese", Qt::CaseInsensitive) != 0) {
        words << QStringLiteral("LANGUAGE=") + input.language;
    }
    AppendOptions(words, record,
                  {{"1X1CONVERSION", OptionField19, false},
                   {"1X1NEWCONVERSION", OptionField20, false},
                   {"FBTRANSFER", OptionFBTransfer, false}});
    // Inverted against the other option words: the option at 0 writes KNITTRANSFER=0, and any
    // other value writes nothing.
    if (record[OptionMergeKnitTransfer] == 0) {
        words << Word("KNITTRANSFER", 0);
    }
    AppendOptions(words, record, {{"SINKENABLED", OptionSinkEnableTransition, false}});
    words << Word("SYSTEM", input.knittingSystems);
    AppendOptions(words, record,
                  {{"TUCKMODE", OptionJacquardTuckMode, true},
                   {"TUCKDISTANCE", OptionJacquardTuckDistance, true},
                   {"TUCKINTERVAL", OptionJacquardTuckInterval, true}});
    // The threshold is 1 and not 0, which AppendOptions cannot express: 1 writes nothing, 3 gives
    // TUCKNUMBER=3.
    if (record[OptionJacquardTuckNumber] > 1) {
        words << Word("TUCKNUMBER", record[OptionJacquardTuckNumber]);
    }
    AppendOptions(words, record,
                  {{"TUCKPOSITION", OptionJacquardTuckPosition, false},
                   {"BACKMODE", OptionJacquardBackMode, true},
                   {"SPEEDOPTIMIZATION", OptionJacquardSpeed, false},
                   {"NEWBACKGROUND", OptionJacquardNew, false},
                   {"JACQUARDCONNECT", OptionJacquardConnect, false},
                   {"JACQUARDLYCAR", OptionJacquardLycar, false},
                   {"INTARSIASAFE", OptionIntarsiaSafeNeedle, true},
                   {"VNECKSAFE", OptionVNeckSafeNeedle, true},
                   {"TUCKCONNECTION", OptionTuckAutoConnection, false}});
    words << Word("NEEDLES", input.needlesPerInch);
    AppendOptions(words, record, {{"BREVANE", OptionBrevane, false}});
    words << Word("QUIET", 1);
    return words;
}

}  // namespace velmar
