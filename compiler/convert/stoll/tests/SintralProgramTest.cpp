/*
 * Checks the interpreting of SINTRAL programs from the smallest part up to whole runs: variable
 * names and conditions, statements that set values, the walk from line to line, and the statements
 * that jump, repeat, call blocks, close pages and bring carriers in. ProgramRun holds the state
 * for one program; Run interprets its text to a status, while Statement executes a single text on
 * that state. The tests then look at the variables, pages, carriers, row lists, printed lines and
 * failure reason it leaves.
 */
#include "compiler/convert/stoll/SintralValueStatements.h"
#include "compiler/convert/stoll/SintralVariables.h"
#include "compiler/tests/StollProgramFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace compile::stoll;
using stolltest::ProgramRun;

namespace {

// recordProgress has no state of its own, so the percents it receives gather in this static list.
// It outlives a test and has to be cleared before use.
std::vector<int>& reportedProgress() {
    static std::vector<int> percents;
    return percents;
}

void recordProgress(int percent) {
    reportedProgress().push_back(percent);
}

// Takes the text before the first blank of each printed line. With the echo of program lines, that
// is the order in which the lines were run.
QStringList numbersSaid(const ProgramRun& run) {
    QStringList numbers;
    for (const QString& line : run.said) {
        numbers.push_back(line.section(u' ', 0, 0));
    }
    return numbers;
}

}  // namespace

TEST(SintralVariables, TokensNameVariablesByNumberOrKeyword) {
    SintralVariables variables;
    // The keywords are second names for numbered variables: RS1 is 101, JA8 is 134 and YDF is 200.
    // Writing by one name and reading by the other shows that both reach the same variable.
    variables.SetVariable(u"#7"_qs, 70);
    variables.SetVariable(u"RS1"_qs, 101);
    variables.SetVariable(u"JA8"_qs, 134);
    variables.SetVariable(u"YDF"_qs, 200);
    EXPECT_EQ(variables.GetVariable(u"7"_qs), 70);
    EXPECT_EQ(variables.GetVariable(u"#101"_qs), 101);
    EXPECT_EQ(variables.GetVariable(u"134"_qs), 134);
    EXPECT_EQ(variables.GetVariable(u"200"_qs), 200);
    // Neither keywords nor variable numbers: an index out of range, a leading zero and small
    // letters are all refused. The answer -1 therefore cannot be told from a variable that holds
    // -1.
    for (const char* none : {"XYZ", "RS20", "RS01", "JA9", "ls", "500", "-1"}) {
        EXPECT_EQ(variables.GetVariable(QString::fromLatin1(none)), -1) << none;
        EXPECT_EQ(SintralVariables::LookupSintralKeyword(QString::fromLatin1(none)), -1) << none;
    }
    // F1 and SEN3 are accepted as targets, but the value is dropped: F1 then reads as 0, neither 5
    // nor the -1 of an unknown name.
    variables.SetVariable(u"F1"_qs, 5);
    variables.SetVariable(u"SEN3"_qs, 5);
    EXPECT_EQ(variables.GetVariable(u"F1"_qs), 0) << "left alone";

    EXPECT_EQ(variables.AssignVariable(u"#5"_qs, u"#6"_qs), 0);
    EXPECT_EQ(variables.GetVariable(u"5"_qs), 6) << "a source of digits is a number";
    EXPECT_EQ(variables.AssignVariable(u"#5"_qs, u"RS1"_qs), 0);
    EXPECT_EQ(variables.GetVariable(u"5"_qs), 101);
    // The part in parentheses does not count; JA1 itself is set.
    EXPECT_EQ(variables.AssignVariable(u"JA1(2)"_qs, u"12"_qs), 0);
    EXPECT_EQ(variables.GetVariable(u"JA1"_qs), 12);
    EXPECT_EQ(variables.AssignVariable(u"XYZ"_qs, u"1"_qs), -1);
    EXPECT_EQ(variables.AssignVariable(u"5"_qs, u"XYZ"_qs), -1);
    // Succeeds although the source names nothing, unlike the line above, where the target is a
    // real variable.
    EXPECT_EQ(variables.AssignVariable(u"F1"_qs, u"XYZ"_qs), 0);
}

TEST(SintralVariables, ConditionsCompareByTheirFirstOperator) {
    SintralVariables variables;
    variables.SetVariable(u"5"_qs, 3);
    struct Case {
        const char* condition;
        bool holds;
    };
    // Variable 5 holds 3 throughout. Here "#5" reads the variable and bare digits are a number, on
    // either side of the operator.
    const Case cases[] = {
        {.condition = "#5=3", .holds = true},
        {.condition = " #5 = 3 ", .holds = true},
        {.condition = "#5<>3", .holds = false},
        {.condition = "#5<=3", .holds = true},
        {.condition = "#5=>4", .holds = false},
        {.condition = "#5<4", .holds = true},
        {.condition = "#5>2", .holds = true},
        {.condition = "2<#5", .holds = true},
        // "=" comes first: "#5>" names no variable (-1), and neither does "-1".
        {.condition = "#5>=3", .holds = false},
        {.condition = "#5>=-1", .holds = true},
        {.condition = "=3", .holds = false},
        {.condition = "#5", .holds = false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(variables.EvaluateCondition(QString::fromLatin1(c.condition), false), c.holds)
            << c.condition;
        // The second argument reverses the answer even where there is nothing to compare: "#5"
        // alone fails, so its negation holds.
        EXPECT_EQ(variables.EvaluateCondition(QString::fromLatin1(c.condition), true), !c.holds)
            << c.condition;
    }
}

TEST(SintralValueStatements, SetPageWordsAndVariables) {
    struct Case {
        const char* word;
        std::size_t pageWord;
        std::uint16_t value;
    };
    // One racking statement fills two words, the direction and the number of pitches, so VL3 and
    // VR2 appear twice. A decimal MSEC is scaled by 1000 and a decimal WM by 100, while whole
    // numbers are stored as they are: 0.45 and 450 give the same word. "VLx" has no number and
    // stores 0xFFFF, which is -1 in 16 bits.
    const Case cases[] = {
        {.word = "VL3", .pageWord = StollWord::Racking, .value = 0xC0},
        {.word = "VL3", .pageWord = StollWord::RackingPitches, .value = 3},
        {.word = "VR2", .pageWord = StollWord::Racking, .value = 0x80},
        {.word = "VR2", .pageWord = StollWord::RackingPitches, .value = 2},
        {.word = "=^=", .pageWord = StollWord::MarkWord, .value = 0x55},
        {.word = "MSEC=0.45", .pageWord = StollWord::MsecValue, .value = 450},
        {.word = "MSEC450", .pageWord = StollWord::MsecValue, .value = 450},
        {.word = "WM=2.5", .pageWord = StollWord::WmValue, .value = 250},
        {.word = "WMF12", .pageWord = StollWord::WmValue, .value = 12},
        {.word = "VLx", .pageWord = StollWord::RackingPitches, .value = 0xFFFF},
    };
    for (const Case& c : cases) {
        // A new page for each case, so that no word left by an earlier one can satisfy the check.
        tagCntDataPage2 page;
        SintralVariables variables;
        ApplyValueStatement(QString::fromLatin1(c.word), page, variables);
        EXPECT_EQ(page.GetWord(c.pageWord), c.value) << c.word;
    }

    tagCntDataPage2 page;
    SintralVariables variables;
    // As statements, '<' subtracts and '>' adds: 7 - 2 = 5, 9 + 2 = 11, and 2147483647 + 1 wraps
    // round to the lowest value.
    for (const char* word : {"#5=7", "#5<2", "#6=9", "#6>2", "#7=2147483647", "#7>1"}) {
        ApplyValueStatement(QString::fromLatin1(word), page, variables);
    }
    EXPECT_EQ(variables.GetVariable(u"5"_qs), 5);
    EXPECT_EQ(variables.GetVariable(u"6"_qs), 11);
    // Written as a difference because 2147483648 does not fit an int before the minus sign is
    // applied.
    EXPECT_EQ(variables.GetVariable(u"7"_qs), -2147483647 - 1) << "wraps as 32 bits";
    EXPECT_EQ(page, tagCntDataPage2{}) << "variables only";
}

TEST(SintralWalk, TakesTheNextLineAtOrAfterEachNumber) {
    ProgramRun run("5 C from five\n10 #1>1\n30 END\n20 #1>1\n");
    EXPECT_EQ(run.Run(), StollStatus::Converted);
    EXPECT_EQ(numbersSaid(run), (QStringList{u"5"_qs, u"10"_qs, u"30"_qs}))
        << "11 finds 30, the first line in the file numbered 11 or more";
    EXPECT_EQ(run.variables.GetVariable(u"1"_qs), 1);
    EXPECT_EQ(run.said.front(), u"5 C from five"_qs);
    EXPECT_EQ(run.pages.Pages().size(), 1u) << "END closes the page";
}

TEST(SintralWalk, ReportsProgressAgainstTheLastLine) {
    const SintralLineTable table = stolltest::ProgramTable("100 C\n200 END\n");
    SintralVariables variables;
    // Without a printLine nothing is echoed.
    const StollDiagnostics silent;
    SintralLineWalk walk(table, variables, recordProgress, silent);
    reportedProgress().clear();
    walk.TakeLineAtOrAfter(1);
    walk.TakeLineAtOrAfter(101);
    EXPECT_EQ(reportedProgress(), (std::vector<int>{50, 100}));
    EXPECT_EQ(variables.CurrentLine(), 200);
}

TEST(SintralWalk, BlockEndsSkipNestedBlocksOfTheirKind) {
    ProgramRun run("10 REP*3\n20 REP*2\n25 #7>1\n30 REPEND\n40 REPEND\n50 #8>1\n60 END\n");
    // The search begins at the current line. From 10, the REP* at 20 opens a nested block that the
    // REPEND at 30 closes, so 40 is the end that belongs to 10.
    run.variables.SetCurrentLine(10);
    EXPECT_EQ(run.walk.FindBlockEnd(u"REP*", u"REPEND"), 40);
    run.variables.SetCurrentLine(20);
    EXPECT_EQ(run.walk.FindBlockEnd(u"REP*", u"REPEND"), 30);
    // When the current line opens no block of the wanted kind, its own number comes back.
    run.variables.SetCurrentLine(10);
    EXPECT_EQ(run.walk.FindBlockEnd(u"RBEG*", u"REND"), 10) << "a line of another kind";

    EXPECT_EQ(run.Run(), StollStatus::Converted);
    EXPECT_EQ(run.variables.GetVariable(u"7"_qs), 6);
    EXPECT_EQ(run.variables.GetVariable(u"8"_qs), 1);
}

TEST(SintralStatements, ConditionsAndJumps) {
    // The program merely gives the run a valid text; the statements below are executed directly.
    ProgramRun run("10 END\n");
    run.variables.SetVariable(u"3"_qs, 1);
    EXPECT_EQ(run.Statement("IF #3=1 GOTO 100"), SintralResult::Jump);
    EXPECT_EQ(run.variables.CurrentLine(), 100);
    run.variables.SetCurrentLine(7);
    // IFN reverses the condition, which holds, so the jump is not made and the current line stays
    // 7.
    EXPECT_EQ(run.Statement("IFN #3=1 GOTO 100"), SintralResult::Done);
    EXPECT_EQ(run.variables.CurrentLine(), 7);
    // A jump target may be a keyword; the value of its variable is the line number.
    run.variables.SetVariable(u"L"_qs, 55);
    EXPECT_EQ(run.Statement("GOTO L"), SintralResult::Jump);
    EXPECT_EQ(run.variables.CurrentLine(), 55);
    EXPECT_EQ(run.Statement("IF #3=1"), SintralResult::Done) << "no statement";
}

TEST(SintralStatements, OneLineHoldsSeveralStatements) {
    ProgramRun run("10 END\n");
    // The words run from left to right on the same state. #6 becomes 5 and not 7, because "#5" as
    // a source is the number 5.
    EXPECT_EQ(run.Statement("#5=7 #6=#5 VL3 MSEC=0.45"), SintralResult::Done);
    EXPECT_EQ(run.variables.GetVariable(u"5"_qs), 7);
    EXPECT_EQ(run.variables.GetVariable(u"6"_qs), 5);
    // A reference to the page being filled, so the checks after the next statement see its changes
    // too.
    const tagCntDataPage2& page = run.pages.CurPage();
    EXPECT_EQ(page.GetWord(StollWord::Racking) >> 4, 0xC);
    EXPECT_EQ(page.GetWord(StollWord::RackingPitches), 3);
    EXPECT_EQ(page.GetWord(StollWord::MsecValue), 450);

    EXPECT_EQ(run.Statement("V0 WM=2.5 XYZ #9=4"), SintralResult::Done);
    // V0 replaces the racking that VL3 left, in the direction as well as in the pitches.
    EXPECT_EQ(page.GetWord(StollWord::Racking) >> 4, 0x8);
    EXPECT_EQ(page.GetWord(StollWord::RackingPitches), 0);
    EXPECT_EQ(page.GetWord(StollWord::WmValue), 250);
    EXPECT_EQ(run.variables.GetVariable(u"9"_qs), 4) << "an unknown word is skipped";

    // A ';' ends each carrier statement and the line goes on behind it. Carrier 1 behind the '/'
    // has number 11, the one that "1B" addresses, so the symbol 'Y' lands on the carrier with
    // letter 'C'.
    EXPECT_EQ(run.Statement("YG:1=A/1=C; Y-1B:F1Y; #4=1"), SintralResult::Done);
    EXPECT_EQ(run.carriers.FindCarrierByLetter(u'C'), 11);
    EXPECT_EQ(run.carriers.Carrier(11)->JacquardSymbol, 'Y');
    EXPECT_EQ(run.variables.GetVariable(u"4"_qs), 1);
}

TEST(SintralStatements, RowsOutsideRowBlocksClosePages) {
    // Rows at 10, 20 and 90 stand alone, while the three between SBEG and SEND share one page,
    // which carries the number of the SEND line.
    ProgramRun run(
        "10 >>\n20 <<\n30 SBEG\n40 >>\n50 <<\n60 >>\n70 SEND\n80 REP*2\n90 <<\n100 REPEND\n"
        "110 END\n");
    EXPECT_EQ(run.Run(), StollStatus::Converted);
    // Before 10, 10, 20 to SBEG, the block, the two repeated rows.
    const std::vector<tagCntDataPage2>& pages = run.pages.Pages();
    // Must stop here on a wrong count, as the pages are indexed below.
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_EQ(pages[3].GetRowNo(1, false), 70) << "the block's page, at SEND";
    EXPECT_EQ(pages[4].GetRowNo(1, false), 90);
    EXPECT_EQ(pages[5].GetRowNo(1, false), 90);
    EXPECT_EQ(numbersSaid(run).count(u"90"_qs), 2);
    for (const tagCntDataPage2& page : pages) {
        EXPECT_EQ(page.GetWord(StollWord::EmitWord), EmittedPageMark);
    }
}

TEST(SintralStatements, JumpsInsideARepeatStayInItAndJumpsPastItLeaveIt) {
    ProgramRun inside("10 REP*2\n20 GOTO 40\n30 #1>100\n40 #1>1\n50 REPEND\n60 END\n");
    EXPECT_EQ(inside.Run(), StollStatus::Converted);
    EXPECT_EQ(inside.variables.GetVariable(u"1"_qs), 2);

    ProgramRun past("10 REP*2\n20 GOTO 70\n30 #1>100\n50 REPEND\n60 #1>100\n70 #2>1\n80 END\n");
    EXPECT_EQ(past.Run(), StollStatus::Converted);
    EXPECT_EQ(past.variables.GetVariable(u"1"_qs), 0);
    EXPECT_EQ(past.variables.GetVariable(u"2"_qs), 1);
}

TEST(SintralStatements, BlockCallsComeBackBehindTheCall) {
    ProgramRun run("10 F:TWICE; #3>1\n20 F:TWICE\n30 END\n40 FBEG:TWICE;\n50 #1>1\n60 FEND\n");
    EXPECT_EQ(run.Run(), StollStatus::Converted);
    EXPECT_EQ(run.variables.GetVariable(u"1"_qs), 2);
    EXPECT_EQ(run.variables.GetVariable(u"3"_qs), 1) << "the tail behind the call";
}

TEST(SintralStatements, SystemStatementsBringCarriersInBeforeTheyKnit) {
    ProgramRun run("10 END\n");
    run.Statement("YG:1=A 2=B/;");
    // Gives carrier 1 its symbol 'B' and leaves it waiting to be brought in.
    run.Statement("Y-1A:F1B C");
    EXPECT_EQ(run.carriers.Carrier(1)->State, CarrierToBringIn);
    run.Statement("S:<0><1>B-0;");
    // The waiting carrier takes this system for itself: bit 0 stands for carrier 1 in the yarn
    // mask, and the queued row stays in KnitActs.
    run.Statement("S2");
    const tagCntDataPage2& page = run.pages.CurPage();
    EXPECT_EQ(page.GetYarnMask(2), 1u);
    EXPECT_EQ(page.GetDword(StollWord::YarnOutDword), 1u);
    EXPECT_EQ(run.carriers.Carrier(1)->State, CarrierIdle);
    EXPECT_EQ(page.GetActionKind(2, true), 0) << "no row while a carrier comes in";
    EXPECT_EQ(run.rows.KnitActs.size(), 1u);
    // With the carrier idle, the same statement now takes the queued row and the front of system 2
    // knits.
    run.Statement("S2");
    EXPECT_EQ(page.GetActionKind(2, true), 1);
}

TEST(SintralWalk, ProgramsThatWouldNotEndFail) {
    struct Case {
        const char* name;
        const char* program;
        const char* reason;
    };
    const Case cases[] = {
        {"no END", "10 #1>1\n20 #2>1\n", "no program line at or after 21"},
        {"a jump past the last line", "10 GOTO 99\n20 END\n", "no program line at or after 99"},
        {"a missing label", "10 F:NONE\n20 END\n", "no FBEG:NONE for the block call"},
        {"a block without FEND", "10 F:A\n20 END\n30 FBEG:A\n40 #1>1\n",
         "no program line at or after 41"},
        {"END inside a called block", "10 F:A\n20 END\n30 FBEG:A\n40 END\n",
         "END at line 40 inside a called block"},
        {"a repeat without REPEND", "10 REP*2\n20 #1>1\n30 END\n", "REP* at line 10 has no REPEND"},
        {"a REPEND outside a repeat", "10 REPEND\n20 END\n",
         "the end of a block at line 10 closes no block"},
        {"a block that calls itself", "10 F:A\n20 END\n30 FBEG:A\n40 F:A\n50 FEND\n",
         "blocks nest deeper than 64 (a block that calls itself?)"},
    };
    for (const Case& c : cases) {
        ProgramRun run(c.program, stolltest::PlainJacquard, ProgramRun::Echo::Dropped);
        EXPECT_EQ(run.Run(), StollStatus::UnknownData) << c.name;
        EXPECT_EQ(run.failure, QString::fromLatin1(c.reason)) << c.name;
    }
}

TEST(SintralWalk, AnEndlessLoopRunsOutOfSteps) {
    ProgramRun run("10 GOTO 10\n20 END\n", stolltest::PlainJacquard, ProgramRun::Echo::Dropped);
    EXPECT_EQ(run.Run(), StollStatus::UnknownData);
    EXPECT_EQ(run.failure, u"the program does not come to its END"_qs);
}

TEST(SintralWalk, TooManyPagesFail) {
    // Each round closes a page and no END is in sight. The status shows that the page limit of
    // 65535 is reached before the limit on steps, which would have given UnknownData.
    ProgramRun run("10 >>\n20 GOTO 10\n", stolltest::PlainJacquard, ProgramRun::Echo::Dropped);
    EXPECT_EQ(run.Run(), StollStatus::CntNum);
    EXPECT_EQ(run.pages.Pages().size(), MaxStollPages);
}
