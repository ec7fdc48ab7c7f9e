/*
 * Checks how a machine type turns a stored template row into bitmaps, and how template IDs map to
 * menu commands and back. Typically a test writes a row of known bytes, runs TemplateSelect on a
 * SelectMachine bound to a connection, and compares the resulting list with rows of digits, one
 * digit per cell. SelectMachine overrides two hooks: one records what arrives for the function
 * lines, the other names the column of the yarn canvas. A counted selection also raises UseTimes
 * and, for a base unit, runs the size dialog, so the dialog's answer has to be registered before
 * the call.
 */
#include "machinebase/StitchbedType.h"
#include "machinebase/templates/ModifySizeDialog.h"
#include "machinebase/templates/TemplateBitmaps.h"
#include "machinebase/templates/TemplateColumns.h"
#include "machinebase/templates/TemplateMenu.h"
#include "machinebase/tests/EditMachine.h"
#include "machinebase/tests/TemplateEntries.h"
#include "machinebase/tests/TemplateLibrary.h"
#include "tests/support/ModalWindow.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using edittest::Cells;
using platform::db::Connection;
using platform::db::Recordset;
using platform::db::Value;
using stitchbed::BitmapInfoTag;
using stitchbed::bytesOf;
using templatetest::entriesOf;
using templatetest::Entry;
using templatetest::Row;

// A machine type with a function-line canvas five columns wide and a yarn
// canvas that it keeps in the column YarnData.
class SelectMachine : public edittest::EditMachine {
public:
    // Works on the caller's connection, which must outlive the machine. The function-line canvas
    // is 5 wide while the rib's picture is 3 and its function data 2 wide, so a width taken from
    // the wrong source shows in the result. VIEW_TYPE_STITCH is not added here, and tests rely on
    // the machine having no such canvas.
    explicit SelectMachine(Connection* connection, bool funcLine = true) {
        m_pConnection = connection;
        add(u"VIEW_TYPE_INVALID"_qs, Cells(2, "0000"));
        if (funcLine) {
            add(u"VIEW_TYPE_FUNC_LINE"_qs, Cells(2, "00000"));
        }
        add(u"VIEW_TYPE_YARN"_qs, Cells(2, "0000"));
    }

    using CStitchbedType::TemplateSelectView;

    // What TemplateSelectFunc received: the stored bytes, their width and the
    // bitmap as it came.
    struct FuncCall {
        // Copied out of the span, which only refers to bytes owned elsewhere and possibly gone
        // when the test looks.
        QByteArray data;
        std::uint32_t width;
        Cells bitmap;
    };
    // One element per call, in call order; empty means that no function lines were handed over.
    std::vector<FuncCall> funcCalls;

    // Stands in for the drawing of function lines: it records its input and leaves a mark instead
    // of a real picture.
    void TemplateSelectFunc(QImage* funcBitmap, std::span<const std::uint8_t> data,
                            std::uint32_t width) override {
        // The canvas text is taken before the mark below is set, so the record shows the bitmap in
        // the state in which it arrived.
        funcCalls.push_back({QByteArray(reinterpret_cast<const char*>(data.data()),
                                        static_cast<qsizetype>(data.size())),
                             width, vektest::textOfCanvas(*funcBitmap)});
        // Marks the first cell with 9. A result of "90000" then proves that the bitmap passed here
        // is the one that ends up in the list.
        funcBitmap->scanLine(0)[0] = 9;
    }

    // Asks for two further canvases and ignores both answers, so a canvas that cannot be read is
    // left out without failing the whole selection.
    bool TemplateSelectView(const Recordset& row, std::list<BitmapInfoTag>& bitmaps, int width,
                            int height) override {
        // The column is written in lower case although the table calls it YarnData; the yarn
        // bitmap is still expected, so the lookup must not depend on case.
        TemplateSelectView(row, bitmaps, width, height, u"VIEW_TYPE_YARN"_qs, u"yarndata"_qs);
        // Names a column that does exist, for a canvas the machine lacks. No entry may come from
        // this call.
        TemplateSelectView(row, bitmaps, width, height, u"VIEW_TYPE_STITCH"_qs, u"YarnData"_qs);
        return true;
    }
};

// Adds the yarn column to the test library's table and supplies a template whose every part has
// cells that can be told apart.
class TemplateSelection : public templatetest::TemplateLibrary {
protected:
    TemplateSelection() { m_db.execute(u"ALTER TABLE Template ADD COLUMN YarnData BLOB"_qs); }

    // A 3 x 2 rib with two function-line columns and a yarn canvas.
    std::int64_t insertRib(int baseUnit = 0) {
        // The picture needs 3 x 2 = 6 bytes and the function data 2 x 2 = 4. The use count starts
        // at 4 and the type is 2. The byte literals are measured up to their first zero byte, so
        // none of these cells may be 0.
        const std::int64_t id = insert({u"Rib"_qs,
                                        {},
                                        0,
                                        3,
                                        2,
                                        4,
                                        2,
                                        baseUnit,
                                        0,
                                        1,
                                        2,
                                        QByteArray("\x01\x02\x01\x02\x01\x02"),
                                        QByteArray("\x05\x06\x07\x08")});
        // The row type used by insert has no field for the yarn canvas, so its six cells are added
        // in a second step.
        m_db.execute(u"UPDATE Template SET YarnData = ? WHERE ID = ?"_qs,
                     {QByteArray("\x03\x03\x03\x04\x04\x04"), id});
        return id;
    }

    // Read through m_db with a new query each time, so it shows what is stored now and not what a
    // machine holds. The ID must exist, since field 0 of the first row is taken.
    Value useTimes(std::int64_t id) {
        return Recordset::open(m_db, u"SELECT UseTimes FROM Template WHERE ID = ?"_qs, {id})
            .field(0);
    }

    // The column name is joined into the statement because SQL parameters can stand only for
    // values; the value and the ID are bound.
    void setColumn(std::int64_t id, const QString& column, const Value& value) {
        m_db.execute(u"UPDATE Template SET "_qs + column + u" = ? WHERE ID = ?"_qs, {value, id});
    }
};

TEST_F(TemplateSelection, ReadsThePictureTheFunctionLinesAndTheMachinesCanvases) {
    const std::int64_t id = insertRib();
    SelectMachine machine(&m_db);
    std::list<BitmapInfoTag> bitmaps;
    ASSERT_TRUE(machine.TemplateSelect(static_cast<std::uint32_t>(id), bitmaps, false));

    // Stored bytes 1 2 1 2 1 2 split into rows of three give "121" and "212". The function-line
    // entry has the canvas's width of 5 and the template's height of 2. The order is fixed:
    // picture, function lines, further canvases.
    EXPECT_EQ(entriesOf(bitmaps),
              (std::vector<Entry>{{u"VIEW_TYPE_INVALID"_qs, {"121", "212"}},
                                  {u"VIEW_TYPE_FUNC_LINE"_qs, {"90000", "00000"}},
                                  {u"VIEW_TYPE_YARN"_qs, {"333", "444"}}}));
    ASSERT_EQ(machine.funcCalls.size(), 1U);
    EXPECT_EQ(machine.funcCalls[0].data, QByteArray("\x05\x06\x07\x08"));
    // This is the width of the stored data, 2, and not that of the 5-wide bitmap; without it the
    // four bytes could not be split into rows.
    EXPECT_EQ(machine.funcCalls[0].width, 2U);
    EXPECT_EQ(machine.funcCalls[0].bitmap, Cells(2, "00000")) << "it starts cleared";
    // The entries must share the palette of the machine's canvas, because an indexed image holds
    // only palette positions.
    const QList<QRgb> palette = machine.GetCanvasPalette({})->colorTable();
    for (const BitmapInfoTag& bitmap : bitmaps) {
        EXPECT_EQ(bitmap.pBitmap->format(), QImage::Format_Indexed8);
        EXPECT_EQ(bitmap.pBitmap->colorTable(), palette);
        EXPECT_EQ(bitmap.nKind, 2);
        EXPECT_TRUE(bitmap.rcPlace.isEmpty());
    }
    EXPECT_EQ(useTimes(id), Value(4)) << "an uncounted selection changes nothing";
}

TEST_F(TemplateSelection, TheShippedStandardTemplatesReadWholeUnderTheirTypes) {
    Connection shipped;
    // Opened read-only, so the selections below pass false: counting a use would have to write.
    shipped.open(vektest::programFolder() + u"Velmar.db"_qs, Connection::Mode::ReadOnly);
    SelectMachine machine(&shipped);
    Recordset rows = Recordset::open(
        shipped,
        u"SELECT Template.* FROM Template JOIN TemplateType ON TypeId = TemplateType.ID"_qs);
    // Guards the loop below, which would pass without checking anything if the query returned no
    // rows.
    ASSERT_GE(rows.recordCount(), 8);
    // The join drops a template whose type does not exist. Equal counts with the plain table
    // therefore show that each template's TypeId is known.
    EXPECT_EQ(rows.recordCount(),
              Recordset::open(shipped, u"SELECT * FROM Template"_qs).recordCount());
    for (; !rows.isEOF(); rows.moveNext()) {
        const QString name = rows.field(u"TemplateName"_qs).toString();
        EXPECT_EQ(rows.field(u"IsStandard"_qs), Value(1)) << name.toStdString();
        EXPECT_FALSE(rows.field(u"TemplateNameChn"_qs).toString().isEmpty()) << name.toStdString();
        std::list<BitmapInfoTag> bitmaps;
        ASSERT_TRUE(machine.TemplateSelect(static_cast<std::uint32_t>(rows.field(u"ID"_qs).toInt()),
                                           bitmaps, false))
            << name.toStdString();
        // The first entry is the main picture, whose size must come from the row and not from the
        // machine's canvas.
        EXPECT_EQ(bitmaps.front().pBitmap->size(), QSize(rows.field(u"ImageWidth"_qs).toInt(),
                                                         rows.field(u"ImageHeight"_qs).toInt()));
        const QByteArray* picture = bytesOf(rows.field(u"ImageData"_qs));
        ASSERT_NE(picture, nullptr);
        // Stored pictures hold exactly one byte per cell with no padding between rows, unlike
        // QImage, which pads its scan lines to four bytes.
        EXPECT_EQ(picture->size(),
                  qsizetype{bitmaps.front().pBitmap->width()} * bitmaps.front().pBitmap->height())
            << name.toStdString();
    }
}

TEST_F(TemplateSelection, EachCountedSelectionRaisesTheUseByOne) {
    const std::int64_t id = insertRib();
    SelectMachine machine(&m_db);
    // The rib starts at 4 uses, so the first counted selection stores 5 and the second 6.
    for (int expected : {5, 6}) {
        std::list<BitmapInfoTag> bitmaps;
        ASSERT_TRUE(machine.TemplateSelect(static_cast<std::uint32_t>(id), bitmaps, true));
        EXPECT_EQ(useTimes(id), Value(expected));
    }
}

TEST_F(TemplateSelection, AUseThatCannotBeCountedIsShownButTheTemplateIsRead) {
    const std::int64_t id = insertRib();
    Connection readOnly;
    // A second connection to the same database file. Reading the template works through it, but
    // the update of UseTimes is refused.
    readOnly.open(m_path, Connection::Mode::ReadOnly);
    SelectMachine machine(&readOnly);
    std::list<BitmapInfoTag> bitmaps;
    // The count is secondary: its failure shows one message, yet the call succeeds and delivers
    // all three bitmaps.
    EXPECT_TRUE(machine.TemplateSelect(static_cast<std::uint32_t>(id), bitmaps, true));
    EXPECT_EQ(bitmaps.size(), 3U);
    ASSERT_EQ(vektest::presenter().boxes().size(), 1U) << "the database's own words";
    EXPECT_EQ(useTimes(id), Value(4));
}

TEST_F(TemplateSelection, WithoutAUsablePictureNothingIsRead) {
    const std::int64_t id = insertRib();
    SelectMachine machine(&m_db);
    // Starts with one entry so that a failing call that clears or extends the list is noticed.
    std::list<BitmapInfoTag> bitmaps(1);
    // The rib is the only row, so the next ID has none.
    EXPECT_FALSE(machine.TemplateSelect(static_cast<std::uint32_t>(id + 1), bitmaps, true));
    EXPECT_EQ(bitmaps.size(), 1U) << "the list is left as it was";

    // The text has the right length of six characters but is not a blob, and the last blob has 1
    // of the 6 bytes needed.
    for (const Value& picture : {Value::null(), Value(u"121212"_qs), Value(QByteArray("\x01"))}) {
        setColumn(id, u"ImageData"_qs, picture);
        std::list<BitmapInfoTag> none;
        EXPECT_FALSE(machine.TemplateSelect(static_cast<std::uint32_t>(id), none, true));
        EXPECT_TRUE(none.empty());
        // Counting was asked for, yet the count stays 4: a use may be stored only once the picture
        // is known to be readable.
        EXPECT_EQ(useTimes(id), Value(4));
    }
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(TemplateSelection, FunctionLinesComeOnlyWhenStoredWholeForAFunctionLineCanvas) {
    struct Case {
        const char* what;
        QString column;
        Value value;
        bool funcLine;
    };
    // Each case spoils one condition of the otherwise complete rib. The short data has 3 of the 2
    // x 2 = 4 bytes. The last case stores the flag's existing value again, so that only the
    // machine's canvas differs.
    const Case cases[] = {
        {"no function flag", u"IsFunc"_qs, 0, true},
        {"no function width", u"FuncWidth"_qs, 0, true},
        {"no function data", u"FuncData"_qs, Value::null(), true},
        {"short function data", u"FuncData"_qs, QByteArray("\x05\x06\x07"), true},
        {"no function-line canvas", u"IsFunc"_qs, 1, false},
    };
    for (const Case& c : cases) {
        // Starts each case from a single unspoiled row, so that one case's change cannot reach the
        // next.
        m_db.execute(u"DELETE FROM Template"_qs);
        const std::int64_t id = insertRib();
        setColumn(id, c.column, c.value);
        SelectMachine machine(&m_db, c.funcLine);
        std::list<BitmapInfoTag> bitmaps;
        ASSERT_TRUE(machine.TemplateSelect(static_cast<std::uint32_t>(id), bitmaps, false))
            << c.what;
        EXPECT_EQ(entriesOf(bitmaps), (std::vector<Entry>{{u"VIEW_TYPE_INVALID"_qs, {"121", "212"}},
                                                          {u"VIEW_TYPE_YARN"_qs, {"333", "444"}}}))
            << c.what;
        // The hook must not even be called, since it would be handed data that does not fill its
        // rows.
        EXPECT_TRUE(machine.funcCalls.empty()) << c.what;
    }
}

TEST_F(TemplateSelection, AFurtherCanvasNeedsTheMachinesCanvasTheColumnAndItsCells) {
    const std::int64_t id = insertRib();
    SelectMachine machine(&m_db);
    Recordset row = Recordset::open(m_db, u"SELECT * FROM Template WHERE ID = ?"_qs, {id});
    std::list<BitmapInfoTag> bitmaps;
    // Calls the overload with type and column directly. The canvas type is matched without regard
    // to case, and the entry keeps the spelling of the caller, as the last check shows.
    EXPECT_TRUE(
        machine.TemplateSelectView(row, bitmaps, 3, 2, u"view_type_yarn"_qs, u"YarnData"_qs));
    EXPECT_FALSE(
        machine.TemplateSelectView(row, bitmaps, 3, 2, u"VIEW_TYPE_STITCH"_qs, u"YarnData"_qs));
    EXPECT_FALSE(
        machine.TemplateSelectView(row, bitmaps, 3, 2, u"VIEW_TYPE_YARN"_qs, u"StitchData"_qs));
    // A size of 3 x 3 needs 9 cells and the column holds 6.
    EXPECT_FALSE(
        machine.TemplateSelectView(row, bitmaps, 3, 3, u"VIEW_TYPE_YARN"_qs, u"YarnData"_qs))
        << "fewer cells than the size asks";
    setColumn(id, u"YarnData"_qs, Value::null());
    // Opened again after the change so that the row surely carries the null.
    Recordset nullRow = Recordset::open(m_db, u"SELECT * FROM Template WHERE ID = ?"_qs, {id});
    EXPECT_FALSE(
        machine.TemplateSelectView(nullRow, bitmaps, 3, 2, u"VIEW_TYPE_YARN"_qs, u"YarnData"_qs));
    // One entry in total: the four refused calls added nothing to the shared list.
    EXPECT_EQ(entriesOf(bitmaps), (std::vector<Entry>{{u"view_type_yarn"_qs, {"333", "444"}}}));
}

TEST_F(TemplateSelection, ACountedBaseUnitIsTiledToTheSizeTheUserChooses) {
    const std::int64_t id = insertRib(1);
    SelectMachine machine(&m_db);
    std::list<BitmapInfoTag> uncounted;
    ASSERT_TRUE(machine.TemplateSelect(static_cast<std::uint32_t>(id), uncounted, false))
        << "no dialog runs for an uncounted selection";
    EXPECT_EQ(uncounted.front().pBitmap->size(), QSize(3, 2));

    // Registered before the counted call, because the dialog is modal and TemplateSelect goes on
    // only after it has been answered.
    vektest::whenModal<stitchbed::CModifySizeDlg>([](stitchbed::CModifySizeDlg& dialog) {
        EXPECT_EQ(dialog.m_nOldWidth, 3);
        EXPECT_EQ(dialog.m_nOldHeight, 2);
        dialog.findChild<QLineEdit*>(u"newWidth"_qs)->setText(u"5"_qs);
        dialog.findChild<QLineEdit*>(u"newHeight"_qs)->setText(u"3"_qs);
        dialog.findChild<QPushButton*>(u"ok"_qs)->click();
    });
    std::list<BitmapInfoTag> tiled;
    ASSERT_TRUE(machine.TemplateSelect(static_cast<std::uint32_t>(id), tiled, true));
    // Column x repeats stored column x mod 3, so "121" becomes "12112", and row 2 repeats row 0.
    // Function lines repeat in height only and keep the canvas's width of 5. The mark 9 comes back
    // in row 2, so tiling works on the bitmap that TemplateSelectFunc has already filled.
    EXPECT_EQ(entriesOf(tiled),
              (std::vector<Entry>{{u"VIEW_TYPE_INVALID"_qs, {"12112", "21221", "12112"}},
                                  {u"VIEW_TYPE_FUNC_LINE"_qs, {"90000", "00000", "90000"}},
                                  {u"VIEW_TYPE_YARN"_qs, {"33333", "44444", "33333"}}}));

    // Cancelling makes the call return false, but the bitmaps already read stay in the list
    // untiled.
    vektest::whenModal<stitchbed::CModifySizeDlg>(
        [](stitchbed::CModifySizeDlg& dialog) { dialog.reject(); });
    std::list<BitmapInfoTag> cancelled;
    EXPECT_FALSE(machine.TemplateSelect(static_cast<std::uint32_t>(id), cancelled, true));
    EXPECT_EQ(entriesOf(cancelled), entriesOf(uncounted)) << "kept at the stored size";
    // From 4 the tiled selection leads to 5 and the cancelled one to 6; a use is counted whatever
    // the dialog's outcome.
    EXPECT_EQ(useTimes(id), Value(6)) << "both counted selections were counted";
}

TEST_F(TemplateSelection, ACountedBaseUnitThatIsNotTiledIsNotChosen) {
    const std::int64_t id = insertRib(1);
    SelectMachine machine(&m_db);
    bool stayedOpen = false;
    vektest::whenModal<stitchbed::CModifySizeDlg>([&](stitchbed::CModifySizeDlg& dialog) {
        // 30000 x 30000 gives 900000000 cells, well over the limit of 268435456.
        dialog.findChild<QLineEdit*>(u"newWidth"_qs)->setText(u"30000"_qs);
        dialog.findChild<QLineEdit*>(u"newHeight"_qs)->setText(u"30000"_qs);
        dialog.findChild<QPushButton*>(u"ok"_qs)->click();
        // Noted inside the handler, because the dialog is gone when TemplateSelect returns. It
        // must then be rejected here, or the modal call would not end.
        stayedOpen = dialog.isVisible();
        dialog.reject();
    });
    std::list<BitmapInfoTag> pastACanvas;
    EXPECT_FALSE(machine.TemplateSelect(static_cast<std::uint32_t>(id), pastACanvas, true));
    EXPECT_TRUE(stayedOpen) << "more cells than a canvas holds";
    ASSERT_EQ(vektest::presenter().boxes().size(), 1U);
    EXPECT_EQ(vektest::presenter().boxes()[0].text,
              u"The new size has more cells than a canvas can hold (at most 268435456)."_qs);
    EXPECT_EQ(pastACanvas.front().pBitmap->size(), QSize(3, 2));

    // A further canvas that the machine hands back in 32 bits cannot be tiled.
    class UntileableMachine : public SelectMachine {
    public:
        using SelectMachine::SelectMachine;
        using SelectMachine::TemplateSelectView;
        // Keeps the yarn canvas of the base class and adds a 32-bit image behind it, so the list
        // has four entries and the one that cannot be tiled is last.
        bool TemplateSelectView(const Recordset& row, std::list<BitmapInfoTag>& bitmaps, int width,
                                int height) override {
            SelectMachine::TemplateSelectView(row, bitmaps, width, height);
            bitmaps.push_back(stitchbed::templateEntry(
                std::make_shared<QImage>(width, height, QImage::Format_RGB32),
                u"VIEW_TYPE_STITCH"_qs));
            return true;
        }
    };
    UntileableMachine untileable(&m_db);
    vektest::whenModal<stitchbed::CModifySizeDlg>([](stitchbed::CModifySizeDlg& dialog) {
        // Only the width is entered. The height keeps the stored 2 that the dialog starts with,
        // which gives the expected 5 x 2.
        dialog.findChild<QLineEdit*>(u"newWidth"_qs)->setText(u"5"_qs);
        dialog.findChild<QPushButton*>(u"ok"_qs)->click();
    });
    std::list<BitmapInfoTag> untiled;
    EXPECT_FALSE(untileable.TemplateSelect(static_cast<std::uint32_t>(id), untiled, true));
    ASSERT_EQ(untiled.size(), 4U);
    // Tiling runs entry by entry and is not undone on failure. After a false result the list can
    // therefore hold bitmaps of different sizes, and a caller must not use it as one template.
    EXPECT_EQ(untiled.front().pBitmap->size(), QSize(5, 2)) << "tiled before the failure";
    EXPECT_EQ(untiled.back().pBitmap->size(), QSize(3, 2));
}

}  // namespace

namespace {

using stitchbed::templateCommand;
using stitchbed::templateOfCommand;

// A command is the template ID plus 49153, for IDs 0 to 8190. Both directions must refuse values
// outside that range and not clamp them.
TEST(TemplateMenu, MapsEveryIdOfTheRangeBothWaysAndNothingElse) {
    EXPECT_EQ(templateCommand(0), 49153U);
    EXPECT_EQ(templateCommand(8190), 57343U);
    EXPECT_EQ(templateOfCommand(49153), 0U);
    EXPECT_EQ(templateOfCommand(57343), 8190U);
    // The first two lie just outside the range. The others catch 32-bit arithmetic: 1 << 32 cut to
    // 32 bits would be 0, a valid ID, and the last one plus 49153 is exactly 2^32, which would
    // wrap to 0 and slip under an upper limit.
    for (const std::int64_t id : {std::int64_t{-1}, std::int64_t{8191}, std::int64_t{1} << 32,
                                  std::int64_t{0xFFFFFFFF} - 49152}) {
        EXPECT_FALSE(templateCommand(id)) << id;
    }
    // 49152 and 57344 are the direct neighbours of the range; 0 and the largest value would wrap
    // or go negative if the offset were subtracted unchecked.
    for (const std::uint32_t command : {0U, 49152U, 57344U, 0xFFFFFFFFU}) {
        EXPECT_FALSE(templateOfCommand(command)) << command;
    }
}

}  // namespace
