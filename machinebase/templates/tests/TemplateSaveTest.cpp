/*
 * Checks how a rectangle of a machine's canvases is saved as a template, from the Save page to the
 * stored bytes. TemplateSave shows the page, whose answers decide the target: a new row of the
 * Template table along with the default template file, or a picture file that the user names.
 * SaveMachine supplies canvases with known cells, and the page helpers must be armed before the
 * call, since the sheet blocks until it is closed. The fixture fills the default file with a
 * marker so that an unwanted write shows up. The preview widget on the page is tested at the end.
 */
#include "machinebase/StitchbedType.h"
#include "machinebase/templates/PropertySave.h"
#include "machinebase/templates/TemplatePreview.h"
#include "machinebase/tests/EditMachine.h"
#include "machinebase/tests/TemplateBytes.h"
#include "machinebase/tests/TemplateLibrary.h"
#include "platform/archive/Archive.h"
#include "platform/folders/Folders.h"
#include "settings/groups/MainSettings.h"
#include "settings/sheet/PropertySetting.h"
#include "settings/tests/BoxTexts.h"
#include "tests/support/ModalWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using edittest::Cells;
using platform::db::Connection;
using platform::db::Recordset;
using platform::db::Value;
using stitchbed::CPropertySave;
using stitchbed::CTemplatePreview;
using stitchbed::tagTemplateSaveData;
using stitchbed::tagTemplateType;
using templatetest::LayoutBytes;

constexpr int kMachineType = 2;

// A flat machine of 4 x 3 cells with a function-line canvas six columns wide
// and a yarn canvas that it keeps in the column YarnData.
class SaveMachine : public edittest::EditMachine {
public:
    explicit SaveMachine(Connection* connection, bool funcLine = true) {
        m_pConnection = connection;
        // Has to be added first, because mainCanvas() hands out the first canvas in the list as
        // the one to save from.
        add(u"VIEW_TYPE_INVALID"_qs, {"0123", "4567", "89ab"});
        if (funcLine) {
            add(u"VIEW_TYPE_FUNC_LINE"_qs, {"cdefgh", "ijklmn", "opqrst"});
        }
        add(u"VIEW_TYPE_YARN"_qs, {"1111", "2222", "3333"});
    }

    const stitchbed::CanvasInfoTag* mainCanvas() { return m_canvases.front().get(); }

    int GetMachineType() override { return kMachineType; }

    using CStitchbedType::TemplateSaveView;
    // Passes the one further view of this machine to the overload that takes a view type and a
    // column. The using line is needed because this override would otherwise hide that overload.
    bool TemplateSaveView(const platform::Rect& rect, Recordset& row,
                          platform::ArchiveWriter* file) override {
        return TemplateSaveView(rect, row, file, u"VIEW_TYPE_YARN"_qs, u"YarnData"_qs);
    }
};

// What the user does on the Save page before pressing OK.
struct PageAnswers {
    // The cases fill this struct by position, so a change in the order of the fields would
    // silently alter what they answer.
    QString name;
    // An index into the type list; -1 chooses none.
    int type = -1;
    bool showAlways = false;
    bool baseUnit = false;
    bool includeOption = false;
    // Chosen with the "..." button when not empty.
    QString file;
};

template <typename Widget>
Widget& control(const prefsmith::CPropertySetting& sheet, const QString& name) {
    auto* widget = sheet.findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return *widget;
}

void fillPage(const prefsmith::CPropertySetting& sheet, const PageAnswers& answers) {
    control<QLineEdit>(sheet, u"name"_qs).setText(answers.name);
    control<QComboBox>(sheet, u"type"_qs).setCurrentIndex(answers.type);
    control<QCheckBox>(sheet, u"showAlways"_qs).setChecked(answers.showAlways);
    control<QCheckBox>(sheet, u"baseUnit"_qs).setChecked(answers.baseUnit);
    control<QCheckBox>(sheet, u"includeOption"_qs).setChecked(answers.includeOption);
    if (!answers.file.isEmpty()) {
        // The answer for the file dialog has to be waiting before the click, because the click
        // opens the dialog.
        vektest::presenter().scriptFile(answers.file);
        control<QPushButton>(sheet, u"fileButton"_qs).click();
    }
}

// Fills the page of the sheet about to run and presses OK, which must close it.
void answerPage(const PageAnswers& answers) {
    // The answers are captured by value, since the handler runs later, when the sheet comes up,
    // and the caller's temporary is gone by then.
    vektest::whenModal<prefsmith::CPropertySetting>([answers](prefsmith::CPropertySetting& sheet) {
        fillPage(sheet, answers);
        sheet.button(prefsmith::CPropertySetting::IDOK)->click();
        if (sheet.isVisible()) {
            ADD_FAILURE() << "the page refused its answers";
            // A sheet that stays open would block the test for good, so it is closed after the
            // failure has been noted.
            sheet.reject();
        }
    });
}

void cancelPage(const PageAnswers& answers) {
    vektest::whenModal<prefsmith::CPropertySetting>([answers](prefsmith::CPropertySetting& sheet) {
        // The page is filled in before it is cancelled, so a case can show that the answers are
        // thrown away.
        fillPage(sheet, answers);
        sheet.button(prefsmith::CPropertySetting::IDCANCEL)->click();
    });
}

// Runs `call` and tells whether it showed a sheet, which is closed at once.
template <typename Call>
bool showsSheet(Call call) {
    bool shown = false;
    // If `call` opens a sheet, the timer fires in the sheet's own event loop and closes it, which
    // lets `call` return.
    QTimer::singleShot(0, [&shown] {
        if (auto* sheet =
                qobject_cast<prefsmith::CPropertySetting*>(QApplication::activeModalWidget())) {
            shown = true;
            sheet->reject();
        }
    });
    call();
    // Without a sheet the timer has not fired yet. It is delivered here, while `shown`, which it
    // holds by reference, still exists.
    QCoreApplication::processEvents();
    return shown;
}

class TemplateSaving : public templatetest::TemplateLibrary {
protected:
    TemplateSaving() {
        // The library's table has no column for the yarn view, so the fixture adds the one that
        // SaveMachine writes to.
        m_db.execute(u"ALTER TABLE Template ADD COLUMN YarnData BLOB"_qs);
        vektest::writeFile(defaultFile(), kUntouched);
    }

    static QString defaultFile() { return platform::userDataFolder() + u"DEFAULT_V.TPL"_qs; }

    // Finds the ID through the machine's own list, which the page shows in the same order. The
    // index must lie within that list.
    int typeIdAt(int index) {
        std::list<tagTemplateType> types;
        EXPECT_TRUE(SaveMachine(&m_db).GetTemplateType(types));
        return std::next(types.begin(), index)->nId;
    }

    int templateCount() {
        return Recordset::open(m_db, u"SELECT * FROM Template"_qs).recordCount();
    }

    static inline const QByteArray kUntouched = "untouched";
};

// Rows 1 and 2, columns 2 and 3: the rectangle reaches the right and the
// bottom edge.
constexpr platform::Rect kCorner{2, 1, 4, 3};
// Columns 2 and 3 of the rows "4567" and "89ab" are 6, 7, a and b, one byte a cell. Right and
// bottom are exclusive, so {2, 1, 4, 3} covers 2 x 2 cells.
const QByteArray kCornerPicture("\x06\x07\x0a\x0b", 4);
// Function lines take the rows of the rectangle but the full width of their canvas: "ijklmn" and
// "opqrst" are the values 18 to 29, or 0x12 to 0x1d, 12 bytes in all.
const QByteArray kCornerFuncLines("\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d", 12);
const QByteArray kCornerYarn("\x02\x02\x03\x03", 4);

TEST_F(TemplateSaving, TheRectangleBecomesANewLibraryRow) {
    SaveMachine machine(&m_db);
    answerPage({u"Rib"_qs, 1, true, true, true, {}});
    ASSERT_TRUE(machine.TemplateSave(kCorner, machine.mainCanvas()));

    Recordset row = Recordset::open(m_db, u"SELECT * FROM Template"_qs);
    ASSERT_EQ(row.recordCount(), 1);
    // The third to fifth answers on the page end up in AllowPopup, IsBaseUnit and IsFunc. The
    // width of 6 in FuncWidth comes from the function-line canvas, not from the rectangle.
    const std::pair<QString, Value> expected[] = {
        {u"TemplateName"_qs, u"Rib"_qs},
        {u"TemplateNameChn"_qs, QString()},
        {u"AllowPopup"_qs, 1},
        {u"ImageWidth"_qs, 2},
        {u"ImageHeight"_qs, 2},
        {u"UseTimes"_qs, 0},
        {u"TypeId"_qs, typeIdAt(1)},
        {u"IsBaseUnit"_qs, 1},
        {u"IsStandard"_qs, 0},
        {u"IsFunc"_qs, 1},
        {u"FuncWidth"_qs, 6},
        {u"ImageData"_qs, kCornerPicture},
        {u"FuncData"_qs, kCornerFuncLines},
        {u"YarnData"_qs, kCornerYarn},
    };
    for (const auto& [column, value] : expected) {
        EXPECT_EQ(row.field(column), value) << column.toStdString();
    }
    // Just the start is compared: the version, a count of one record and the name. That is enough
    // to show that the marker was replaced.
    EXPECT_TRUE(vektest::readFile(defaultFile())
                    .startsWith(LayoutBytes{}.i32(0x405).i32(1).text(u"Rib"_qs).bytes))
        << "the default template file holds the new template";
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(TemplateSaving, WithoutAFunctionLineCanvasNoFunctionLinesAreStored) {
    SaveMachine machine(&m_db, false);
    // The option to include function lines is ticked, but the machine has no canvas for them. The
    // save goes ahead and stores the flag as 0, without data.
    answerPage({u"Rib"_qs, 0, false, false, true, {}});
    ASSERT_TRUE(machine.TemplateSave(kCorner, machine.mainCanvas()));

    Recordset row = Recordset::open(m_db, u"SELECT * FROM Template"_qs);
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.field(u"IsFunc"_qs), Value(0));
    EXPECT_EQ(row.field(u"FuncWidth"_qs), Value(0));
    EXPECT_TRUE(row.field(u"FuncData"_qs).isNull());
    EXPECT_EQ(row.field(u"ImageData"_qs), Value(kCornerPicture));
}

TEST_F(TemplateSaving, AFileNamedOnThePageGetsTheTemplateInsteadOfTheLibrary) {
    SaveMachine machine(&m_db);
    const QString startFolder = vektest::scratchFolder();
    // The remembered folder is where the file dialog should start. After the save, the folder of
    // the chosen file must have taken its place, as the end of the case checks.
    SetMainStringParameters(MainTpfPath, startFolder);
    const QString folder = vektest::scratchFolder();
    const QString path = folder + u"rib.TPF"_qs;
    answerPage({u"Rib"_qs, 2, true, false, true, path});
    ASSERT_TRUE(machine.TemplateSave(kCorner, machine.mainCanvas()));

    LayoutBytes expected;
    expected.u32(0x205).i32(kMachineType).text(u"Rib"_qs).u32(2).u32(2);
    // The type is written as -1 although the third type was chosen on the page. Then come show
    // always, base unit, the function flag and the function width.
    expected.i32(-1).i32(1).i32(0).i32(1).u32(6);
    // The yarn cells follow directly, with no presence byte in front, unlike the view blocks of a
    // library file.
    expected.raw(kCornerPicture).raw(kCornerFuncLines).raw(kCornerYarn);
    EXPECT_EQ(vektest::readFile(path), expected.bytes);
    // With a file named, neither the library nor the default template file may change.
    EXPECT_EQ(templateCount(), 0);
    EXPECT_EQ(vektest::readFile(defaultFile()), kUntouched);

    ASSERT_EQ(vektest::presenter().fileRequests().size(), 1U);
    const platform::FileRequest& request = vektest::presenter().fileRequests().front();
    EXPECT_EQ(request.kind, platform::FileDialogKind::Save);
    EXPECT_EQ(request.filter, u"Template Files (*.TPF)"_qs);
    EXPECT_EQ(request.defaultSuffix, u"TPF"_qs);
    EXPECT_EQ(request.folder, startFolder);
    QString kept;
    GetMainStringParameters(MainTpfPath, kept);
    EXPECT_EQ(kept, folder);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(TemplateSaving, AFileThatCannotBeWrittenIsToldAndLeavesNothing) {
    SaveMachine machine(&m_db);
    const QString folder = vektest::scratchFolder();
    // A folder stands where the file would be renamed to.
    const QString blocked = folder + u"blocked.TPF"_qs;
    ASSERT_TRUE(QDir().mkpath(blocked));
    for (const QString& path : {folder + u"no/such/folder/rib.TPF"_qs, blocked}) {
        SCOPED_TRACE(path.toStdString());
        // Drops the message of the previous path, as exactly one box is expected for each.
        vektest::presenter().clear();
        answerPage({u"Rib"_qs, -1, false, false, false, path});
        EXPECT_FALSE(machine.TemplateSave(kCorner, machine.mainCanvas()));
        ASSERT_EQ(vektest::presenter().boxes().size(), 1U);
        EXPECT_TRUE(tellsFileNotCreated(vektest::presenter().boxes().front().text, path))
            << vektest::presenter().boxes().front().text.toStdString();
        EXPECT_EQ(vektest::presenter().boxes().front().icon, platform::BoxIcon::Information);
        EXPECT_EQ(templateCount(), 0);
        EXPECT_EQ(vektest::readFile(defaultFile()), kUntouched);
    }
    // Only files are listed, so the folder that blocks the second path does not count.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty())
        << "no partial or temporary file is left";
}

TEST_F(TemplateSaving, NothingIsStoredWhenTheSaveCannotGoAhead) {
    SaveMachine machine(&m_db);
    SaveMachine shortFuncLines(&m_db, false);
    // Two rows are one too few: kCorner reaches down to row 2, which this canvas lacks, although
    // the main canvas has it.
    shortFuncLines.add(u"VIEW_TYPE_FUNC_LINE"_qs, {"000000", "000000"});

    // Refused before the page is shown.
    EXPECT_FALSE(showsSheet([&] {
        // The first rectangle ends at column 5 of a canvas with four columns, the second has no
        // width. Neither may bother the user with a page whose answers could not be used.
        EXPECT_FALSE(machine.TemplateSave({3, 1, 5, 3}, machine.mainCanvas()));
        EXPECT_FALSE(machine.TemplateSave({2, 2, 2, 3}, machine.mainCanvas()));
    }));

    cancelPage({u"Rib"_qs, 0, false, false, false, {}});
    EXPECT_FALSE(machine.TemplateSave(kCorner, machine.mainCanvas())) << "cancelled";
    // Here the page is accepted with function lines included, so the failure comes later, when the
    // short canvas is read. No row may remain from the attempt.
    answerPage({u"Rib"_qs, 0, false, false, true, {}});
    EXPECT_FALSE(shortFuncLines.TemplateSave(kCorner, shortFuncLines.mainCanvas()))
        << "the function-line canvas lacks the template's last row";

    EXPECT_EQ(templateCount(), 0);
    EXPECT_EQ(vektest::readFile(defaultFile()), kUntouched);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(TemplateSaving, WithoutTemplateTypesTheUserIsToldAndNoPageIsShown) {
    // The table stays and is merely empty, so reading the types succeeds with an empty list. The
    // next case covers a reading that fails.
    m_db.execute(u"DELETE FROM TemplateType"_qs);
    SaveMachine machine(&m_db);
    tagTemplateSaveData data;
    data.strName = u"kept"_qs;
    EXPECT_FALSE(showsSheet([&] { EXPECT_FALSE(machine.InputTemplateName(nullptr, data)); }));
    // A refused call must leave the caller's data as it was, the name as well as the type.
    EXPECT_EQ(data.strName, u"kept"_qs);
    EXPECT_EQ(data.nTypeId, -1);
    const auto& boxes = vektest::presenter().boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"There is no template type to save the template under."_qs);
    EXPECT_EQ(boxes[0].icon, platform::BoxIcon::Information);
}

TEST_F(TemplateSaving, AFailedReadOfTheTypesShowsOnlyTheDatabaseMessage) {
    m_db.execute(u"DROP TABLE TemplateType"_qs);
    SaveMachine machine(&m_db);
    tagTemplateSaveData data;
    EXPECT_FALSE(showsSheet([&] { EXPECT_FALSE(machine.InputTemplateName(nullptr, data)); }));
    const auto& boxes = vektest::presenter().boxes();
    // A single box means that the failed reading is not also reported as an empty list of types.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text, u"There is no template type to save the template under."_qs);
}

TEST_F(TemplateSaving, ThePageAsksForTheNameFirstThenTheType) {
    SaveMachine machine(&m_db);
    std::list<tagTemplateType> types;
    ASSERT_TRUE(machine.GetTemplateType(types));
    const QImage preview = vektest::canvasFromText({"12", "34"});

    vektest::whenModal<prefsmith::CPropertySetting>([&](prefsmith::CPropertySetting& sheet) {
        EXPECT_EQ(sheet.windowTitle(), u"Template"_qs);
        EXPECT_EQ(sheet.findChild<QTabWidget*>()->tabText(0), u"Save"_qs);
        // The addresses are compared: the page shows the caller's image itself, so that image has
        // to outlive the sheet.
        EXPECT_EQ(control<CTemplatePreview>(sheet, u"picture"_qs).picture(), &preview);

        auto& typeList = control<QComboBox>(sheet, u"type"_qs);
        EXPECT_EQ(typeList.currentIndex(), -1) << "no type is chosen at first";
        ASSERT_EQ(typeList.count(), static_cast<int>(types.size()));
        int index = 0;
        for (const tagTemplateType& type : types) {
            EXPECT_EQ(typeList.itemText(index), type.strName) << "unsorted, in ID order";
            // Each item carries its type's ID, which is how the chosen index 2 turns into nTypeId
            // further down.
            EXPECT_EQ(typeList.itemData(index).toInt(), type.nId);
            ++index;
        }

        QPushButton& ok = *sheet.button(prefsmith::CPropertySetting::IDOK);
        // The page is still empty here, yet one box appears and not two: the check stops at the
        // missing name and moves the focus there.
        ok.click();
        ASSERT_EQ(vektest::presenter().boxes().size(), 1U);
        EXPECT_EQ(vektest::presenter().boxes()[0].text, u"please input name"_qs);
        EXPECT_EQ(vektest::presenter().boxes()[0].icon, platform::BoxIcon::Information);
        EXPECT_EQ(sheet.focusWidget(), &control<QLineEdit>(sheet, u"name"_qs));
        EXPECT_TRUE(sheet.isVisible());

        control<QLineEdit>(sheet, u"name"_qs).setText(u"Rib"_qs);
        // With a name given, the same button now stops at the type. The sheet stays open after
        // each refusal, so the user can go on.
        ok.click();
        ASSERT_EQ(vektest::presenter().boxes().size(), 2U);
        EXPECT_EQ(vektest::presenter().boxes()[1].text, u"please input type"_qs);
        EXPECT_EQ(sheet.focusWidget(), &typeList);
        EXPECT_TRUE(sheet.isVisible());

        typeList.setCurrentIndex(2);
        control<QCheckBox>(sheet, u"baseUnit"_qs).setChecked(true);
        ok.click();
        EXPECT_FALSE(sheet.isVisible());
        if (sheet.isVisible()) {
            sheet.reject();
        }
    });
    tagTemplateSaveData data;
    ASSERT_TRUE(machine.InputTemplateName(&preview, data));
    EXPECT_EQ(data.strName, u"Rib"_qs);
    EXPECT_EQ(data.nTypeId, std::next(types.begin(), 2)->nId);
    EXPECT_FALSE(data.bAllowPopup);
    EXPECT_TRUE(data.bBaseUnit);
    EXPECT_FALSE(data.bFunc);
    EXPECT_TRUE(data.strFile.isEmpty());
    // The third press of OK added no message to the two refusals.
    EXPECT_EQ(vektest::presenter().boxes().size(), 2U);
}

TEST_F(TemplateSaving, APageThatNamesAFileNeedsNoNameAndNoType) {
    SaveMachine machine(&m_db);
    const QString path = vektest::scratchFolder() + u"draft.TPF"_qs;
    // Neither a name nor a type is given, which the page would refuse for the library. Naming a
    // file lifts both demands.
    answerPage({{}, -1, true, false, false, path});
    tagTemplateSaveData data;
    ASSERT_TRUE(machine.InputTemplateName(nullptr, data));
    EXPECT_TRUE(data.strName.isEmpty());
    EXPECT_EQ(data.nTypeId, -1);
    EXPECT_TRUE(data.bAllowPopup);
    EXPECT_EQ(data.strFile, path);
    EXPECT_TRUE(vektest::presenter().boxes().empty());

    cancelPage({u"Rib"_qs, 1, true, true, true, path});
    tagTemplateSaveData untouched;
    // The cancelled page had every field filled in, so default values here show that nothing was
    // copied out of it.
    EXPECT_FALSE(machine.InputTemplateName(nullptr, untouched));
    EXPECT_TRUE(untouched.strName.isEmpty());
    EXPECT_TRUE(untouched.strFile.isEmpty());
    EXPECT_FALSE(untouched.bAllowPopup);
}

TEST_F(TemplateSaving, OneCanvasIsStoredOnlyWhenTheMachineHasItWhole) {
    SaveMachine machine(&m_db);
    Recordset row = Recordset::openTable(m_db, u"Template"_qs, u"0"_qs);
    // The row exists only while it is being edited; cancelUpdate() at the end discards it, so
    // nothing reaches the table.
    row.addNew();
    platform::ArchiveWriter file;
    EXPECT_FALSE(
        machine.TemplateSaveView(kCorner, row, &file, u"VIEW_TYPE_STITCH"_qs, u"YarnData"_qs))
        << "no such canvas";
    EXPECT_FALSE(
        machine.TemplateSaveView({3, 1, 5, 3}, row, &file, u"VIEW_TYPE_YARN"_qs, u"YarnData"_qs))
        << "outside the canvas";
    // A refused view must leave both targets alone, since part of a block in the file would shift
    // whatever is written after it.
    EXPECT_TRUE(file.data().isEmpty());
    EXPECT_TRUE(row.field(u"YarnData"_qs).isNull());

    // Without an archive the cells go to the row alone.
    ASSERT_TRUE(
        machine.TemplateSaveView(kCorner, row, nullptr, u"VIEW_TYPE_YARN"_qs, u"YarnData"_qs));
    EXPECT_EQ(row.field(u"YarnData"_qs), Value(kCornerYarn));
    row.cancelUpdate();
}

// The colour of the preview's cell at `point`, as painted.
QRgb paintedAt(CTemplatePreview& preview, QPoint point) {
    return preview.grab().toImage().pixel(point);
}

TEST(TemplatePreview, ThePictureFitsTheFrameCentredWithItsProportions) {
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    const auto picture = [&](int width, int height) {
        QImage image(width, height, QImage::Format_Indexed8);
        image.setColorTable({red, blue});
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The left half gets index 0, red, and the right half index 1, blue, so the border
                // between them shows where the picture was placed.
                image.scanLine(y)[x] = x < width / 2 ? 0 : 1;
            }
        }
        return image;
    };
    // A 1-pixel frame around 200 x 120.
    CTemplatePreview preview;
    preview.resize(202, 122);
    // Taken before a picture is set, to have a colour to compare with at the places a picture must
    // not cover.
    const QRgb background = paintedAt(preview, {100, 60});

    const QImage small = picture(2, 1);
    // A picture smaller than the frame is not enlarged. Across, 1 + (200 - 2) / 2 puts its first
    // column at 100; down, the spare 119 pixels are halved to 59, which puts its row at 60.
    preview.setPicture(&small);
    EXPECT_EQ(paintedAt(preview, {100, 60}), red) << "own size, centred";
    EXPECT_EQ(paintedAt(preview, {101, 60}), blue);
    EXPECT_EQ(paintedAt(preview, {102, 60}), background);
    EXPECT_EQ(paintedAt(preview, {100, 61}), background);

    // 400 x 40 shrinks to 200 x 20, centred from row 51.
    const QImage wide = picture(400, 40);
    preview.setPicture(&wide);
    // The corners checked are the first and last cells of the shrunken picture: columns 1 to 200
    // and rows 51 to 70. Rows 50 and 71 lie just outside.
    EXPECT_EQ(paintedAt(preview, {1, 51}), red);
    EXPECT_EQ(paintedAt(preview, {200, 70}), blue);
    EXPECT_EQ(paintedAt(preview, {100, 50}), background);
    EXPECT_EQ(paintedAt(preview, {100, 71}), background);

    preview.setPicture(nullptr);
    EXPECT_EQ(paintedAt(preview, {100, 60}), background);
}

}  // namespace
