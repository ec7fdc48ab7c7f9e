/*
 * Tests the two pages on which a template is chosen, one browsing the library and one taking a
 * picture file, and the Template sheet that holds both. The fixture puts a machine on the test
 * library's database; tests insert rows there directly, drive the pages through their widgets and
 * then check the widgets, the database and the message boxes. File dialogs are answered by paths
 * scripted in the presenter beforehand, and the modal sheet by a callback registered before
 * TemplateSelect opens it. The last test checks nothing but takes pictures of the pages, and is
 * disabled.
 */
#include "language/LanguageHelper.h"
#include "machinebase/MachineKinds.h"
#include "machinebase/StitchbedType.h"
#include "machinebase/templates/PropertyOther.h"
#include "machinebase/templates/PropertyTPF.h"
#include "machinebase/templates/TemplateChoice.h"
#include "machinebase/tests/EditMachine.h"
#include "machinebase/tests/TemplateBytes.h"
#include "machinebase/tests/TemplateEntries.h"
#include "machinebase/tests/TemplateLibrary.h"
#include "platform/support/ChineseFonts.h"
#include "settings/controls/CustomList.h"
#include "settings/popups/BitmapToolTipCtrl.h"
#include "settings/sheet/PropertySetting.h"
#include "settings/tests/BoxTexts.h"
#include "tests/support/ModalWindow.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using edittest::Cells;
using platform::db::Connection;
using platform::db::Recordset;
using stitchbed::BitmapInfoTag;
using stitchbed::CPropertyOther;
using stitchbed::CPropertyTPF;
using stitchbed::TemplateChoice;
using templatetest::entriesOf;
using templatetest::Entry;
using templatetest::LayoutBytes;
using templatetest::Row;

class BrowseMachine : public edittest::EditMachine {
public:
    // Keeps only the pointer, so the connection has to outlive the machine. The picture view is 3
    // x 2 cells, the size of the templates used in these tests.
    explicit BrowseMachine(Connection* connection) {
        m_pConnection = connection;
        add(u"VIEW_TYPE_INVALID"_qs, Cells(2, "000"));
        add(u"VIEW_TYPE_FUNC_LINE"_qs, Cells(2, "00"));
    }
    int GetMachineType() override { return kFlatMachine; }
};

// A 3 x 2 picture file of machine type 2 without function lines.
QByteArray pictureFile(const QByteArray& cells) {
    LayoutBytes out;
    out.u32(0x205).i32(kFlatMachine).text(u"Rib"_qs);
    // The sides are 3 and 2, so cells has to bring 3 * 2 = 6 bytes.
    out.u32(3).u32(2).i32(1).i32(0);
    out.i32(0).i32(0).u32(0);
    out.raw(cells);
    return out.bytes;
}

// A library id wins even when a file is given too. Id 0 already counts as a choice; -1 stands for
// none.
TEST(TemplateChoice, TheLibraryWinsOverAFile) {
    EXPECT_EQ(stitchbed::chooseTemplate(0, u"a.TPF"_qs).kind, TemplateChoice::Kind::Library);
    EXPECT_EQ(stitchbed::chooseTemplate(-1, u"a.TPF"_qs).kind, TemplateChoice::Kind::File);
    EXPECT_EQ(stitchbed::chooseTemplate(-1, {}).kind, TemplateChoice::Kind::None);
}

TEST(TemplateChoice, MarkedColoursGetWhiteLabels) {
    stitchbed::ColorItemMap items;
    items[3] = std::make_unique<stitchbed::ColorItemDefineTag>();
    items[3]->clrMark = 0xFF000000;
    items[4] = std::make_unique<stitchbed::ColorItemDefineTag>();
    items[4]->clrMark = 0xFFFFFFFF;
    items[5] = std::make_unique<stitchbed::ColorItemDefineTag>();
    items[5]->clrMark = 0x00000000;
    // Items 3 and 5 differ only in the top byte of their mark and still get 0 and 1, so that byte
    // takes part in the decision. The result is keyed by the items' own numbers.
    EXPECT_EQ(stitchbed::templateLabelColours(&items),
              (std::map<int, int>{{3, 0}, {4, 1}, {5, 1}}));
}

class TemplateBrowser : public templatetest::TemplateLibrary {
protected:
    // m_db belongs to the base class, so it exists before the machine that points to it and
    // outlives it. The failure is reported with EXPECT_TRUE because a constructor can't use the
    // ASSERT macros.
    TemplateBrowser() : machine(&m_db) {
        std::list<stitchbed::tagTemplateType> types;
        EXPECT_TRUE(machine.GetTemplateType(types));
        for (const auto& type : types) {
            typeIds.push_back(type.nId);
        }
    }

    // typeIndex is a position in the list of types, not a database id, so it matches the index in
    // the page's type list. cells holds the 3 x 2 picture as six bytes, row by row.
    std::int64_t addTemplate(const QString& name, int typeIndex, const QByteArray& cells) {
        Row row;
        row.name = name;
        row.width = 3;
        row.height = 2;
        row.typeId = typeIds.at(static_cast<std::size_t>(typeIndex));
        row.image = cells;
        return insert(row);
    }

    int templateCount() {
        return Recordset::open(m_db, u"SELECT * FROM Template"_qs).recordCount();
    }

    static void selectRows(CPropertyOther& page, std::initializer_list<int> rows) {
        prefsmith::CustomList& list = page.templateList();
        // Select adds to what is already selected, so the old selection has to go first. The Rows
        // flag extends each pick to its whole row.
        list.clearSelection();
        for (const int row : rows) {
            list.selectionModel()->select(list.model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    BrowseMachine machine;
    std::vector<int> typeIds;
};

TEST_F(TemplateBrowser, ListsATypesTemplatesAndPreviewsTheChosenOne) {
    const std::int64_t rib = addTemplate(u"Rib"_qs, 1, QByteArray("\x01\x02\x03\x04\x05\x06", 6));
    addTemplate(u"Cable"_qs, 1, QByteArray(6, '\x07'));
    // Belongs to another type and must not turn up in the list below.
    addTemplate(u"Elsewhere"_qs, 0, QByteArray(6, '\x08'));
    CPropertyOther page(&machine);
    page.show();
    ASSERT_EQ(page.typeList().count(), static_cast<int>(typeIds.size()));
    EXPECT_EQ(page.typeList().itemData(1).toInt(), typeIds[1]);

    page.typeList().setCurrentIndex(1);
    prefsmith::CustomList& list = page.templateList();
    // Both rows were inserted with the same use count and popup flag, so the ID decides the order
    // and Rib, inserted first, is row 0.
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.item(0, 0)->text(), QString::number(rib));
    EXPECT_EQ(list.item(0, 1)->text(), u"Rib"_qs);
    // Filling the list chooses nothing by itself; the preview waits for a selected row.
    EXPECT_EQ(page.picture(), nullptr);

    selectRows(page, {0});
    EXPECT_EQ(page.m_nTemplateId, rib);
    ASSERT_NE(page.picture(), nullptr);
    EXPECT_EQ(vektest::textOfCanvas(*page.picture()), (Cells{"123", "456"}));
    EXPECT_EQ(page.toolTip().scale(), 16);

    // Another type refills the list but keeps the choice.
    page.typeList().setCurrentIndex(2);
    // No template was added for this type, so the list is empty while the chosen id and its
    // picture remain.
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(page.m_nTemplateId, rib);
    EXPECT_NE(page.picture(), nullptr);
    page.typeList().setCurrentIndex(1);
    selectRows(page, {1});
    EXPECT_NE(page.m_nTemplateId, rib);
    // Clearing the selection by hand does drop the choice, unlike the refill above: the id goes
    // back to -1 and both the picture and the tooltip's bitmap are emptied.
    list.clearSelection();
    EXPECT_EQ(page.m_nTemplateId, -1);
    EXPECT_EQ(page.picture(), nullptr);
    EXPECT_TRUE(page.toolTip().bitmap().isNull());
}

TEST_F(TemplateBrowser, DeletesEverySelectedRowAndClearsThePreview) {
    addTemplate(u"Rib"_qs, 1, QByteArray(6, '\x01'));
    addTemplate(u"Cable"_qs, 1, QByteArray(6, '\x02'));
    // The one row left unselected; its id shows below that the right rows were deleted, not just
    // the right number of them.
    const std::int64_t kept = addTemplate(u"Moss"_qs, 1, QByteArray(6, '\x03'));
    CPropertyOther page(&machine);
    page.show();
    page.OnTemplateDelete();  // nothing chosen: nothing deleted
    EXPECT_EQ(templateCount(), 3);
    page.typeList().setCurrentIndex(1);
    // Two rows at once, so a delete that takes only the first one fails the count.
    selectRows(page, {0, 1});
    page.OnTemplateDelete();
    EXPECT_EQ(templateCount(), 1);
    EXPECT_EQ(page.m_nTemplateId, -1);
    EXPECT_EQ(page.picture(), nullptr);
    ASSERT_EQ(page.templateList().rowCount(), 1);
    EXPECT_EQ(page.templateList().item(0, 0)->text(), QString::number(kept));
    // Deleting shows no message box, neither to ask nor to report.
    EXPECT_TRUE(vektest::boxTexts().empty());
}

TEST_F(TemplateBrowser, ExportAndImportTellTheirOutcome) {
    addTemplate(u"Rib"_qs, 1, QByteArray(6, '\x01'));
    CPropertyOther page(&machine);
    page.show();
    // Without a selected type or row there is nothing to export, so the page neither shows a box
    // nor asks for a file.
    page.OnExport(CPropertyOther::kExportType);    // no type: silent
    page.OnExport(CPropertyOther::kExportSelect);  // no row: silent
    EXPECT_TRUE(vektest::boxTexts().empty());
    EXPECT_TRUE(vektest::presenter().fileRequests().empty());

    const QString exported = vektest::scratchFolder() + u"all.TPL"_qs;
    // Each scripted path answers one file dialog, so it has to be set before the export that asks
    // for it.
    vektest::presenter().scriptFile(exported);
    page.OnExport(CPropertyOther::kExportAll);
    // An empty path stands for a file dialog that was cancelled; the page reports that as a
    // failure, just as it does for the kind 0 below.
    vektest::presenter().scriptFile(QString());
    page.OnExport(CPropertyOther::kExportAll);
    page.OnExport(0);
    EXPECT_EQ(vektest::boxTexts(),
              (std::vector<QString>{u"export success!"_qs, u"export failure!"_qs,
                                    u"export failure!"_qs}));

    // Forgets the export boxes, so that the import's own messages can be looked at alone.
    vektest::presenter().clear();
    vektest::presenter().scriptFile(QString());
    page.OnImport(CPropertyOther::kImportAppend);
    const std::vector<QString> failed = vektest::boxTexts();
    // Checks only that no success is claimed; other boxes are left open.
    EXPECT_EQ(std::count(failed.begin(), failed.end(), u"import success!"_qs), 0)
        << "a failed import shows nothing from the page";
    vektest::presenter().clear();
    // Selects the template's type first, so the row count at the end shows the list as it stands
    // after the import.
    page.typeList().setCurrentIndex(1);
    vektest::presenter().scriptFile(exported);
    page.OnImport(CPropertyOther::kImportClear);
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"import success!"_qs});
    // The file holds the one template exported above. Clearing and reading it back leaves one;
    // appending would give two.
    EXPECT_EQ(templateCount(), 1);
    EXPECT_EQ(page.templateList().rowCount(), 1);
}

TEST_F(TemplateBrowser, AMissingPictureFileKeepsItsPathWithoutPreview) {
    const QString path = vektest::scratchFolder() + u"Rib.TPF"_qs;
    // A readable file comes first, so that the empty preview later shows the old picture was
    // dropped, not that none was ever there.
    vektest::writeFile(path, pictureFile(QByteArray("\x01\x02\x03\x04\x05\x06", 6)));
    CPropertyTPF page(&machine);
    page.show();
    vektest::presenter().scriptFile(path);
    page.fileButton().click();
    ASSERT_NE(page.picture(), nullptr);
    EXPECT_EQ(vektest::textOfCanvas(*page.picture()), (Cells{"123", "456"}));

    // Never written, so the page gets a path to a file that doesn't exist.
    const QString gone = vektest::scratchFolder() + u"Gone.TPF"_qs;
    vektest::presenter().scriptFile(gone);
    page.fileButton().click();
    EXPECT_EQ(page.picture(), nullptr);
    EXPECT_EQ(page.m_strFile, gone);
    EXPECT_EQ(page.findChild<QLineEdit*>(u"file"_qs)->text(), gone);
}

// Runs the Template sheet: `choose` acts on its pages, then OK.
bool runSheet(BrowseMachine& machine, std::list<BitmapInfoTag>& bitmaps,
              std::function<void(prefsmith::CPropertySetting&)> choose) {
    // Has to be registered before TemplateSelect, which returns only after the sheet is closed.
    // The OK click comes after choose, so the pages already hold their choices when the sheet is
    // accepted.
    vektest::whenModal<prefsmith::CPropertySetting>([choose](prefsmith::CPropertySetting& sheet) {
        choose(sheet);
        sheet.button(prefsmith::CPropertySetting::IDOK)->click();
    });
    return machine.TemplateSelect(bitmaps);
}

TEST_F(TemplateBrowser, TheSheetTakesTheBrowsedTemplateBeforeAFile) {
    const std::int64_t rib = addTemplate(u"Rib"_qs, 1, QByteArray("\x01\x02\x03\x04\x05\x06", 6));
    const QString path = vektest::scratchFolder() + u"Moss.TPF"_qs;
    vektest::writeFile(path, pictureFile(QByteArray(6, '\x09')));
    // Page 1 is the file page. The path is scripted before the click, because the click opens the
    // file dialog at once.
    const auto chooseFile = [path](prefsmith::CPropertySetting& sheet) {
        sheet.SetActivePage(1);
        vektest::presenter().scriptFile(path);
        sheet.findChild<CPropertyTPF*>()->fileButton().click();
    };

    std::list<BitmapInfoTag> bitmaps;
    EXPECT_TRUE(runSheet(machine, bitmaps, [&](prefsmith::CPropertySetting& sheet) {
        auto* browser = sheet.findChild<CPropertyOther*>();
        browser->typeList().setCurrentIndex(1);
        selectRows(*browser, {0});
        // The file is chosen last, so this shows that the library wins by rule and not by the
        // order of the clicks.
        chooseFile(sheet);
    }));
    EXPECT_EQ(entriesOf(bitmaps).front(), (Entry{u"VIEW_TYPE_INVALID"_qs, {"123", "456"}}));
    // Taking a template from the library counts as a use, and that count feeds the order of the
    // short list. The expected value is 1 after a single use.
    EXPECT_EQ(Recordset::open(m_db, u"SELECT UseTimes FROM Template WHERE ID = ?"_qs, {rib})
                  .field(u"UseTimes"_qs),
              platform::db::Value(1));

    // A new sheet starts without the earlier library choice, so the file's picture, all nines, is
    // taken this time.
    std::list<BitmapInfoTag> fromFile;
    EXPECT_TRUE(runSheet(machine, fromFile, chooseFile));
    EXPECT_EQ(entriesOf(fromFile).front(), (Entry{u"VIEW_TYPE_INVALID"_qs, {"999", "999"}}));

    std::list<BitmapInfoTag> none;
    // OK without any choice gives false and adds nothing to the list, and so does closing the
    // sheet with reject() below.
    EXPECT_FALSE(runSheet(machine, none, [](prefsmith::CPropertySetting&) {}));
    EXPECT_TRUE(none.empty());
    vektest::whenModal<prefsmith::CPropertySetting>(
        [](prefsmith::CPropertySetting& sheet) { sheet.reject(); });
    EXPECT_FALSE(machine.TemplateSelect(none));
}

}  // namespace

using TemplatePageShots = TemplateBrowser;

// Not a check: renders the Template sheet's two pages in English and in
// Chinese as PNG files under /tmp/popup-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='TemplatePageShots*'.
TEST_F(TemplatePageShots, DISABLED_BothPagesInBothLanguages) {
    // Comes before any widget is made, so that the Chinese texts are drawn with a font that has
    // the characters.
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/popup-shots"_qs);
    addTemplate(u"Rib"_qs, 1, QByteArray("\x01\x02\x03\x04\x05\x06", 6));
    addTemplate(u"Cable"_qs, 1, QByteArray(6, '\x07'));
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        // Started and stopped once per language, and the sheet is built in between, so each round
        // shows its own texts.
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        vektest::whenModal<prefsmith::CPropertySetting>(
            [language](prefsmith::CPropertySetting& sheet) {
                auto* browser = sheet.findChild<CPropertyOther*>();
                browser->typeList().setCurrentIndex(1);
                selectRows(*browser, {0});
                // Lets pending layout and paint events run before the picture is taken; the same
                // is needed after the switch to the other page.
                QCoreApplication::processEvents();
                sheet.grab().save(u"/tmp/popup-shots/%1-template-select.png"_qs.arg(language));
                sheet.SetActivePage(1);
                QCoreApplication::processEvents();
                sheet.grab().save(u"/tmp/popup-shots/%1-template-file.png"_qs.arg(language));
                // Closes the sheet, so that TemplateSelect returns and the next language gets its
                // turn.
                sheet.reject();
            });
        std::list<BitmapInfoTag> bitmaps;
        machine.TemplateSelect(bitmaps);
        CLanguageHelper::StopLanguageManager();
    }
}
