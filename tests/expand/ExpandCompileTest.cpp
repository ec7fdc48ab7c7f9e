// A flat-machine pattern saved as the editor saves it: the compile library
// reads its canvases back as they were drawn, and the compile command with
// "Save Expand File" on writes the expanded pattern beside it and has the
// compile program read that.

#include "cntcompiler/tests/Pellok3Child.h"
#include "compiler/assist/CompileAssist.h"
#include "compiler/document/PatternDocumentReader.h"
#include "compiler/exports/CompileExports.h"
#include "compiler/records/MachineCompileParameter.h"
#include "flatmachine/commands/BuoyancyLineDlg.h"
#include "flatmachine/compile/CompileOptionsDlg.h"
#include "flatmachine/controls/OwnerDrawBtn.h"
#include "flatmachine/craft/CraftCxDlg.h"
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxPattern.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "flatmachine/tests/BmpRowPadding.h"
#include "flatmachine/tests/CraftCxBills.h"
#include "flatmachine/tests/FakeCommandHost.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "flatmachine/tests/MessageLog.h"
#include "machinebase/DocumentLimits.h"
#include "machinebase/MainWindowMessages.h"
#include "platform/archive/Archive.h"
#include "platform/storage/CompoundFileReader.h"
#include "platform/storage/CompoundFileWriter.h"
#include "platform/storage/CompoundStream.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "tests/expand/SavedPattern.h"
#include "tests/support/ModalWindow.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>

#include <array>
#include <optional>

namespace {

using expandtest::kMicro;

using compile::CCompileAssist;
using stitchbed::CanvasInfoTag;

// Height of the pattern that SetUp() draws. Rows count from 0 at the bottom, so the top one is
// 252; a row that expands into several makes the written bitmap taller than this.
constexpr int kCompileDrawnRows = 253;

// A compile program that keeps its arguments.
constexpr char kProgram[] = R"(#!/bin/sh
printf '%s\n' "$@" > "$(dirname "$0")/arguments"
)";

// Fixture for a whole compile without the real main window or, at first, the real compile program.
// CompileA() runs the compile command against m_window, whose answer saves the pattern to m_path
// and compiles that file; the command then starts the script in m_programs, which merely notes its
// arguments. Tests look at the side files in m_folder, or pass Arguments() on to RunPellok3() to
// have the pattern truly compiled.
class ExpandCompile : public velmartest::MachineDatabaseCopy {
protected:
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        SetVelmarParameters(VelmarSaveExpand, 1);
        ASSERT_NO_FATAL_FAILURE(NewPattern(40, kCompileDrawnRows));
        vektest::writeFile(m_programs + u"pellok3"_qs, kProgram);
        // The script has to be executable by its owner before it can be started. It writes one
        // argument per line into `arguments` in its own folder, the form that Arguments() splits
        // again.
        QFile::setPermissions(m_programs + u"pellok3"_qs,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Plays the main window's part in the compile. For WM_COMMAND, lParam points to the
        // caller's QString, which receives the document path; the pattern is then saved before
        // CompileCanvas() is given that path, so the file holds the cells as they are now. A
        // failed save answers 0, as does any other message.
        m_window.answer = [this](const platform::WindowMessage& message) -> std::intptr_t {
            if (message.number() != stitchbed::WM_COMMAND) {
                return 0;
            }
            *reinterpret_cast<QString*>(message.lParam()) = m_path;
            return Save() ? m_machine->CompileCanvas(m_path) : 0;
        };
        // Boxes shown while setting up are dropped, so a test that expects an empty list is judged
        // by its own boxes.
        vektest::presenter().clear();
    }

    // A pattern of `width` x `rows` cells with its end mark on the top row.
    void NewPattern(int width, int rows) {
        // The canvas size is chosen before the machine is made and shaped. Calling this again
        // replaces m_machine and with it all drawn cells, while a file already saved at m_path
        // stays on disk; the reopening test relies on both.
        velmartest::UseShapedCanvases(width, rows);
        m_machine = std::make_unique<expandtest::TestMachine>(u"Morvalt"_qs, u"MV-52 3S"_qs);
        ASSERT_TRUE(m_machine->Shaping());
        m_machine->m_strDllPath = m_programs;
        m_machine->FuncLine(rows - 1, 20, 1, 1);
    }
    // A micro colour on needle 5 of the row, knitted as four rows.
    void DrawMicroRow(int row, int width) {
        m_machine->SetUserMicro(kMicro, 4);
        for (std::uint32_t needle = 0; needle < static_cast<std::uint32_t>(width); ++needle) {
            m_machine->Cell(u"VIEW_TYPE_KNIT"_qs, row, needle, needle == 5 ? kMicro : 1);
        }
        m_machine->FuncLine(row, 2, 1, 1);
    }

    bool Save() { return expandtest::SavePattern(m_path, *m_machine); }

    // The bitmaps of a template in the canvases of their view types, as the
    // editor takes them.
    void PutInCanvases(const std::list<stitchbed::BitmapInfoTag>& bitmaps) {
        // An ASSERT here leaves just this helper, with earlier bitmaps already in their canvases,
        // so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
        for (const stitchbed::BitmapInfoTag& bitmap : bitmaps) {
            CanvasInfoTag* canvas = nullptr;
            ASSERT_TRUE(m_machine->GetCanvasInfo(canvas, bitmap.strViewType));
            *canvas->pBitmap = *bitmap.pBitmap;
        }
    }
    // The standard template's craft bill, entered as a designer loads the
    // bill's craft file and presses OK, with the advanced settings at their
    // defaults but for the bill's own.
    void EnterCraftBill(const velmartest::GarmentBill& bill) {
        // The settings outlive a single bill, and some tests enter several in a loop. Resetting
        // keys 0 to kLastKey first keeps one bill from inheriting what the previous one changed.
        for (int key = 0; key <= velmar::tagCraftCxSettings::kLastKey; ++key) {
            SetDefaultCraftCxParameters(key);
        }
        for (const auto& [key, value] : bill.settings) {
            SetCraftCxParameters(key, value);
        }
        const QString file = m_folder + u"BILL.CXC"_qs;
        // Written after the bill's settings are in place, because the file depends on the density
        // mode that is read back here.
        vektest::writeFile(
            file, velmar::WriteCraftCxFile(bill.craft, GetCraftCxParameters(CraftCxDensityMode)));
        // The action is queued before TemplateStandard() opens the dialog and blocks. Capturing by
        // reference is fine, since the dialog is handled before this method returns.
        vektest::whenModal<velmar::CCraftCxDlg>([&](velmar::CCraftCxDlg& dialog) {
            EXPECT_TRUE(dialog.ReadCraftFile(file, false));
            dialog.Button(u"OK"_qs).click();
            if (dialog.isVisible()) {  // refused: say why instead of waiting forever
                ADD_FAILURE() << vektest::boxTextList().join(u'\n').toStdString();
                dialog.reject();
            }
        });
        std::list<stitchbed::BitmapInfoTag> bitmaps;
        ASSERT_TRUE(m_machine->TemplateStandard(bitmaps, nullptr));
        ASSERT_NO_FATAL_FAILURE(PutInCanvases(bitmaps));
        ASSERT_TRUE(vektest::boxTextList().isEmpty())
            << vektest::boxTextList().join(u'\n').toStdString();
    }
    // The pattern passes the pre-check and the compile program compiles it.
    void ExpectCompiled() {
        // Three stages, each needing the one before: the pre-check looks at the canvases,
        // CompileA() saves the pattern and has the script record the arguments, and RunPellok3()
        // repeats the call with the real compile program. The script writes nothing but its
        // argument list, so A.CNT has to come from the last stage.
        EXPECT_TRUE(m_machine->PreCheck()) << vektest::boxTextList().join(u'\n').toStdString();
        ASSERT_TRUE(CompileA()) << vektest::boxTextList().join(u'\n').toStdString();
        const pellok::test::RunResult result = pellok::test::RunPellok3(Arguments());
        EXPECT_EQ(result.exitCode, 0) << result.messages.toStdString();
        EXPECT_TRUE(QFileInfo::exists(m_folder + u"A.CNT"_qs)) << result.messages.toStdString();
    }

    // Holds the arguments of the latest compile, since the script overwrites its file on each
    // start. Skipping empty parts removes the one after the final newline; an argument that was
    // itself empty would vanish too.
    QStringList Arguments() const {
        return QString::fromUtf8(vektest::readFile(m_programs + u"arguments"_qs))
            .split(u'\n', Qt::SkipEmptyParts);
    }
    // Compiles the pattern "A", accepting the compile options that a fresh
    // store asks for first.
    bool CompileA() {
        vektest::whenModal<velmar::CCompileOptionsDlg>(
            [](velmar::CCompileOptionsDlg& dialog) { dialog.accept(); });
        // "A" is the base name of m_path, and the results follow it: A.CNT, A_EXP.BMP and the
        // other side files appear in m_folder.
        return m_machine->ExecuteCompile(&m_window, u"A"_qs);
    }

    std::unique_ptr<expandtest::TestMachine> m_machine;
    velmartest::MessageLog m_window;
    const QString m_programs = vektest::scratchFolder();
    const QString m_folder = vektest::scratchFolder();
    // Built from m_folder, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    const QString m_path = m_folder + u"A.VEK"_qs;
};

TEST_F(ExpandCompile, TheLibraryReadsTheEditorsCanvasesBackByteForByte) {
    int value = 1;
    for (const QString& view : {u"VIEW_TYPE_KNIT"_qs, u"VIEW_TYPE_INTARSIA"_qs,
                                u"VIEW_TYPE_JACQUARD"_qs, u"VIEW_TYPE_FUNC_LINE"_qs}) {
        // Rows 0, 7, 14 up to 252 get one mark each, 37 per view. The needle is the row modulo 40,
        // so row 49 marks needle 9, and no two marks of a view share a needle. A shifted, mirrored
        // or flipped canvas would therefore not compare equal.
        for (int row = 0; row < kCompileDrawnRows; row += 7) {
            m_machine->Cell(view, row, static_cast<std::uint32_t>(row % 40),
                            static_cast<std::uint8_t>(value));
        }
        // The views are marked with 1, 2, 3 and 4 in turn, so two canvases read into each other's
        // slots are noticed.
        ++value;
    }
    ASSERT_TRUE(Save());

    platform::StorageResult<platform::CompoundFileReader> file =
        platform::CompoundFileReader::open(m_path, compile::MaxPatternDocumentBytes);
    ASSERT_TRUE(file);
    platform::StorageResult<QByteArray> contents =
        file->readStream(platform::kContentsStream, compile::MaxPatternDocumentBytes);
    ASSERT_TRUE(contents);
    platform::ArchiveReader archive(*contents);
    compile::tagHcdBufferInfo set;
    compile::tagMachineCompileInfo info;
    compile::tagCompileDocument document;
    ASSERT_NO_THROW(compile::ReadPatternDocument(archive, set, info, document));
    // Bytes left over would mean that the writer and the reader disagree about the layout, even if
    // the fields read so far look right.
    EXPECT_TRUE(archive.atEnd());
    EXPECT_EQ(info.texts[1], m_machine->GetMachineName());

    for (const auto& [view, slot] : {std::pair{u"VIEW_TYPE_KNIT"_qs, compile::KnitImageSlot},
                                     {u"VIEW_TYPE_INTARSIA"_qs, compile::IntarsiaImageSlot},
                                     {u"VIEW_TYPE_JACQUARD"_qs, compile::JacquardImageSlot},
                                     {u"VIEW_TYPE_FUNC_LINE"_qs, compile::FuncLineImageSlot}}) {
        const QImage& bitmap = m_machine->Bitmap(view);
        const compile::tagDataBufferInfo& grid = set.parts[slot];
        ASSERT_EQ(grid.width, static_cast<std::uint32_t>(bitmap.width())) << view.toStdString();
        ASSERT_EQ(grid.height, static_cast<std::uint32_t>(bitmap.height())) << view.toStdString();
        // The grid is packed, with row y starting at y * width, whereas a QImage scan line may end
        // in padding. Hence the comparison goes row by row and covers just `width` bytes, one per
        // cell. Both sides are taken in memory order, without turning rows upside down.
        for (int y = 0; y < bitmap.height(); ++y) {
            const std::span<const std::uint8_t> cells(bitmap.constScanLine(y),
                                                      static_cast<std::size_t>(bitmap.width()));
            const std::span<const std::uint8_t> read =
                grid.bytes().subspan(static_cast<std::size_t>(y) * grid.width, grid.width);
            ASSERT_TRUE(std::equal(cells.begin(), cells.end(), read.begin()))
                << view.toStdString() << " memory row " << y;
        }
    }
}

TEST_F(ExpandCompile, AMicroColourIsCompiledFromTheRowsOfItsUwdItem) {
    DrawMicroRow(10, 40);

    ASSERT_TRUE(CompileA()) << vektest::boxTextList().join(u'\n').toStdString();
    const QStringList arguments = Arguments();
    ASSERT_FALSE(arguments.isEmpty());
    EXPECT_EQ(arguments.front(), u"EXP=1"_qs);
    const QImage expanded(m_folder + u"A_EXP.BMP"_qs, "BMP");
    EXPECT_EQ(expanded.height(), kCompileDrawnRows + 3);
    EXPECT_EQ(expanded.pixelIndex(5, expanded.height() - 1 - 13), 1) << "the fourth UWD row";
    EXPECT_EQ(expanded.pixelIndex(6, expanded.height() - 1 - 13), 0);
    EXPECT_TRUE(QFileInfo::exists(m_folder + u"A_EXP.OPT"_qs));
}

TEST_F(ExpandCompile, TheBuiltInPackageGivesThreeRowsThatTheCompileProgramCompiles) {
    constexpr int kRow = 10;
    // A jersey knitted with carrier 1.
    for (int row = 0; row < kCompileDrawnRows; ++row) {
        for (std::uint32_t needle = 0; needle < 40; ++needle) {
            m_machine->Cell(u"VIEW_TYPE_KNIT"_qs, row, needle, 1);
        }
        m_machine->FuncLine(row, 15, 1, 1);
    }
    // Colour 191 on needles 10 to 19 is given no user micro here, so its expansion comes from the
    // built-in package.
    for (std::uint32_t needle = 10; needle < 20; ++needle) {
        m_machine->Cell(u"VIEW_TYPE_KNIT"_qs, kRow, needle, 191);
    }
    ASSERT_TRUE(CompileA()) << vektest::boxTextList().join(u'\n').toStdString();
    const QImage expanded(m_folder + u"A_EXP.BMP"_qs, "BMP");
    // Stops the test if the image is too low for the lookups below, the highest of which reads row
    // 254 and so needs 255 lines.
    ASSERT_GE(expanded.height(), kCompileDrawnRows + 2);
    const auto colour = [&](int row, int needle) {
        return expanded.pixelIndex(needle, expanded.height() - 1 - row);
    };
    // The run's single row turns into rows 10, 11 and 12, each with its own colour. Both ends of
    // the run, needles 10 and 19, are checked. Drawn row 11 moves up by two to row 13, and the top
    // drawn row 252 to row 254.
    for (const auto& [row, knit] : {std::pair{kRow, 8}, {kRow + 1, 21}, {kRow + 2, 41}}) {
        EXPECT_EQ(colour(row, 10), knit) << row;
        EXPECT_EQ(colour(row, 19), knit) << row;
    }
    EXPECT_EQ(colour(kRow, 9), 1) << "the jersey beside the run";
    EXPECT_EQ(colour(kRow, 20), 1);
    EXPECT_EQ(colour(kRow + 1, 9), 0) << "the package's own rows knit only the run";
    EXPECT_EQ(colour(kRow + 3, 9), 1) << "the next drawn row";
    EXPECT_EQ(colour(kCompileDrawnRows + 1, 0), 1) << "the top drawn row, two rows up";

    // The compile program of the program folder, started as the plug-in
    // started the stand-in.
    const pellok::test::RunResult result = pellok::test::RunPellok3(Arguments());
    EXPECT_EQ(result.exitCode, 0) << result.messages.toStdString();
    EXPECT_TRUE(QFileInfo::exists(m_folder + u"A.CNT"_qs)) << result.messages.toStdString();
}

TEST_F(ExpandCompile, APatternWithoutMicrosIsCompiledAsDrawn) {
    // A leftover file is planted so that its absence afterwards shows the compile removed it, not
    // merely that it wrote none.
    vektest::writeFile(m_folder + u"A_EXP.BMP"_qs, "stale");
    ASSERT_TRUE(CompileA()) << vektest::boxTextList().join(u'\n').toStdString();
    EXPECT_FALSE(Arguments().contains(u"EXP=1"_qs));
    EXPECT_FALSE(QFileInfo::exists(m_folder + u"A_EXP.BMP"_qs));
    EXPECT_TRUE(vektest::boxTextList().isEmpty());
}

TEST_F(ExpandCompile, TwoCompilesWriteTheSameSideFilesWithZeroRowPadding) {
    // At one byte per cell a row of 41 takes 44 bytes in a BMP, which leaves three padding bytes
    // to check.
    constexpr int kPaddedWidth = 41;  // no multiple of 4: every BMP row is padded
    ASSERT_NO_FATAL_FAILURE(NewPattern(kPaddedWidth, 35));
    DrawMicroRow(10, kPaddedWidth);
    const QStringList files{u"A.*"_qs, u"A_EXP.*"_qs};
    ASSERT_TRUE(CompileA()) << vektest::boxTextList().join(u'\n').toStdString();
    const velmartest::FileSet first = velmartest::ReadFileSet(m_folder, files);
    std::vector<char> guard;
    // With the heap dirtied between the two compiles, padding taken from uninitialised memory
    // would show up as a difference between the file sets or as bytes other than zero in the
    // second.
    velmartest::DirtyTheHeap(guard);
    ASSERT_TRUE(CompileA()) << vektest::boxTextList().join(u'\n').toStdString();
    const velmartest::FileSet second = velmartest::ReadFileSet(m_folder, files);

    velmartest::ExpectSameFiles(first, second);
    for (const QString& name :
         {u"A_EXP.BMP"_qs, u"A_EXP.INA"_qs, u"A_EXP.JQD"_qs, u"A_EXP.OPT"_qs, u"A_EXP.PXP"_qs}) {
        velmartest::ExpectZeroRowPadding(second, name);
    }
    EXPECT_FALSE(second.contains(u"A_EXP.1X1"_qs)) << "the document has no back intarsia";
}

// A new pattern that starts with a ribbing 1x1 and two body revolutions is
// knittable as painted, and the compile program compiles it.
TEST_F(ExpandCompile, AStartRibbingPassesThePreCheckAndCompiles) {
    SetVelmarParameters(VelmarPreCheck, 1);
    SetVelmarParameters(VelmarCreateRibbing, 1);
    SetVelmarParameters(VelmarRibbing, 1);
    SetVelmarParameters(VelmarPackage, 0);
    SetVelmarParameters(VelmarNeedles, 20);
    SetVelmarParameters(VelmarRevolutions, 4);
    SetVelmarParameters(VelmarBodyRevolutions, 2);
    SetVelmarParameters(VelmarBodyType, 0);
    // Set up without NewPattern(), which would add an end mark on the top row. The ribbing
    // settings above have to be stored before Shaping(), which starts the new pattern from them.
    velmartest::UseShapedCanvases(30, 60);
    m_machine = std::make_unique<expandtest::TestMachine>(u"Morvalt"_qs, u"MV-52 3S"_qs);
    ASSERT_TRUE(m_machine->Shaping());
    m_machine->m_strDllPath = m_programs;
    ASSERT_TRUE(vektest::boxTextList().isEmpty())
        << vektest::boxTextList().join(u'\n').toStdString();

    EXPECT_TRUE(m_machine->PreCheck()) << vektest::boxTextList().join(u'\n').toStdString();
    ASSERT_TRUE(CompileA()) << vektest::boxTextList().join(u'\n').toStdString();
    const pellok::test::RunResult result = pellok::test::RunPellok3(Arguments());
    EXPECT_EQ(result.exitCode, 0) << result.messages.toStdString();
    EXPECT_TRUE(QFileInfo::exists(m_folder + u"A.CNT"_qs)) << result.messages.toStdString();
}

// A garment piece as the craft bill draws it, put into the pattern as the
// editor pastes it, passes the pre-check and the compile program compiles it.
TEST_F(ExpandCompile, ACraftBillPiecePassesThePreCheckAndCompiles) {
    SetVelmarParameters(VelmarPreCheck, 1);
    SetVelmarParameters(VelmarPackage, 0);
    ASSERT_NO_FATAL_FAILURE(NewPattern(60, 300));
    velmar::tagCraftCxFields fields;
    fields.StartNeedles = 20;
    fields.RibbingKind = 1;
    fields.RibbingSide = 0;
    fields.Ribbings = 4;
    fields.Rubbishs = 4;
    fields.NeckKind = -1;
    velmar::CraftCxPartRows parts;
    velmar::CraftCxRows& body = parts.Rows(velmar::PartLeftBody);
    velmar::tagCraftCx10DataRow row = body.NewRow();
    row.revolutions = 10;
    row.Times = 1;
    // `row` is a local copy, so its revolutions and Times reach the body part through this call
    // and not before.
    body.SetRowData(row, 0);
    const velmar::tagCraftCxSettings settings = velmar::LoadCraftCxSettings();
    velmar::CraftCxPattern pattern(*m_machine);
    ASSERT_EQ(pattern.Generate(
                  {.fields = fields, .settings = settings, .parts = parts, .machine = {}}, true),
              velmar::CraftCxGenerateResult::Drawn)
        << vektest::boxTextList().join(u'\n').toStdString();
    const QImage& knit = *pattern.Bitmap(velmar::CraftCxPattern::Knit);
    // Counts the cells that are not 0. With 20 start needles, more than 400 of them is over twenty
    // rows of that width, so a nearly blank piece fails here rather than passing because there was
    // little to compile.
    int drawn = 0;
    for (int y = 0; y < knit.height(); ++y) {
        for (int x = 0; x < knit.width(); ++x) {
            drawn += knit.pixelIndex(x, y) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(drawn, 20 * 20) << "waste, ribbing and body";
    std::list<stitchbed::BitmapInfoTag> bitmaps;
    pattern.GetBitmapList(bitmaps);
    ASSERT_NO_FATAL_FAILURE(PutInCanvases(bitmaps));
    ASSERT_TRUE(vektest::boxTextList().isEmpty())
        << vektest::boxTextList().join(u'\n').toStdString();
    ExpectCompiled();
}

// The craft bills of the final-piece goldens compile as they are drawn.
TEST_F(ExpandCompile, TheNeckBillsOfTheFinalPiecesCompile) {
    SetVelmarParameters(VelmarPreCheck, 1);
    SetVelmarParameters(VelmarPackage, 0);
    SetVelmarParameters(VelmarSystem, 0);
    const std::pair<const char*, velmartest::GarmentBill> bills[] = {
        {"v neck split in bands of 4", velmartest::VNeckSplitBill()},
        {"v neck as intarsia", velmartest::VNeckIntarsiaBill()},
        {"circle neck by its rubbish fall", velmartest::CircleNeckBill(2)}};
    for (const auto& [name, bill] : bills) {
        SCOPED_TRACE(name);
        // A new machine for each bill keeps the cells of the previous garment out of this one.
        ASSERT_NO_FATAL_FAILURE(NewPattern(60, 300));
        ASSERT_NO_FATAL_FAILURE(EnterCraftBill(bill));
        ExpectCompiled();
        // EnterCraftBill() asserts that no box has been shown, so whatever this compile reported
        // must be gone before the next bill.
        vektest::presenter().clear();
    }
}

// Each sample imported as the flat machine's File > Import reads it gives
// a document that the compile program and the compiler library both
// compile, as it is.
TEST_F(ExpandCompile, EverySampleImportsIntoADocumentThatBothCompilersCompile) {
    SetVelmarParameters(VelmarPackage, 0);
    const QDir samples(QStringLiteral(VEK_SAMPLES_FOLDER));
    const QStringList names = samples.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // A fixed count, because an empty or missing folder would let the loop pass without checking
    // anything. Adding a sample folder means raising it.
    ASSERT_EQ(names.size(), 4);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QDir sample(samples.filePath(name));
        const QString copies = vektest::scratchFolder();
        // The sample's files are copied together, so the import finds the companions of SWATCH.BMP
        // beside it and the samples folder itself stays untouched.
        for (const QString& file : sample.entryList(QDir::Files)) {
            vektest::writeFile(copies + file, vektest::readFile(sample.filePath(file)));
        }
        // The canvases are made as large as the sample's bitmap. An unreadable bitmap gives a null
        // image of size 0 x 0.
        const QSize size = QImage(copies + u"SWATCH.BMP"_qs).size();
        ASSERT_NO_FATAL_FAILURE(NewPattern(size.width(), size.height()));
        std::list<stitchbed::BitmapInfoTag> bitmaps;
        ASSERT_TRUE(m_machine->ImportFile(copies + u"SWATCH.BMP"_qs, bitmaps));
        EXPECT_EQ(bitmaps.size(), 3U) << "knit, intarsia and function line";
        ASSERT_NO_FATAL_FAILURE(PutInCanvases(bitmaps));
        ASSERT_TRUE(vektest::boxTextList().isEmpty())
            << vektest::boxTextList().join(u'\n').toStdString();

        ASSERT_TRUE(CompileA()) << vektest::boxTextList().join(u'\n').toStdString();
        const pellok::test::RunResult result = pellok::test::RunPellok3(Arguments());
        EXPECT_EQ(result.exitCode, 0) << result.messages.toStdString();
        // A warning fails the sample even when the exit code is 0. The first spelling is matched
        // in any case, the second exactly as written.
        EXPECT_FALSE(result.messages.contains(u"warning"_qs, Qt::CaseInsensitive) ||
                     result.messages.contains(u"waring"_qs))
            << result.messages.toStdString();

        // Reads the A.VEK that CompileA() has just saved, so the library and the compile program
        // are judged on the same document.
        EXPECT_EQ(CP_3(reinterpret_cast<const char16_t*>(m_path.utf16())), 1)
            << vektest::boxTextList().join(u'\n').toStdString();
        vektest::presenter().clear();
    }
}

// A circle neck opened by the c-neck split compiles with every technique:
// the row under the neck base keeps its right part and its carrier.
TEST_F(ExpandCompile, ACircleNeckSplitByEachTechniqueCompiles) {
    SetVelmarParameters(VelmarPreCheck, 1);
    SetVelmarParameters(VelmarPackage, 0);
    SetVelmarParameters(VelmarSystem, 0);
    // The mode goes into the bill, and each of the nine values from 0 to 8 gets a pattern of its
    // own. SCOPED_TRACE names the mode in a failure message.
    for (int mode = 0; mode <= 8; ++mode) {
        SCOPED_TRACE(mode);
        ASSERT_NO_FATAL_FAILURE(NewPattern(60, 300));
        ASSERT_NO_FATAL_FAILURE(EnterCraftBill(velmartest::CircleNeckBill(mode)));
        ExpectCompiled();
        vektest::presenter().clear();
    }
}

// The stream `name` of the saved pattern's file; nothing when it has none.
std::optional<QByteArray> SavedStream(const QString& path, QStringView name) {
    platform::StorageResult<platform::CompoundFileReader> file =
        platform::CompoundFileReader::open(path, stitchbed::kMaxDocumentBytes);
    // A file that can't be opened gives the same empty result as a stream that isn't there. A test
    // that expects no stream should therefore first show, as the one below does with "Contents",
    // that the file is readable.
    if (!file || !file->streamNames().contains(name)) {
        return std::nullopt;
    }
    platform::StorageResult<QByteArray> bytes = file->readStream(name, stitchbed::kMaxDocumentBytes);
    return bytes ? std::optional(*bytes) : std::nullopt;
}

TEST_F(ExpandCompile, FloatLineAreasAreSavedBesideContentsAndCompiledAfterReopening) {
    ASSERT_TRUE(Save());
    const std::optional<QByteArray> contents = SavedStream(m_path, u"Contents");
    ASSERT_TRUE(contents);
    EXPECT_FALSE(SavedStream(m_path, u"FTA")) << "no areas, no stream";

    velmartest::FakeCommandHost host;
    vektest::whenModal<velmar::CBuoyancyLineDlg>([&host](velmar::CBuoyancyLineDlg& dialog) {
        host.range = platform::Rect{2, 0, 10, 6};
        dialog.NewButton().click();
        dialog.CarrierButton(3).SetSelected(true);
        dialog.CollapseCheck().setChecked(true);
        dialog.accept();
    });
    ASSERT_TRUE(m_machine->ExecuteBuoyancyLine(host, nullptr));
    const std::vector<compile::tagBuoyancyLineArea> areas = m_machine->BuoyancyAreas();
    ASSERT_EQ(areas.size(), 1u);
    ASSERT_TRUE(Save());
    // Compared byte for byte with the stream saved before the area existed: the areas must go into
    // "FTA" and leave "Contents" alone.
    EXPECT_EQ(SavedStream(m_path, u"Contents"), contents) << "other readers see no change";
    const std::optional<QByteArray> floatLines = SavedStream(m_path, u"FTA");
    ASSERT_TRUE(floatLines);

    // Closed and opened again: the areas go with its next compile.
    ASSERT_NO_FATAL_FAILURE(NewPattern(40, kCompileDrawnRows));
    expandtest::MachineOnlyParts parts(*m_machine);
    const auto opened = tarvex::PatternDocumentStore::Open(m_path, parts);
    ASSERT_TRUE(opened) << opened.error().toStdString();
    EXPECT_EQ(m_machine->BuoyancyAreas(), areas);
    std::vector<compile::tagBuoyancyLineArea> compiled;
    // Takes the place of the real expansion: it keeps the areas from the compile record and
    // reports success without writing an expanded pattern. `compiled` is captured by reference and
    // has to live for as long as this machine may compile.
    m_machine->SetExpandConversion([&compiled](const QString&, compile::tagHcdBufferInfo&,
                                               const compile::tagMachineCompileParameter& record) {
        compiled = record.buoyancyAreas;
        return velmar::ExpandOutcome::Expanded;
    });
    ASSERT_TRUE(CompileA()) << vektest::boxTextList().join(u'\n').toStdString();
    EXPECT_EQ(compiled, areas);

    // A damaged stream refuses the document with the areas' own error.
    const std::array damaged{platform::CompoundStream{u"Contents"_qs, *contents},
                             platform::CompoundStream{u"FTA"_qs, floatLines->first(14)}};
    ASSERT_TRUE(platform::writeCompoundFile(m_path, damaged));
    ASSERT_NO_FATAL_FAILURE(NewPattern(40, kCompileDrawnRows));
    // `parts` was made for the machine that NewPattern() has just replaced, so the second opening
    // gets its own.
    expandtest::MachineOnlyParts again(*m_machine);
    const auto refused = tarvex::PatternDocumentStore::Open(m_path, again);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), u"fta memory err."_qs);
}

}  // namespace
