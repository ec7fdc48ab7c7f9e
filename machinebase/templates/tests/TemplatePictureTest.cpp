/*
 * Checks how a machine reads a single picture file into a list of bitmaps: the picture first, then
 * the function lines, then further views fetched by a hook that the machine overrides.
 * PictureMachine stands in for a real machine and records what the reading hands to it, while
 * pictureFile builds the bytes from a few variable fields. The fixture writes those bytes to a
 * scratch file, runs GetBitmapFromTPF on it and keeps the list between readings, so a case can
 * tell new entries from earlier ones. Refusals, cut files, resizing and memory use are covered
 * too.
 */
#include "machinebase/MachineKinds.h"
#include "machinebase/StitchbedType.h"
#include "machinebase/templates/ModifySizeDialog.h"
#include "machinebase/templates/TemplatePictureFile.h"
#include "machinebase/tests/EditMachine.h"
#include "machinebase/tests/TemplateBytes.h"
#include "machinebase/tests/TemplateEntries.h"
#include "platform/archive/Archive.h"
#include "platform/database/Database.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

using edittest::Cells;
using platform::ArchiveReader;
using stitchbed::BitmapInfoTag;
using templatetest::entriesOf;
using templatetest::Entry;
using templatetest::LayoutBytes;

// A machine type of number 2 with a yarn canvas and, unless told otherwise, a
// function-line canvas five columns wide. From version 0x204 on its files
// carry the further views named in `fileViews`, in that order.
class PictureMachine : public edittest::EditMachine {
public:
    // Each canvas has two rows, matching the height of the test picture. A negative width leaves
    // the function-line canvas out altogether, while 0 adds one without columns, for which no
    // bitmap can be made.
    explicit PictureMachine(int funcCanvasWidth = 5, int machineType = kFlatMachine)
        : m_machineType(machineType) {
        add(u"VIEW_TYPE_INVALID"_qs, Cells(2, "000"));
        if (funcCanvasWidth >= 0) {
            add(u"VIEW_TYPE_FUNC_LINE"_qs,
                Cells(2, std::string(static_cast<std::size_t>(funcCanvasWidth), '0')));
        }
        add(u"VIEW_TYPE_YARN"_qs, Cells(2, "000"));
    }

    int GetMachineType() override { return m_machineType; }

    // What TemplateSelectFunc received: the bitmap as it came, the stored
    // bytes and their width.
    struct FuncCall {
        const QImage* bitmap;
        Cells cells;
        QByteArray data;
        std::uint32_t width;
    };
    std::vector<FuncCall> funcCalls;

    // Keeps the bitmap's address as well as its text, so a case can check that the list later
    // holds this same image. The bitmap is left unchanged, which is why its entry stays all zeros.
    void TemplateSelectFunc(QImage* funcBitmap, std::span<const std::uint8_t> data,
                            std::uint32_t width) override {
        funcCalls.push_back({funcBitmap, vektest::textOfCanvas(*funcBitmap),
                             QByteArray(reinterpret_cast<const char*>(data.data()),
                                        static_cast<qsizetype>(data.size())),
                             width});
    }

    std::vector<QString> fileViews;
    std::vector<int> hookVersions;
    // Runs inside the hook, before it reads.
    std::function<void()> duringHook;

    using CStitchbedType::GetBitmapViewFromTPF;
    // The using line above keeps the overload for a single block visible, which this override
    // would otherwise hide. The version is noted before anything can throw, and the hook returns
    // true whatever the single reads return.
    bool GetBitmapViewFromTPF(int version, ArchiveReader& archive,
                              std::list<BitmapInfoTag>& bitmaps, int width, int height) override {
        hookVersions.push_back(version);
        if (duringHook) {
            duringHook();
        }
        if (version > 0x203) {
            for (const QString& view : fileViews) {
                GetBitmapViewFromTPF(archive, bitmaps, width, height, view, u"Column"_qs);
            }
        }
        return true;
    }

private:
    int m_machineType;
};

// The fields of a 3 x 2 picture file that the cases vary.
struct Fields {
    // The defaults describe a file that the default machine accepts, so a case names just the
    // field it is about.
    std::uint32_t version = 0x205;
    std::int32_t machineType = kFlatMachine;
    std::int32_t baseUnit = 0;
    std::int32_t func = 1;
    std::uint32_t funcWidth = 2;
    // Further-view blocks of 3 x 2 cells each.
    std::vector<QByteArray> views{};
};

const QByteArray kPicture("\x01\x02\x03\x04\x05\x06", 6);
const QByteArray kStitch("\x21\x22\x23\x24\x25\x26", 6);
const QByteArray kYarn("\x0A\x0B\x0C\x0D\x0E\x0F", 6);

QByteArray pictureFile(const Fields& fields) {
    LayoutBytes out;
    // Nine numbers of 4 bytes and a name of 10 make the header 46 bytes long, a figure that the
    // cases with cut files depend on.
    out.u32(fields.version).i32(fields.machineType).text(u"Rib"_qs);
    out.u32(3).u32(2);  // width, height
    out.i32(4).i32(1);  // type, show always
    out.i32(fields.baseUnit).i32(fields.func).u32(fields.funcWidth);
    out.raw(kPicture);
    if (fields.func != 0) {
        // Two rows of funcWidth bytes each. Eight bytes are at hand, so funcWidth may be at most 4
        // here. Without the flag no bytes are written, even if the header states a width.
        out.raw(QByteArray("\x11\x12\x13\x14\x15\x16\x17\x18", 8).first(2 * fields.funcWidth));
    }
    for (const QByteArray& view : fields.views) {
        out.raw(view);
    }
    return out.bytes;
}

// A further view of the file, then the one the machine has.
const Fields kTwoViews{.views = {kStitch, kYarn}};

std::vector<QString> viewTypesOf(const std::list<BitmapInfoTag>& bitmaps) {
    std::vector<QString> types;
    for (const BitmapInfoTag& entry : bitmaps) {
        types.push_back(entry.strViewType);
    }
    return types;
}

// Cells are written as one character each, with letters from 10 on, so the bytes 0x0A to 0x0F of
// kYarn read "abc" and "def".
const Entry kPictureEntry{u"VIEW_TYPE_INVALID"_qs, {"123", "456"}};
const Entry kYarnEntry{u"VIEW_TYPE_YARN"_qs, {"abc", "def"}};

// Counts the modal windows that come up while it lives, closing each one.
class ModalWatch {
public:
    ModalWatch() {
        // A dialog blocks its caller but runs an event loop of its own. The zero timer fires
        // inside that loop, so the window is counted and closed, and the blocked call can return.
        m_timer.callOnTimeout([this] {
            if (QWidget* window = QApplication::activeModalWidget()) {
                ++shown;
                window->close();
            }
        });
        m_timer.start(0);
    }

    int shown = 0;

private:
    QTimer m_timer;
};

// A line "<name> <number> kB" of the process's status.
long statusKiB(const QByteArray& name) {
    QFile status(u"/proc/self/status"_qs);
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The colon keeps a longer name with the same beginning from matching. From "VmHWM:   1234
        // kB" the part behind the colon is trimmed and split at the blank, which gives 1234.
        if (line.startsWith(name + ':')) {
            return line.mid(name.size() + 1).trimmed().split(' ').front().toLong();
        }
    }
    return -1;
}

// How far the peak resident memory of the process rose while `work` ran, in
// KiB; none where the peak cannot be reset first.
std::optional<long> peakMemoryGrowthKiB(const std::function<void()>& work) {
    // On Linux, writing 5 to this file sets the peak resident size back to the current one.
    // Without that, an earlier and higher peak would hide the growth. The file is unbuffered so
    // that write() itself reports whether the kernel took it.
    QFile clearRefs(u"/proc/self/clear_refs"_qs);
    if (!clearRefs.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        clearRefs.write("5") != 1) {
        return std::nullopt;
    }
    // Taken after the reset, so it is the level from which `work` starts.
    const long before = statusKiB("VmHWM");
    work();
    const long after = statusKiB("VmHWM");
    if (before < 0 || after < 0) {
        return std::nullopt;
    }
    return after - before;
}

class TemplatePicture : public ::testing::Test {
protected:
    // Each call overwrites the same file, but new entries go behind those already in `bitmaps`.
    // Cases that loop therefore clear the list themselves.
    bool read(PictureMachine& machine, const QByteArray& bytes, bool resize = false) {
        const QString path = vektest::scratchFolder() + u"Rib.TPF"_qs;
        vektest::writeFile(path, bytes);
        return machine.GetBitmapFromTPF(path, bitmaps, resize);
    }

    std::list<BitmapInfoTag> bitmaps;
};

TEST_F(TemplatePicture, ReadsThePictureTheFunctionLinesAndTheViewsTheMachineHas) {
    PictureMachine machine;
    // The machine has no stitch canvas, so that block yields no entry. Its six bytes must still be
    // consumed, or the yarn entry would show the stitch cells.
    machine.fileViews = {u"VIEW_TYPE_STITCH"_qs, u"VIEW_TYPE_YARN"_qs};

    ASSERT_TRUE(read(machine, pictureFile(kTwoViews)));

    ASSERT_EQ(machine.funcCalls.size(), 1U);
    const PictureMachine::FuncCall& call = machine.funcCalls.front();
    EXPECT_EQ(call.cells, Cells(2, "00000")) << "the canvas's width, cleared";
    // The file holds 2 x 2 function bytes although the canvas is five columns wide, so the stored
    // width has to travel with the data.
    EXPECT_EQ(call.data, QByteArray("\x11\x12\x13\x14", 4));
    EXPECT_EQ(call.width, 2U);

    const std::vector<Entry> expected{
        kPictureEntry, {u"VIEW_TYPE_FUNC_LINE"_qs, Cells(2, "00000")}, kYarnEntry};
    EXPECT_EQ(entriesOf(bitmaps), expected);
    // The same address means that the list holds the very image TemplateSelectFunc was given, so
    // whatever a machine draws there ends up in the entry.
    EXPECT_EQ(std::next(bitmaps.begin())->pBitmap.get(), call.bitmap);
    const QList<QRgb> palette = machine.GetCanvasPalette(u"VIEW_TYPE_INVALID"_qs)->colorTable();
    for (const BitmapInfoTag& entry : bitmaps) {
        EXPECT_EQ(entry.pBitmap->format(), QImage::Format_Indexed8);
        EXPECT_EQ(entry.pBitmap->colorTable(), palette);
        EXPECT_EQ(entry.nKind, 2);
        EXPECT_TRUE(entry.rcPlace.isEmpty());
    }
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(TemplatePicture, OnlyKnownVersionsOfTheSameMachineTypeAreRead) {
    struct Case {
        const char* name;
        Fields fields;
        bool read;
    };
    const Case cases[] = {
        {"0x100", {.version = 0x100}, true},
        {"0x204", {.version = 0x204}, true},
        {"0x205", {.version = 0x205}, true},
        {"0x206", {.version = 0x206}, false},
        {"a file of machine type 3", {.machineType = 3}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PictureMachine machine;
        bitmaps.clear();
        EXPECT_EQ(read(machine, pictureFile(test.fields)), test.read);
        if (test.read) {
            // The hook runs once and receives the version from the file. A refused file must not
            // reach it, as the other branch checks.
            EXPECT_EQ(machine.hookVersions,
                      std::vector<int>{static_cast<int>(test.fields.version)});
            EXPECT_EQ(viewTypesOf(bitmaps),
                      (std::vector<QString>{u"VIEW_TYPE_INVALID"_qs, u"VIEW_TYPE_FUNC_LINE"_qs}));
        } else {
            EXPECT_TRUE(machine.hookVersions.empty());
            EXPECT_TRUE(bitmaps.empty());
        }
    }
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(TemplatePicture, FunctionLinesNeedTheFlagAndAWidth) {
    struct Case {
        const char* name;
        std::int32_t func;
        std::uint32_t funcWidth;
    };
    const Case cases[] = {
        {"flag without a width", 1, 0},
        {"a width without the flag", 0, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PictureMachine machine;
        // The yarn block follows the picture directly in both files. Its cells come out right only
        // if no function bytes were skipped for a lone flag or a lone width.
        machine.fileViews = {u"VIEW_TYPE_YARN"_qs};
        bitmaps.clear();
        ASSERT_TRUE(
            read(machine,
                 pictureFile({.func = test.func, .funcWidth = test.funcWidth, .views = {kYarn}})));
        EXPECT_TRUE(machine.funcCalls.empty());
        EXPECT_EQ(entriesOf(bitmaps), (std::vector<Entry>{kPictureEntry, kYarnEntry}));
    }
}

TEST_F(TemplatePicture, AMachineWithoutFunctionLinesOrAMissingFileReadsNothing) {
    // The file itself is complete and has function lines; it is the machine that lacks a canvas
    // for them. The reading gives up before the hook.
    PictureMachine noFuncLine(-1);
    EXPECT_FALSE(read(noFuncLine, pictureFile({})));
    EXPECT_TRUE(noFuncLine.hookVersions.empty());

    PictureMachine machine;
    EXPECT_FALSE(
        machine.GetBitmapFromTPF(vektest::scratchFolder() + u"missing.TPF"_qs, bitmaps, false));

    EXPECT_TRUE(bitmaps.empty());
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(TemplatePicture, AFileLargerThanOneTemplateIsNotRead) {
    const QString path = vektest::scratchFolder() + u"large.TPF"_qs;
    vektest::writeFile(path, pictureFile({}));
    // Sparse: the padding behind the template takes no room on the disk.
    ASSERT_TRUE(QFile::resize(path, stitchbed::kMaxTemplatePictureFileBytes + 1));
    PictureMachine machine;
    EXPECT_FALSE(machine.GetBitmapFromTPF(path, bitmaps, false));
    EXPECT_TRUE(bitmaps.empty());
}

TEST_F(TemplatePicture, AHeaderClaimingMoreCellsThanTheFileHoldsIsRefusedBeforeAnyBitmap) {
    // A whole canvas, 16384 x 16384 cells, claimed by a file of 50 bytes.
    LayoutBytes out;
    out.u32(0x205).i32(kFlatMachine).text(u"Rib"_qs).u32(16384).u32(16384);
    out.i32(4).i32(1).i32(0).i32(0).u32(0).raw(kPicture.first(4));
    ASSERT_EQ(out.bytes.size(), 50);
    PictureMachine machine;
    // Starts as true, so the check below fails unless the reading really ran and returned false.
    bool wasRead = true;
    const std::optional<long> growth =
        peakMemoryGrowthKiB([&] { wasRead = read(machine, out.bytes); });
    EXPECT_FALSE(wasRead);
    EXPECT_TRUE(bitmaps.empty());
    if (!growth) {
        GTEST_SKIP() << "the peak memory of the process cannot be reset here";
    }
    // At one byte a cell, 16384 x 16384 cells would take 256 MiB. A limit of 16 MiB leaves room
    // for ordinary allocations and still shows a bitmap that was made and filled too early.
    EXPECT_LT(*growth, 16 * 1024) << "KiB taken to refuse the file";
}

TEST_F(TemplatePicture, AFailedReadingKeepsWhatItHadAppendedExceptAPictureLeftAlone) {
    // The header takes 46 bytes, the picture 6, the function lines 4 and each
    // further view 6.
    const QByteArray file = pictureFile(kTwoViews);
    ASSERT_EQ(file.size(), 68);
    struct Case {
        const char* name;
        QByteArray bytes;
        int funcCanvasWidth;
        std::vector<QString> kept;
    };
    // The parts end at bytes 46, 52, 56, 62 and 68. A cut at 55 lacks one function byte and keeps
    // the picture, and a cut at 67 lacks the last yarn cell and keeps both earlier entries. With a
    // canvas of no columns the file is whole, yet the picture goes too.
    const Case cases[] = {
        {"ends in the header", file.first(30), 5, {}},
        {"ends in the picture", file.first(50), 5, {}},
        {"ends in the function lines", file.first(55), 5, {u"VIEW_TYPE_INVALID"_qs}},
        {"ends in a view", file.first(67), 5, {u"VIEW_TYPE_INVALID"_qs, u"VIEW_TYPE_FUNC_LINE"_qs}},
        {"no function-line bitmap can be made", file, 0, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PictureMachine machine(test.funcCanvasWidth);
        machine.fileViews = {u"VIEW_TYPE_STITCH"_qs, u"VIEW_TYPE_YARN"_qs};
        bitmaps.clear();
        EXPECT_FALSE(read(machine, test.bytes));
        EXPECT_EQ(viewTypesOf(bitmaps), test.kept);
    }
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(TemplatePicture, ADatabaseErrorInTheHookIsShown) {
    PictureMachine machine;
    // The exception must be caught inside GetBitmapFromTPF, which turns it into a message box and
    // a false result. The two entries appended before the hook stay in the list.
    machine.duringHook = [] { throw platform::db::DatabaseError(u"database is locked"_qs); };

    EXPECT_FALSE(read(machine, pictureFile({})));

    ASSERT_EQ(vektest::presenter().boxes().size(), 1U);
    EXPECT_EQ(vektest::presenter().boxes().front().text, u"database is locked"_qs);
    EXPECT_EQ(viewTypesOf(bitmaps),
              (std::vector<QString>{u"VIEW_TYPE_INVALID"_qs, u"VIEW_TYPE_FUNC_LINE"_qs}));
}

TEST_F(TemplatePicture, WithoutResizeOrBaseUnitTheFileKeepsItsSize) {
    struct Case {
        const char* name;
        bool resize;
        std::int32_t baseUnit;
    };
    // The size dialog needs both conditions, a request to resize and a base unit in the file. Each
    // case meets just one of them.
    const Case cases[] = {
        {"a base unit read without resizing", false, 1},
        {"resizing what is no base unit", true, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PictureMachine machine;
        bitmaps.clear();
        const ModalWatch dialogs;
        ASSERT_TRUE(read(machine, pictureFile({.baseUnit = test.baseUnit}), test.resize));
        EXPECT_EQ(dialogs.shown, 0);
        ASSERT_EQ(bitmaps.size(), 2U);
        EXPECT_EQ(bitmaps.front().pBitmap->size(), QSize(3, 2));
        EXPECT_EQ(bitmaps.back().pBitmap->size(), QSize(5, 2));
    }
}

TEST_F(TemplatePicture, AResizedBaseUnitIsTiledAndACancelledOneTakesItsEntriesBack) {
    PictureMachine machine;
    // Has to be set up before read(), which does not return until the dialog is closed.
    vektest::whenModal<stitchbed::CModifySizeDlg>([](stitchbed::CModifySizeDlg& dialog) {
        EXPECT_EQ(dialog.m_nOldWidth, 3);
        EXPECT_EQ(dialog.m_nOldHeight, 2);
        dialog.findChild<QLineEdit*>(u"newWidth"_qs)->setText(u"4"_qs);
        dialog.findChild<QLineEdit*>(u"newHeight"_qs)->setText(u"3"_qs);
        dialog.findChild<QPushButton*>(u"ok"_qs)->click();
    });
    ASSERT_TRUE(read(machine, pictureFile({.baseUnit = 1}), true));
    // Cells repeat from the top left corner: at 4 x 3 column 3 shows column 0 again and row 2
    // shows row 0, so "123" becomes "1231" and comes back as the last row. The function lines
    // follow the new height but keep the canvas's width of 5.
    EXPECT_EQ(entriesOf(bitmaps),
              (std::vector<Entry>{{u"VIEW_TYPE_INVALID"_qs, {"1231", "4564", "1231"}},
                                  {u"VIEW_TYPE_FUNC_LINE"_qs, Cells(3, "00000")}}));

    vektest::whenModal<stitchbed::CModifySizeDlg>(
        [](stitchbed::CModifySizeDlg& dialog) { dialog.reject(); });
    const std::vector<Entry> before = entriesOf(bitmaps);
    // The list still holds the two entries of the first reading, so a cancel that cleared the
    // whole list would be noticed.
    EXPECT_FALSE(read(machine, pictureFile({.baseUnit = 1}), true));
    EXPECT_EQ(entriesOf(bitmaps), before) << "only what this reading appended is taken back";
}

TEST_F(TemplatePicture, OneBlockIsReadOnlyIntoABitmapOfItsSize) {
    PictureMachine machine;
    QImage fits(3, 2, QImage::Format_Indexed8);
    QImage narrow(2, 2, QImage::Format_Indexed8);
    QImage wide(4, 2, QImage::Format_Indexed8);
    QImage rgb(3, 2, QImage::Format_RGB32);
    ArchiveReader archive(kPicture);

    // The cast gives all four elements one type; a bare nullptr would keep the list's type from
    // being deduced. QImage pads its rows to 4 bytes, so widths 2, 3 and 4 take equally long rows
    // in this format and have to be told apart by the width itself.
    for (QImage* refused : {static_cast<QImage*>(nullptr), &narrow, &wide, &rgb}) {
        EXPECT_FALSE(machine.GetBitmapFromTPF(archive, refused, 3, 2, u"VIEW_TYPE_YARN"_qs));
        // The archive is shared by all attempts, so a refusal that consumed bytes would spoil the
        // good reading below.
        EXPECT_EQ(archive.position(), 0);
    }
    ASSERT_TRUE(machine.GetBitmapFromTPF(archive, &fits, 3, 2, u"VIEW_TYPE_YARN"_qs));
    EXPECT_EQ(vektest::textOfCanvas(fits), (Cells{"123", "456"}));
    EXPECT_TRUE(archive.atEnd());
}

}  // namespace
