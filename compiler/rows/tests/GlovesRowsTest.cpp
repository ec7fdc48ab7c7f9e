/*
 * Tests how the step named by a knitted row is read from the gloves configuration file, evaluated
 * and appended to the chain of actions that a page refers to. GlovesCore prepares a pattern and
 * the file; a test then calls Bind, puts a row on the current page with Knit and asks for the
 * chain. The separator and the actions are written before Bind, the page after it, because Bind
 * creates the core and starts the page. The last test takes the whole route instead, from a saved
 * document to the chain bytes in the HCD file.
 */
#include "compiler/assist/CompileAssist.h"
#include "compiler/exports/CompileExports.h"
#include "compiler/exports/CompileImpl.h"
#include "compiler/tests/CoreFixture.h"
#include "compiler/tests/DocumentArchive.h"
#include "platform/folders/FolderRules.h"
#include "platform/storage/CompoundFileWriter.h"
#include "platform/storage/CompoundStream.h"
#include "platform/support/ByteOrder.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

using compiletest::CompileFailure;
using compiletest::CorePattern;
using compiletest::Failed;

constexpr std::uint32_t kGlovesRowsWidth = 40;
constexpr std::uint32_t kRows = 6;
constexpr std::uint32_t kInch = 12;

void WriteFile(const QString& path, const QByteArray& text) {
    // The folder may not exist yet, above all the per-user one that the document test writes to,
    // so the path is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    vektest::writeFile(path, text);
}

// A gloves machine of two systems, gauge 12, whose rows knit needles 5 to
// 30 (so the pattern is 31 needles wide) with colour 1, colour 16 on
// needles 10 to 12 and 29 to 30, and whose
// configuration file the test writes; the current page is the tests' to
// fill.
class GlovesCore {
public:
    GlovesCore() : pattern(kGlovesRowsWidth, kRows) {
        std::vector<std::uint8_t> cells(kGlovesRowsWidth, 0);
        // The end of each fill is exclusive: 31 makes needle 30 the last one knitted. Colour 16 is
        // laid over colour 1 and leaves colour 1 on needles 5 to 9 and 13 to 28.
        std::fill(cells.begin() + 5, cells.begin() + 31, 1);
        std::fill(cells.begin() + 10, cells.begin() + 13, 16);
        std::fill(cells.begin() + 29, cells.begin() + 31, 16);
        for (std::uint32_t row = 0; row < kRows; ++row) {
            pattern.Knit(row, cells);
        }
        pattern.Func(kRows - 1, 20, 1, 1);
        pattern.machine.knittingSystems = 2;
        pattern.machine.glovesMachine = 1;
        pattern.machine.inch = kInch;
        // The path member is declared last, yet it can be read here because all members are
        // initialised before the constructor's body runs.
        pattern.options.glovesConfigPath = m_config;
    }

    // The separator, colour 255 on the bottom row, at `needle`.
    void Separator(std::uint32_t needle) { pattern.Knit(0, {255}, needle); }
    // Step 1 of the configuration: its actions from Action_0 on.
    void Step(std::initializer_list<const char*> actions) {
        // Action numbers follow the position in the list, so an empty text still writes its own
        // line and uses up a number. An empty list leaves a step section with no actions.
        QByteArray text = "[Header]\r\nVersion=256\r\n[Step_1]\r\n";
        int index = 0;
        for (const char* action : actions) {
            text += "Action_" + QByteArray::number(index++) + '=' + action + "\r\n";
        }
        WriteFile(m_config, text);
    }

    // Creates a fresh core, so what a test put on an earlier page is gone. The pattern is measured
    // before the page starts; row 3 becomes the current row, which errors report as 4.
    void Bind() {
        core = std::make_unique<compile::CCompileCore>();
        core->BindRecords(pattern.set, pattern.machine, pattern.options, false);
        core->MeasurePattern();
        core->State().SetCurrentRow(3);
        core->Pages().StartNextPage();
    }
    // System `system` knits canvas row `row` on the current page, which
    // names step `step` when it is not 0.
    void Knit(int system, std::uint32_t row, std::uint8_t step) {
        // The step belongs to the canvas row, not to the system, and is written even when it is 0.
        // Two systems holding the same row therefore see the same step.
        pattern.Func(row, 18, 5, step);
        compile::tagCntDataPage& page = core->Pages().CurPage();
        page.SetSourceRow(system, static_cast<std::uint16_t>(row), true);
        page.SetRowNo(system, static_cast<std::uint16_t>(row), true);
        // Holding a row is not enough to take part in the chain; these two calls give the system
        // work on it.
        page.SetSelectWord(system, true, 1, 0x0002);
        page.SetActionKind(system, true, 1);
    }
    std::uint16_t Word(std::size_t word) const { return core->Pages().CurPage().GetWord(word); }

    CorePattern pattern;
    std::unique_ptr<compile::CCompileCore> core;

private:
    const QString m_config = vektest::scratchFolder() + u"KG.CFG"_qs;
};

TEST(GlovesRows, KeywordsMeasureTheSystemsRow) {
    GlovesCore gloves;
    gloves.Step({"1"});
    gloves.Bind();
    // The knitted keywords count from one: [LK] is needle 5 + 1 = 6 and [RK] 30 + 1 = 31, while
    // the margins give 0 and 30. Colour 16 starts at needle 10, giving 11, and needle 13 after
    // that run gives 14. Towards the right, needle 29 starts the other run and gives 30, and
    // needle 28 before it gives 29.
    gloves.Knit(1, 2, 0);
    const std::pair<const char*, double> cases[] = {
        {"[LM]", 0},        {"[RM]", 30},      {"[LK]", 6},    {"[RK]", 31},
        {"[N_LK]", 11},     {"[N_RK]", 30},    {"[K_LK]", 14}, {"[K_RK]", 29},
        {"[INCH]*2-1", 23}, {"[LK]+[LK]", 12}, {"", 0},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(gloves.core->Gloves().EvaluateGlovesExpression(1, QString::fromLatin1(text)),
                  value)
            << text;
    }
    // Without a row on the page the knitted keywords fall back to the margins.
    gloves.core->Pages().CurPage().SetSourceRow(2, 0, false);
    // These are the values of [LM] and [RM], without the one added for a needle that was found.
    EXPECT_EQ(gloves.core->Gloves().GetGlovesLK(2), 0);
    EXPECT_EQ(gloves.core->Gloves().GetGlovesRK(2), 30);
}

TEST(GlovesRows, APageWithoutAStepHasNoChain) {
    GlovesCore gloves;
    gloves.Step({"4|0|1"});
    gloves.Bind();
    gloves.Knit(1, 2, 0);
    gloves.core->Gloves().BuildGlovesChain();
    // The file does hold a step 1, but the row names step 0, so both page words stay 0 and nothing
    // is added to the chain.
    EXPECT_EQ(gloves.Word(compile::CntWord::GlovesFirst), 0);
    EXPECT_EQ(gloves.Word(compile::CntWord::GlovesLast), 0);
    EXPECT_TRUE(gloves.core->Gloves().GlovesChain().empty());
}

TEST(GlovesRows, TheStepsActionsAreEvaluatedAndNumberedOnThePage) {
    GlovesCore gloves;
    gloves.Separator(2);
    // Fields come in threes, one group to a part. With code 4 the second field is a flag for a
    // position counted from the separator and the third is the position; with code 9 both fields
    // are values. The empty action in the middle is skipped.
    gloves.Step({"4|1|[LK]+2|4|0|[RK]", "", "1|||1|||9|[INCH]/8|-0.25"});
    gloves.Bind();
    // Counted from one as well: needle 2 is reported as 3.
    EXPECT_EQ(gloves.core->Gloves().GlovesSeparator(), 3u);
    gloves.Knit(1, 2, 1);
    gloves.core->Gloves().BuildGlovesChain();

    // The page names its chain actions by position from 1, first and last included, so two actions
    // give 1 and 2.
    EXPECT_EQ(gloves.Word(compile::CntWord::GlovesFirst), 1);
    EXPECT_EQ(gloves.Word(compile::CntWord::GlovesLast), 2);
    const std::vector<compile::tagGlovesChainAction>& chain = gloves.core->Gloves().GlovesChain();
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0].parts[0].bytes, (std::array<std::uint8_t, 4>{4, 1, 0, 0}));
    // Values are kept in tenths: [LK] + 2 = 8 becomes 80, still without the separator, and [RK] =
    // 31 becomes 310.
    EXPECT_EQ(chain[0].parts[0].value1, 80);
    EXPECT_EQ(chain[0].parts[1].value1, 310);
    EXPECT_EQ(chain[1].parts[2].bytes[0], 9);
    // 12 / 8 = 1.5 gives 15 tenths. In the next value -0.25 gives -2.5 tenths, which is stored as
    // -2 and not -3.
    EXPECT_EQ(chain[1].parts[2].value1, 15);
    EXPECT_EQ(chain[1].parts[2].value2, -2);
    // [LK] + 2 from the separator on.
    EXPECT_EQ(gloves.core->Gloves().LeftHook().position, 6 + 2 + 3);
    EXPECT_EQ(gloves.core->Gloves().RightHook().position, 31);
}

TEST(GlovesRows, WhatTheChainRefuses) {
    // The initializer lists refer to arrays that live as long as the local table they are written
    // in. Copying the cases into a container would leave the copies pointing at arrays that no
    // longer exist.
    struct Case {
        const char* name;
        std::initializer_list<const char*> actions;
        bool separator;
        std::uint32_t code;
    };
    // Code 0 means that the chain is built. The limits are tried from both sides: 17 needles
    // between the hooks fail and 18 pass; 3300 is 33000 tenths, above the 16-bit maximum of 32767,
    // while -3200 is -32000 and still fits.
    const Case cases[] = {
        {"relative without a separator", {"4|1|[LK]"}, false, 57},
        {"relative with one", {"4|1|[LK]"}, true, 0},
        {"hooks 17 apart change state", {"4|0|0|4|0|17", "3|||3"}, false, 59},
        {"hooks 18 apart change state", {"4|0|0|4|0|18", "3|||3"}, false, 0},
        {"parked hooks are not compared", {"6|||10", "3|||3"}, false, 0},
        {"differing states under the state check", {"3|||2"}, false, 58},
        {"code 7 checks the states again", {"4|0|0|4|0|40", "3|||2", "7"}, false, 58},
        {"an expression that does not evaluate", {"4|0|[LK]+x"}, false, 54},
        {"a value beyond 16 bits of tenths", {"4|0|3300"}, false, 54},
        {"a value that fits them", {"4|0|-3200"}, false, 0},
        {"a step without actions", {}, false, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlovesCore gloves;
        if (c.separator) {
            // Needle 0 is a valid place for the separator and must not be taken for having none.
            gloves.Separator(0);
        }
        gloves.Step(c.actions);
        gloves.Bind();
        gloves.Knit(1, 2, 1);
        // System 1 knits canvas row 2, which the user counts as 3. Codes 58 and 59 name this row,
        // not the current row, which would be 4.
        const std::uint32_t rowOfSystem = 3;
        const Failed failure = CompileFailure([&] { gloves.core->Gloves().BuildGlovesChain(); });
        EXPECT_EQ(failure.first, c.code);
        if (c.code == 58 || c.code == 59) {
            EXPECT_EQ(failure.second, (std::vector<compile::MessageArgument>{rowOfSystem}));
        }
    }
}

TEST(GlovesRows, TwoStepsOnOnePageFailAtTheSecond) {
    GlovesCore gloves;
    gloves.Step({"1"});
    gloves.Bind();
    gloves.Knit(1, 2, 1);
    // The second system works on another row that names a step too, and a page can carry only one.
    gloves.Knit(2, 3, 1);
    const Failed failure = CompileFailure([&] { gloves.core->Gloves().BuildGlovesChain(); });
    // The current row as the user counts it.
    EXPECT_EQ(failure, (Failed{54, {4}}));
    // The first system's action was added before the failure and stays in the chain.
    EXPECT_EQ(gloves.core->Gloves().GlovesChain().size(), 1u);
}

TEST(GlovesRows, AnIdleSystemHoldingTheRowTakesNoPart) {
    GlovesCore gloves;
    gloves.Step({"1"});
    gloves.Bind();
    // The fresh page gives both systems row 3; only system 1 works.
    gloves.Knit(1, 3, 1);
    // If the idle system counted, its row would name a second step and this call would fail with
    // code 54.
    gloves.core->Gloves().BuildGlovesChain();
    EXPECT_EQ(gloves.core->Gloves().GlovesChain().size(), 1u);
    EXPECT_EQ(gloves.Word(compile::CntWord::GlovesLast), 1);
}

TEST(GlovesRows, AMissingConfigurationFileIsAnError) {
    GlovesCore gloves;
    // Step is not called, so no file is written. Binding still succeeds; the error comes only when
    // a page names a step.
    gloves.Bind();
    gloves.Knit(1, 2, 1);
    EXPECT_EQ(CompileFailure([&] { gloves.core->Gloves().BuildGlovesChain(); }).first, 54u);
}

// A saved gloves document, compiled whole with the library's own options:
// the configuration comes from the per-user CfgFiles, and the chain lands in
// its part of the HCD file.
TEST(GlovesRows, AGlovesDocumentCompilesItsChainIntoTheHcdFile) {
    WriteFile(compile::CCompileAssist::GetDefaultGlovesConfigurationFile(),
              "[Header]\r\nVersion=256\r\n[Step_1]\r\nAction_0=4|0|[LK]+2|4|0|[RK]\r\n");
    constexpr std::int32_t kNeedles = 24;
    constexpr std::int32_t kDocumentRows = 4;
    compiletest::DocumentArchive archive;
    archive.machineFields.fill(0);
    // Gauge 12, two systems and the gloves flag, the same values that GlovesCore puts into its
    // machine record.
    archive.machineFields[4] = kInch;
    archive.machineFields[7] = 2;
    archive.machineFields[9] = 1;
    compiletest::DocumentCanvas knit{
        .viewType = u"VIEW_TYPE_KNIT"_qs, .width = kNeedles, .height = kDocumentRows};
    knit.cells.assign(std::size_t{kNeedles} * kDocumentRows, 1);
    compiletest::DocumentCanvas funcLines{.viewType = u"VIEW_TYPE_FUNC_LINE"_qs,
                                          .width = compile::FuncLineColumns,
                                          .height = kDocumentRows};
    funcLines.cells.assign(std::size_t{compile::FuncLineColumns} * kDocumentRows, 0);
    const auto setItem = [&](std::int32_t row, std::uint32_t line, std::uint32_t item,
                             std::uint8_t value) {
        // Memory rows run from the top.
        funcLines.cells[std::size_t(kDocumentRows - 1 - row) * compile::FuncLineColumns +
                        compile::CCompileAssist::GetFuncOffset(line, item)] = value;
    };
    for (std::int32_t row = 0; row < kDocumentRows; ++row) {
        setItem(row, 15, 1, 1);
    }
    // Only row 1 names the step, so the whole document yields a single chain action.
    setItem(1, 18, 5, 1);
    setItem(kDocumentRows - 1, 20, 1, 1);
    // The canvases are moved from here, so setItem, which refers to funcLines, must not be used
    // after this line.
    archive.canvases = {std::move(knit), std::move(funcLines)};
    const QString path = vektest::scratchFolder() + u"GLOVE.VEK"_qs;
    const std::vector<platform::CompoundStream> streams{
        {platform::kContentsStream.toString(), archive.Bytes()}};
    ASSERT_TRUE(platform::writeCompoundFile(path, streams));

    ASSERT_EQ(CP_3(reinterpret_cast<const char16_t*>(path.utf16())), 1)
        << (vektest::presenter().boxes().empty()
                ? std::string()
                : vektest::presenter().boxes().back().text.toStdString());
    compile::tagHcdBufferInfo parts;
    // The HCD file is looked for beside the document, under its name with the four characters of
    // the extension replaced.
    ASSERT_EQ(compile::CCompileImpl::CF_5(path.chopped(4) + u".HCD"_qs, parts, 1, nullptr), 1);
    const std::span<const std::uint8_t> chain = parts.parts[compile::GlovesChainSlot].bytes();
    // One action takes 24 bytes, three parts of eight.
    ASSERT_EQ(chain.size(), 24u);
    // Each part has four leading bytes and then its values, low byte first. All 24 needles knit,
    // so [LK] + 2 = 3 gives 30 and [RK] = 24 gives 240; the unused third part is zero.
    const std::uint8_t expected[24] = {4,   0, 0, 0, 30, 0, 0, 0, 4, 0, 0, 0,
                                       240, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(QByteArrayView(chain), QByteArrayView(expected, 24));
}

}  // namespace
