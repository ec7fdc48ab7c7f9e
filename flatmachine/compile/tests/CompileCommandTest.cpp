/*
 * Runs the compile command of a machine from the user's start to the files it leaves, with a shell
 * script in place of the compile program and a message log in place of the main window. The
 * command asks the window to save the pattern, may expand it, runs the script and keeps the row
 * directions beside the document. The tests then look at the script's recorded arguments, the
 * message boxes, the messages sent and the files in the scratch folders. Settings, database rows
 * and script side files have to be arranged before the compile starts, as do the handlers for
 * modal dialogs.
 */
#include "compiler/records/PartBuffers.h"
#include "compiler/records/MachineCompileParameter.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/cntview/ActionView.h"
#include "flatmachine/cntview/SysWnd.h"
#include "flatmachine/commands/BuoyancyLineDlg.h"
#include "flatmachine/compile/CompileJacquard.h"
#include "flatmachine/compile/CompileOptionsDlg.h"
#include "flatmachine/controls/OwnerDrawBtn.h"
#include "flatmachine/tests/CntPages.h"
#include "flatmachine/tests/ControlEvents.h"
#include "flatmachine/tests/FakeCommandHost.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "flatmachine/tests/MachineSystems.h"
#include "flatmachine/tests/MessageLog.h"
#include "machinebase/MainWindowMessages.h"
#include "machinebase/MainWindowSends.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/sheet/PropertySetting.h"
#include "tests/support/ModalWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using compile::tagHcdBufferInfo;
using stitchbed::CanvasInfoTag;
using velmar::ExpandOutcome;

// Makes m_strDllPath reachable, so that the fixture can point the machine at the scratch folder
// holding the script.
struct CompileCommandTestMachine : velmar::CVelmarType {
    using CVelmarType::CVelmarType;
    using CVelmarType::m_strDllPath;
};

// A compile program that keeps its arguments, whether its data folder holds
// the brand marker and the exit code it was told, and leaves row directions
// where the real one leaves them: 2, 2, 2 for a pattern B, else 1, 2, 1.
constexpr char kProgram[] = R"(#!/bin/sh
folder=$(dirname "$0")
printf '%s\n' "$@" > "$folder/arguments"
[ -e "$VEK_DATA_DIR/Pellok.ini" ] && echo marker >> "$folder/arguments"
case "$1" in
  */B.BMP) printf '\002\002\002' ;;
  *) printf '\001\002\001' ;;
esac > "$VEK_DATA_DIR/AVAIL.YND"
cat "$folder/messages" >&2 2>/dev/null
exit $(cat "$folder/exit" 2>/dev/null || echo 0)
)";

// A shaped pattern saved as A.VEK, its side files written, and a main window
// that saves it when asked.
class CompileCommand : public velmartest::MachineDatabaseCopy {
protected:
    // Only pellok3 is put in place. The tests for two-system machines rely on pellok2 being
    // absent, so adding it here would break them.
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        velmartest::UseShapedCanvases(40, 36);
        SetVelmarParameters(VelmarSaveExpand, 0);
        ASSERT_NO_FATAL_FAILURE(MakeMachine(u"MV-52 3S"_qs));
        vektest::writeFile(m_programs + u"pellok3"_qs, kProgram);
        // The script is started as a program of its own, so its file needs the execute bit as well
        // as its contents.
        QFile::setPermissions(m_programs + u"pellok3"_qs,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Plays the main window's part in saving: it hands the chosen path back through lParam and
        // returns whether the save worked. Other messages get 0.
        m_window.answer = [this](const platform::WindowMessage& message) -> std::intptr_t {
            if (message.number() != stitchbed::WM_COMMAND) {
                return 0;
            }
            *reinterpret_cast<QString*>(message.lParam()) = m_savedPath;
            // An empty m_savedPath stands for a document that was not saved; the machine is then
            // not asked to write its canvas.
            const bool saved = !m_savedPath.isEmpty() && m_machine->CompileCanvas(m_savedPath);
            // Runs after the files are written but before the command gets its answer, so a test
            // can change the pattern between the save and the steps that follow it.
            if (m_afterSave) {
                m_afterSave();
            }
            return saved;
        };
        // Drops boxes raised while setting up, because the tests compare the complete list of box
        // texts.
        vektest::presenter().clear();
    }

    // Replaces the machine and with it all state the old one held in memory. A failed assertion
    // leaves only this function, which is why callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    // The program folder is set last, once the machine exists.
    void MakeMachine(const QString& name) {
        m_machine = std::make_unique<CompileCommandTestMachine>(u"Morvalt"_qs, name);
        ASSERT_TRUE(m_machine->Shaping());
        m_machine->m_strDllPath = m_programs;
    }

    // A compile as the user starts it: the compile options dialog comes
    // first and is closed with OK, unless `options` has something else done.
    bool Compile(std::function<void(velmar::CCompileOptionsDlg&)> options =
                     [](velmar::CCompileOptionsDlg& dialog) { dialog.accept(); }) {
        // The handler has to be registered first: the dialog runs inside ExecuteCompile, which
        // does not return until it is closed.
        vektest::whenModal<velmar::CCompileOptionsDlg>(std::move(options));
        return CompileWithoutOptions();
    }
    // A compile that ends before the compile options dialog would show.
    bool CompileWithoutOptions() { return m_machine->ExecuteCompile(&m_window, u"A"_qs); }

    // The script writes one argument per line, so splitting at line ends gives the list back in
    // order. When it finds the brand marker it adds the word "marker" after the last argument.
    QStringList Arguments() const {
        return QString::fromUtf8(vektest::readFile(m_programs + u"arguments"_qs))
            .split(u'\n', Qt::SkipEmptyParts);
    }
    bool Sent(int number) const {
        return std::find(m_window.numbers.begin(), m_window.numbers.end(), number) !=
               m_window.numbers.end();
    }
    // The function-line rows of the machine's pattern, and the column of an item.
    QImage& FuncLines() const {
        // Returns the machine's own bitmap and not a copy, so writing to it edits the pattern that
        // the next command reads.
        CanvasInfoTag* funcLine = nullptr;
        EXPECT_TRUE(m_machine->GetCanvasInfo(funcLine, u"VIEW_TYPE_FUNC_LINE"_qs));
        return *funcLine->pBitmap;
    }
    // Gives the left edge of the first item in use with this type and group, or -1 when the
    // function line has no such item.
    int FuncLineColumn(std::uint8_t type, std::uint8_t group) const {
        CanvasInfoTag* funcLine = nullptr;
        EXPECT_TRUE(m_machine->GetCanvasInfo(funcLine, u"VIEW_TYPE_FUNC_LINE"_qs));
        for (const stitchbed::FuncLineItem& item : funcLine->funcItemsInUse()) {
            if (item.byTypeId == type && item.byTypeIndex == group) {
                return static_cast<int>(item.rcColumn.left);
            }
        }
        return -1;
    }
    // The pattern ends on row `row` from the bottom, counted from 1; 0 for no end.
    void EndOnRow(int row) const {
        // The end mark is a 1 in the column of type 20, group 1.
        const int end = FuncLineColumn(20, 1);
        ASSERT_GE(end, 0);
        QImage& lines = FuncLines();
        for (int y = 0; y < lines.height(); ++y) {
            lines.scanLine(y)[end] = y == lines.height() - row ? 1 : 0;
        }
    }
    // The directions shown for the pattern's rows from the bottom up.
    static std::vector<int> Shown(const QImage& directions, int rows) {
        std::vector<int> shown;
        // Row 1 is the lowest scan line, height - 1, so the result reads upward as the knitting
        // does.
        for (int row = 1; row <= rows; ++row) {
            shown.push_back(directions.pixelIndex(0, directions.height() - row));
        }
        return shown;
    }

    std::unique_ptr<CompileCommandTestMachine> m_machine;
    velmartest::MessageLog m_window;
    // The programs and the documents get separate folders, so the script's side files cannot be
    // mistaken for machine files of a pattern.
    const QString m_programs = vektest::scratchFolder();
    const QString m_folder = vektest::scratchFolder();
    // Initialised from m_folder, so it must stay declared after it.
    QString m_savedPath = m_folder + u"A.VEK"_qs;
    // What happens to the pattern once the main window has saved it.
    std::function<void()> m_afterSave;
};

TEST_F(CompileCommand, TheSavedPatternIsCompiledWithItsOwnRowDirections) {
    // Directions that another compile left in the user's data folder.
    vektest::writeFile(QDir(qEnvironmentVariable("VEK_DATA_DIR")).filePath(u"AVAIL.YND"_qs),
                       "\x02\x02\x02\x02");
    SetVelmarParameters(VelmarBrevane, 0);

    ASSERT_TRUE(Compile()) << vektest::boxTextList().join(u'\n').toStdString();
    const QStringList arguments = Arguments();
    ASSERT_FALSE(arguments.isEmpty());
    EXPECT_EQ(arguments.front(), u"FILE="_qs + m_folder + u"A.BMP"_qs);
    EXPECT_TRUE(arguments.contains(u"QUIET=1"_qs));
    EXPECT_FALSE(arguments.contains(u"BREVANE=1"_qs));
    // The script adds this word only when it finds Pellok.ini through VEK_DATA_DIR, so the
    // variable must have been passed on to the program.
    EXPECT_EQ(arguments.back(), u"marker"_qs) << "the suite's own mode reaches the program";
    EXPECT_EQ(vektest::readFile(m_folder + u"A.YND"_qs), QByteArray::fromHex("010201"))
        << "the row directions kept beside the machine files";
    EXPECT_TRUE(Sent(stitchbed::WM_PATTERN_COMPILED));
    EXPECT_TRUE(Sent(stitchbed::WM_SET_FRAME_STATE));
    EXPECT_TRUE(vektest::boxTextList().isEmpty());
}

TEST_F(CompileCommand, TheCommandIsDisabledOnlyWhileItRuns) {
    QAction compile;
    std::vector<bool> enabledWhileRunning;
    // WM_PATTERN_COMPILED is sent from inside ExecuteCompile, which makes it a point where the
    // menu can be asked about a compile still under way.
    m_window.inspect = [&](const platform::WindowMessage& message) {
        if (message.number() == stitchbed::WM_PATTERN_COMPILED) {
            m_machine->UpdateMachineMenu(42809, &compile);
            enabledWhileRunning.push_back(compile.isEnabled());
        }
    };
    ASSERT_TRUE(Compile());
    // A single entry also shows that the message was sent exactly once.
    EXPECT_EQ(enabledWhileRunning, std::vector<bool>{false});
    m_machine->UpdateMachineMenu(42809, &compile);
    EXPECT_TRUE(compile.isEnabled());

    // The script takes its exit code from this file and ends with 0 when there is none.
    vektest::writeFile(m_programs + u"exit"_qs, "1");
    EXPECT_FALSE(Compile());
    m_machine->UpdateMachineMenu(42809, &compile);
    EXPECT_TRUE(compile.isEnabled()) << "a failed compile clears the running state too";
}

// The script copies the messages file to its error output. The box must join that text to a line
// naming the exit code, and neither the message to the window nor A.YND may follow.
TEST_F(CompileCommand, AFailedCompileShowsTheProgramsMessagesAndTellsNoOne) {
    vektest::writeFile(m_programs + u"messages"_qs, "3 row yarn error!\n");
    vektest::writeFile(m_programs + u"exit"_qs, "3");
    EXPECT_FALSE(Compile());
    EXPECT_EQ(vektest::boxTextList(),
              QStringList{u"3 row yarn error!\nThe compile program stopped with exit code 3."_qs});
    EXPECT_FALSE(Sent(stitchbed::WM_PATTERN_COMPILED));
    EXPECT_FALSE(QFileInfo::exists(m_folder + u"A.YND"_qs));
}

// Every compile that ends without machine files says why, except one the
// user cancelled.
TEST_F(CompileCommand, EveryRefusedCompileSaysWhy) {
    // With the options dialog switched off, each case runs straight to its refusal.
    SetVelmarParameters(VelmarCompileOptions, 0);
    // Turns a canvas into 32-bit pixels after the save has succeeded, so the fault meets the steps
    // that read cells later and not the save itself. The view type is captured by value because
    // the inner function runs after this one has returned.
    const auto spoilCells = [this](const QString& viewType) {
        m_afterSave = [this, viewType] {
            CanvasInfoTag* canvas = nullptr;
            ASSERT_TRUE(m_machine->GetCanvasInfo(canvas, viewType));
            *canvas->pBitmap = canvas->pBitmap->convertToFormat(QImage::Format_RGB32);
        };
    };
    const QString unreadable =
        u"The cells of the knit canvas or of the function-line canvas cannot be read."_qs;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString box;
    };
    // The case that removes the program has to stay last: the loop resets the machine, the path
    // and the settings, but does not put pellok3 back.
    for (const Case& c : {
             Case{.name = "a document that is not a pattern",
            .arrange = [this] { m_savedPath = m_folder + u"A.DAT"_qs; },
            .box = u"Only a pattern saved as a .VEK file can be compiled, not %1."_qs.arg(
                QDir::toNativeSeparators(m_folder + u"A.DAT"_qs))},
             Case{.name = "unreadable knit cells, checked",
             .arrange =
                      [&] {
                          SetVelmarParameters(VelmarPreCheck, 1);
                          spoilCells(u"VIEW_TYPE_KNIT"_qs);
                      },
             .box = unreadable},
             Case{.name = "unreadable function-line cells, for the 1x1 kind",
             .arrange =
                      [&] {
                          SetVelmarParameters(Velmar1x1Conversion, 1);
                          spoilCells(u"VIEW_TYPE_FUNC_LINE"_qs);
                      },
             .box = unreadable},
             Case{.name = "no compile program",
             .arrange = [this] { QFile::remove(m_programs + u"pellok3"_qs); },
             .box = u"compile program not found"_qs},
         }) {
        // A new machine is needed for each case, since an earlier one may have left a canvas in
        // the 32-bit format.
        ASSERT_NO_FATAL_FAILURE(MakeMachine(u"MV-52 3S"_qs));
        vektest::presenter().clear();
        m_savedPath = m_folder + u"A.VEK"_qs;
        m_afterSave = nullptr;
        SetVelmarParameters(VelmarPreCheck, 0);
        SetVelmarParameters(Velmar1x1Conversion, 0);
        c.arrange();
        EXPECT_FALSE(CompileWithoutOptions()) << c.name;
        EXPECT_EQ(vektest::boxTextList(), QStringList{c.box}) << c.name;
        // The script creates this file as soon as it runs, so its absence shows that no program
        // was started.
        EXPECT_FALSE(QFileInfo::exists(m_programs + u"arguments"_qs)) << c.name;
    }
}

TEST_F(CompileCommand, ACompileStartedWhileOneRunsIsTurnedAway) {
    std::optional<bool> second;
    m_window.inspect = [&](const platform::WindowMessage& message) {
        // The test on second lets only the first message start a nested compile. If the message
        // never came, second would stay empty and the comparison with false below would fail as
        // well.
        if (message.number() == stitchbed::WM_PATTERN_COMPILED && !second) {
            second = CompileWithoutOptions();
        }
    };
    // The outer compile must still succeed: turning the second one away may not disturb the first.
    ASSERT_TRUE(Compile());
    EXPECT_EQ(second, false);
    EXPECT_EQ(vektest::boxTextList(), QStringList{u"The pattern is being compiled already."_qs});
}

// A missing compile program is told at once: no options to answer, no
// expansion whose faults would hide it.
TEST_F(CompileCommand, AMachineWithoutItsCompileProgramIsToldFirst) {
    ASSERT_NO_FATAL_FAILURE(MakeMachine(u"MV-20 2S Gloves"_qs));
    SetVelmarParameters(VelmarSaveExpand, 1);
    bool expanded = false;
    // Should the command get as far as expanding, this records it and fails, which would also add
    // a different fault to the boxes.
    m_machine->SetExpandConversion(
        [&expanded](const QString&, tagHcdBufferInfo&, const compile::tagMachineCompileParameter&) {
            expanded = true;
            return ExpandOutcome::Failed;
        });
    // Starts as true, so the check for false holds only if the command really ran and returned
    // false.
    bool compiled = true;
    EXPECT_FALSE(vektest::opensModalWindow([&] { compiled = CompileWithoutOptions(); }))
        << "no compile options dialog";
    EXPECT_FALSE(compiled);
    EXPECT_FALSE(expanded);
    EXPECT_EQ(vektest::boxTextList(),
              QStringList{u"The compile program for one- and two-system machines (%1) is not "
                          u"installed."_qs.arg(m_programs + u"pellok2"_qs)});
}

// The stored machine kind is 0, a two-system machine, until the user picks
// another: only a machine the database does not describe may follow it.
TEST_F(CompileCommand, TheMachinesOwnSystemsChooseTheCompileProgram) {
    // Each case stores a machine kind that points to the wrong program: 0 stands for two systems
    // and 2 for three. A result that followed the stored kind would fail in all three cases.
    SetVelmarParameters(VelmarCompileOptions, 0);
    // Gives a machine with "3S" in its name two systems in the database copy, so name and record
    // disagree and the record has to win.
    m_db.execute(u"UPDATE machine SET System = 2 WHERE Name = 'MV-60 3S'"_qs);
    struct Case {
        const char* name;
        QString machine;
        int storedKind;
        // The program's SYSTEM word; none when no program runs.
        QString systemWord;
    };
    for (const Case& c : {
             Case{.name = "a three-system machine",
            .machine = u"MV-52 3S"_qs,
            .storedKind = 0,
            .systemWord = u"SYSTEM=3"_qs},
             Case{.name = "a four-system machine",
             .machine = u"MV-80 4S"_qs,
             .storedKind = 0,
             .systemWord = u"SYSTEM=4"_qs},
             Case{.name = "a two-system machine",
             .machine = u"MV-60 3S"_qs,
             .storedKind = 2,
             .systemWord = {}},
         }) {
        SetVelmarParameters(VelmarSystem, c.storedKind);
        ASSERT_NO_FATAL_FAILURE(MakeMachine(c.machine));
        // An earlier case may have run the script, and its arguments file would pass for one of
        // this case.
        QFile::remove(m_programs + u"arguments"_qs);
        vektest::presenter().clear();
        // An empty systemWord marks the case that must end with the box about the missing pellok2.
        const bool threeSystems = !c.systemWord.isEmpty();
        EXPECT_EQ(CompileWithoutOptions(), threeSystems) << c.name;
        EXPECT_EQ(vektest::boxTextList().join(u'\n').contains(u"pellok2"_qs), !threeSystems)
            << c.name;
        if (threeSystems) {
            EXPECT_TRUE(Arguments().contains(c.systemWord)) << c.name;
        } else {
            EXPECT_FALSE(QFileInfo::exists(m_programs + u"arguments"_qs)) << c.name;
        }
    }
}

TEST_F(CompileCommand, TheExpandedPatternIsWrittenBesideTheDocumentAndRead) {
    SetVelmarParameters(VelmarSaveExpand, 1);
    // Left over from an imagined earlier run; it must be gone afterwards although this expansion
    // has nothing to put in its place.
    vektest::writeFile(m_folder + u"A_EXP.JQD"_qs, "stale");
    m_machine->SetExpandConversion(
        [](const QString&, tagHcdBufferInfo& buffers, const compile::tagMachineCompileParameter&) {
            // Only these two parts get cells here. The size of part 6 returns as the 200 x 3 image
            // in A_EXP.BMP.
            buffers.parts[6].Create(200, 3, 1);
            buffers.parts[9].Create(106, 3, 0);
            return ExpandOutcome::Expanded;
        });
    ASSERT_TRUE(Compile()) << vektest::boxTextList().join(u'\n').toStdString();
    // EXP=1 comes ahead of the FILE word, so the first argument tells whether the program is given
    // an expanded pattern.
    EXPECT_EQ(Arguments().front(), u"EXP=1"_qs);
    const QImage knit(m_folder + u"A_EXP.BMP"_qs, "BMP");
    EXPECT_EQ(knit.size(), QSize(200, 3));
    // The format is named because the extension .PXP says nothing to Qt, while the content is a
    // bitmap.
    const QImage pxp(m_folder + u"A_EXP.PXP"_qs, "BMP");
    ASSERT_EQ(pxp.size(), QSize(200, 1));
    EXPECT_EQ(pxp.pixelIndex(199, 0), 1);
    EXPECT_TRUE(QFileInfo::exists(m_folder + u"A_EXP.OPT"_qs));
    // The expanded pattern gets the same .YSY content as the unexpanded one.
    EXPECT_EQ(vektest::readFile(m_folder + u"A_EXP.YSY"_qs),
              vektest::readFile(m_folder + u"A.YSY"_qs));
    EXPECT_FALSE(QFileInfo::exists(m_folder + u"A_EXP.JQD"_qs)) << "an empty buffer writes nothing";
}

// Follows two areas from the dialog into the record given to the expansion. The dialog counts rows
// from one edge and the record from the other, over 36 rows: 0 to 6 becomes 36 - 6 = 30 to 36 - 0
// = 36, and 30 to 36 becomes 0 to 6.
TEST_F(CompileCommand, TheFloatLineAreasOfTheDocumentGoWithTheCompile) {
    velmartest::FakeCommandHost host;
    vektest::whenModal<velmar::CBuoyancyLineDlg>([&host](velmar::CBuoyancyLineDlg& dialog) {
        // The New button takes the range that the host reports at that moment, so the range is set
        // before each click.
        host.range = platform::Rect{2, 0, 10, 6};
        dialog.NewButton().click();
        // Carriers 0 and 5 become the bytes at index 0 and 5 of the first area.
        dialog.CarrierButton(0).SetSelected(true);
        dialog.CarrierButton(5).SetSelected(true);
        host.range = platform::Rect{0, 30, 40, 36};
        dialog.NewButton().click();
        // Applies to the area added last, which is why only the second one ends with value 1.
        dialog.CollapseCheck().setChecked(true);
        dialog.accept();
    });
    ASSERT_TRUE(m_machine->ExecuteBuoyancyLine(host, nullptr));

    // The areas are observed through the expansion, so the pattern has to be expanded in this
    // compile.
    SetVelmarParameters(VelmarSaveExpand, 1);
    std::vector<compile::tagBuoyancyLineArea> compiled;
    m_machine->SetExpandConversion([&compiled](const QString&, tagHcdBufferInfo&,
                                               const compile::tagMachineCompileParameter& record) {
        // Copied out here, because the checks run after the compile has returned.
        compiled = record.buoyancyAreas;
        return ExpandOutcome::Expanded;
    });
    ASSERT_TRUE(Compile()) << vektest::boxTextList().join(u'\n').toStdString();
    ASSERT_EQ(compiled.size(), 2u);
    EXPECT_EQ(compiled[0].area, (platform::Rect{2, 30, 10, 36}));
    EXPECT_EQ(compiled[0].bytes, (std::array<std::uint8_t, 8>{1, 0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(compiled[0].value, 0);
    EXPECT_EQ(compiled[1].area, (platform::Rect{0, 0, 40, 6}));
    EXPECT_EQ(compiled[1].bytes, (std::array<std::uint8_t, 8>{}));
    EXPECT_EQ(compiled[1].value, 1) << "collapse";
}

TEST_F(CompileCommand, AFailedExpansionCompilesNothing) {
    SetVelmarParameters(VelmarSaveExpand, 1);
    // A failed expansion must remove this file too; otherwise an old image could be taken for the
    // result of this run.
    vektest::writeFile(m_folder + u"A_EXP.BMP"_qs, "stale");
    m_machine->SetExpandConversion(
        [](const QString&, tagHcdBufferInfo&, const compile::tagMachineCompileParameter&) {
            return ExpandOutcome::Failed;
        });
    EXPECT_FALSE(Compile());
    EXPECT_FALSE(QFileInfo::exists(m_programs + u"arguments"_qs)) << "no compile after a failure";
    EXPECT_FALSE(QFileInfo::exists(m_folder + u"A_EXP.BMP"_qs));
}

// A direction image is returned only for a .VEK path, in either case of the extension, with an end
// row marked and a direction stored for each row up to it. Missing any of these gives null, and
// the steps below take them one at a time.
TEST_F(CompileCommand, TheYarnDirectionsOfTheCompileFillTheFunctionLineUpToTheEndRow) {
    ASSERT_GE(FuncLineColumn(15, 4), 0);
    ASSERT_NO_FATAL_FAILURE(EndOnRow(0));
    EXPECT_EQ(m_machine->ExecuteYarnDirection(m_folder + u"A.VEK"_qs), nullptr)
        << "nothing compiled yet";

    ASSERT_TRUE(Compile());
    // The script writes nothing but AVAIL.YND in the way of machine files, so the test supplies
    // the .CNT itself.
    vektest::writeFile(m_folder + u"A.CNT"_qs, "compiled");
    EXPECT_EQ(m_machine->ExecuteYarnDirection(m_folder + u"A.vek"_qs), nullptr) << "no end row";
    EndOnRow(2);
    const std::unique_ptr<QImage> directions =
        m_machine->ExecuteYarnDirection(m_folder + u"A.vek"_qs);
    ASSERT_NE(directions, nullptr);
    ASSERT_EQ(directions->size(), QSize(1, FuncLines().height()));
    // The compile gave 1, 2, 1. With the end on row 2 the third direction is not used, and that
    // row shows 0.
    EXPECT_EQ(Shown(*directions, 3), (std::vector<int>{1, 2, 0})) << "0 above the end row";

    EndOnRow(5);
    // Three directions are stored but five rows are needed, so nothing is returned instead of a
    // partly filled image.
    EXPECT_EQ(m_machine->ExecuteYarnDirection(m_folder + u"A.VEK"_qs), nullptr)
        << "fewer directions than rows up to the end";
    EXPECT_EQ(m_machine->ExecuteYarnDirection(m_folder + u"A.BMP"_qs), nullptr);
}

// A.BMP gets 1, 2, 1 from the script and B.BMP gets 2, 2, 2. Both compiles write the same
// AVAIL.YND, so only the copies kept beside each document can tell the patterns apart.
TEST_F(CompileCommand, EachPatternFindsItsOwnYarnDirectionsInALaterRun) {
    ASSERT_TRUE(Compile());
    vektest::writeFile(m_folder + u"A.CNT"_qs, "compiled");
    // Another pattern compiled by another document.
    ASSERT_NO_FATAL_FAILURE(MakeMachine(u"MV-52 3S"_qs));
    m_savedPath = m_folder + u"B.VEK"_qs;
    ASSERT_TRUE(Compile());
    vektest::writeFile(m_folder + u"B.CNT"_qs, "compiled");

    // Both opened again in a new run.
    ASSERT_NO_FATAL_FAILURE(MakeMachine(u"MV-52 3S"_qs));
    // The new machine has compiled nothing, so what it shows must come from files. Its end row of
    // 3 uses all three stored directions.
    ASSERT_NO_FATAL_FAILURE(EndOnRow(3));
    const std::unique_ptr<QImage> a = m_machine->ExecuteYarnDirection(m_folder + u"A.VEK"_qs);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Shown(*a, 3), (std::vector<int>{1, 2, 1}));
    const std::unique_ptr<QImage> b = m_machine->ExecuteYarnDirection(m_folder + u"B.VEK"_qs);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Shown(*b, 3), (std::vector<int>{2, 2, 2}));

    // A compile that gives no directions leaves none of an earlier one.
    vektest::writeFile(m_programs + u"pellok3"_qs, "#!/bin/sh\nexit 0\n");
    m_savedPath = m_folder + u"A.VEK"_qs;
    ASSERT_TRUE(Compile());
    // Neither the earlier A.YND nor the AVAIL.YND left by the compile of B may be shown as the
    // result of this one.
    EXPECT_EQ(m_machine->ExecuteYarnDirection(m_folder + u"A.VEK"_qs), nullptr);
}

TEST_F(CompileCommand, ACompileOverEditedCntRowsAsksFirst) {
    SetVelmarParameters(VelmarCompileOptions, 0);
    velmartest::SetMachineSystems(2);
    velmartest::WriteCntPages(m_folder + u"A.CNT"_qs, std::vector<cntfile::tagPellokCntPage>(2));
    velmar::CActionView* page = nullptr;
    // The page is created from the meta-object kept in the work page list, and the list entry owns
    // it. This way the machine finds the edited page through its own list when the compile starts.
    for (stitchbed::tagPageParam& work : m_machine->GetWorkPageList()) {
        if (work.strPageName == u"View CNT"_qs) {
            work.pPage.reset(qobject_cast<QWidget*>(work.pPageClass->newInstance()));
            page = dynamic_cast<velmar::CActionView*>(work.pPage.get());
        }
    }
    ASSERT_NE(page, nullptr);
    page->SetOwnerMachine(m_machine.get());
    page->LoadCntFile(m_folder + u"A.CNT"_qs, false, false);
    // This click changes a row of the loaded file, which is what makes the compile ask.
    velmartest::click(page->SysWnd(0).CarrierButton(2), {3, 3});

    vektest::presenter().scriptAnswer(platform::BoxAnswer::Cancel);
    EXPECT_FALSE(CompileWithoutOptions());
    EXPECT_EQ(vektest::boxTextList(),
              QStringList{u"The changes to A.CNT on the View CNT page are lost when the "
                          u"compile replaces it. Compile anyway?"_qs});
    EXPECT_FALSE(QFileInfo::exists(m_programs + u"arguments"_qs));

    // Clears the first question, so that the single box counted at the end is the one answered
    // with OK here.
    vektest::presenter().clear();
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Ok);
    ASSERT_TRUE(CompileWithoutOptions());
    // Tells the page that the compile is done, as the main window would. It must drop its edits
    // without a second question.
    stitchbed::SendPatternCompiled(page, m_folder + u"A.BMP"_qs, 0);
    EXPECT_EQ(vektest::boxTextList().size(), 1)
        << "the rows the user gave up are not offered for saving";
}

// Key 57 is set on a fresh store: the dialog comes before every compile.
TEST_F(CompileCommand, CancelInTheCompileOptionsDialogStartsNoCompile) {
    ASSERT_EQ(GetVelmarParameters(VelmarCompileOptions), 1);
    SetVelmarParameters(VelmarPreCheck, 1);
    EXPECT_FALSE(Compile([](velmar::CCompileOptionsDlg& dialog) {
        // Changed and then rejected, so a dialog that wrote its options while closing would leave
        // 3 in the settings instead of 0.
        qobject_cast<QComboBox*>(dialog.Control({VelmarJacquardTuckMode}))->setCurrentIndex(3);
        dialog.reject();
    }));
    EXPECT_FALSE(QFileInfo::exists(m_programs + u"arguments"_qs));
    EXPECT_FALSE(Sent(stitchbed::WM_PATTERN_COMPILED));
    EXPECT_EQ(GetVelmarParameters(VelmarJacquardTuckMode), 0) << "nothing written";
    EXPECT_TRUE(vektest::boxTextList().isEmpty()) << "no check ran";

    SetVelmarParameters(VelmarCompileOptions, 0);
    // The same machine is used again, which also shows that the cancelled compile is no longer
    // counted as running.
    EXPECT_TRUE(CompileWithoutOptions()) << "no dialog once key 57 is cleared";
}

TEST_F(CompileCommand, BackKnitPlusFallOnEitherFaceIsTuckMode7OfTheCompileProgram) {
    // Picks the entry by its text, so the test depends on the caption and then checks the number
    // stored for it. A missing caption gives index -1 and cannot end as 7.
    const auto chooseBackKnitFall = [](QWidget* control) {
        auto* list = qobject_cast<QComboBox*>(control);
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(list->findText(u"Back Knit + Fall"_qs));
    };
    ASSERT_TRUE(Compile([&](velmar::CCompileOptionsDlg& dialog) {
        chooseBackKnitFall(dialog.Control({VelmarJacquardTuckMode}));
        dialog.accept();
    }));
    EXPECT_EQ(GetVelmarParameters(VelmarJacquardTuckMode), 7) << "from the dialog";
    EXPECT_TRUE(Arguments().contains(u"TUCKMODE=7"_qs));

    // Set back to 0, so the 7 read later has to come from the Jacquard page and not from the
    // dialog before it.
    SetVelmarParameters(VelmarJacquardTuckMode, 0);
    {
        prefsmith::CPropertySetting sheet(u"Settings"_qs);
        auto page = std::make_unique<velmar::CCompileJacquard>();
        // The reference is taken before the page is moved into the sheet, which owns it from then
        // on.
        velmar::CCompileJacquard& jacquard = *page;
        sheet.AddPage(std::move(page));
        sheet.show();
        chooseBackKnitFall(jacquard.Control({VelmarJacquardTuckMode}));
        sheet.accept();
    }
    EXPECT_EQ(GetVelmarParameters(VelmarJacquardTuckMode), 7) << "from the Jacquard page";
    ASSERT_TRUE(Compile());
    EXPECT_TRUE(Arguments().contains(u"TUCKMODE=7"_qs));
}

}  // namespace
