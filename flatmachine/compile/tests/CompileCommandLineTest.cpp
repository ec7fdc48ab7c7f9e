/*
 * Checks the word list handed to the external compile program and the choice between the two
 * programs. The argument tests pair a parameter record with the input built by Input and compare
 * the complete list, so a word that is added, dropped, respelled or moved fails them. The last
 * test maps machine kind codes to a program and one program to its file name.
 */
#include "flatmachine/compile/CompileCommandLine.h"

#include <gtest/gtest.h>

namespace {

using compile::tagMachineCompileParameter;
using velmar::CompileArguments;
using velmar::CompileLineInput;
using velmar::CompileProgram;

// The path holds a space, Chinese characters and an upper-case extension, so the FILE word has to
// carry it whole, with no quoting added. The three systems and 14 needles reappear as SYSTEM=3 and
// NEEDLES=14.
CompileLineInput Input(QString language) {
    return {.expand = false,
            .patternBitmap = u"/home/knit/my pattern 花样.BMP"_qs,
            .language = std::move(language),
            .knittingSystems = 3,
            .needlesPerInch = 14};
}

// A reset record leaves out many words altogether, such as TUCKNUMBER and KNITTRANSFER, and
// "chinese" gives no LANGUAGE word, while "English" in the next test does.
TEST(CompileCommandLine, TheResetOptionsGiveTheShortLine) {
    EXPECT_EQ(CompileArguments(tagMachineCompileParameter(), Input(u"chinese"_qs)),
              (QStringList{u"FILE=/home/knit/my pattern 花样.BMP"_qs, u"SYSTEM=3"_qs,
                           u"TUCKMODE=0"_qs, u"TUCKDISTANCE=0"_qs, u"TUCKINTERVAL=1"_qs,
                           u"BACKMODE=0"_qs, u"JACQUARDCONNECT=1"_qs, u"INTARSIASAFE=10"_qs,
                           u"VNECKSAFE=30"_qs, u"NEEDLES=14"_qs, u"QUIET=1"_qs}));
}

TEST(CompileCommandLine, EveryOptionInItsPlace) {
    using namespace compile;
    tagMachineCompileParameter record;
    // The order in which options are set has no effect on the line: the words come out in the
    // fixed order of the expected list.
    for (const CompileOption option :
         {OptionField19, OptionField20, OptionFBTransfer, OptionSinkEnableTransition,
          OptionJacquardTuckPosition, OptionJacquardSpeed, OptionJacquardNew, OptionJacquardLycar,
          OptionTuckAutoConnection, OptionBrevane}) {
        record[option] = 1;
    }
    // This option is written when it is 0; the reset record gives no KNITTRANSFER word.
    record[OptionMergeKnitTransfer] = 0;
    record[OptionJacquardTuckMode] = 2;
    record[OptionJacquardTuckDistance] = 4;
    record[OptionJacquardTuckInterval] = 5;
    record[OptionJacquardTuckNumber] = 3;
    record[OptionJacquardBackMode] = 6;
    // The opposite case: the reset record gives JACQUARDCONNECT=1, and 0 drops the word from the
    // line.
    record[OptionJacquardConnect] = 0;
    CompileLineInput input = Input(u"English"_qs);
    input.expand = true;
    // The lower-case extension must come out as .BMP, while the rest of the path keeps its case.
    input.patternBitmap = u"/p/A.bmp"_qs;
    EXPECT_EQ(CompileArguments(record, input), (QStringList{u"EXP=1"_qs,
                                                            u"FILE=/p/A.BMP"_qs,
                                                            u"LANGUAGE=English"_qs,
                                                            u"1X1CONVERSION=1"_qs,
                                                            u"1X1NEWCONVERSION=1"_qs,
                                                            u"FBTRANSFER=1"_qs,
                                                            u"KNITTRANSFER=0"_qs,
                                                            u"SINKENABLED=1"_qs,
                                                            u"SYSTEM=3"_qs,
                                                            u"TUCKMODE=2"_qs,
                                                            u"TUCKDISTANCE=4"_qs,
                                                            u"TUCKINTERVAL=5"_qs,
                                                            u"TUCKNUMBER=3"_qs,
                                                            u"TUCKPOSITION=1"_qs,
                                                            u"BACKMODE=6"_qs,
                                                            u"SPEEDOPTIMIZATION=1"_qs,
                                                            u"NEWBACKGROUND=1"_qs,
                                                            u"JACQUARDLYCAR=1"_qs,
                                                            u"INTARSIASAFE=10"_qs,
                                                            u"VNECKSAFE=30"_qs,
                                                            u"TUCKCONNECTION=1"_qs,
                                                            u"NEEDLES=14"_qs,
                                                            u"BREVANE=1"_qs,
                                                            u"QUIET=1"_qs}));
}

TEST(CompileCommandLine, TheMachineKindCodeChoosesTheProgram) {
    // Codes outside the known range, here -1, fall to the three-system program; of the codes tried
    // only 0, 1 and 4 choose the other one.
    for (const int code : {-1, 2, 3, 5}) {
        EXPECT_EQ(velmar::CompileProgramFor(code), CompileProgram::ThreeSystems) << code;
    }
    for (const int code : {0, 1, 4}) {
        EXPECT_EQ(velmar::CompileProgramFor(code), CompileProgram::TwoSystems) << code;
    }
    EXPECT_EQ(velmar::CompileProgramFileName(CompileProgram::ThreeSystems), u"pellok3"_qs);
}

}  // namespace
