// The flat machine's "Work Parameters" page in a pattern document, driven
// through its widgets as a user drives it.
#include "app/tests/EditorWindowTest.h"
#include "app/workspace/WorkSpaceBar.h"
#include "language/LanguageHelper.h"
#include "tests/support/ModalWindow.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include "settings/tests/SentKeys.h"

#include <gtest/gtest.h>

namespace tarvex {
namespace {

// Finds widgets by type and caption, and looks the page up anew on each call, because closing and
// reopening a document changes which page is the active one.
class WorkParamPageTest : public EditorWindowTest {
protected:
    // The page of the active document, as the Work Space dock shows it.
    QWidget& Page() {
        QWidget* page = m_frame.workSpaceBar().GetWorkPageWindow(
            CLanguageHelper::GetLangString(u"Work Parameters"_qs));
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // Takes the first line edit found in the page; one placed ahead of it would be edited instead.
    QLineEdit& StartNeedle() { return *Page().findChild<QLineEdit*>(); }
    void Click(const QString& caption) {
        for (QPushButton* button : Page().findChildren<QPushButton*>()) {
            if (button->text() == caption) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << caption.toStdString();
    }
    // Opens the stitch table's editor and hands its grid to `act`.
    void InStitchGrid(std::function<void(QDialog&, QTableWidget&)> act) {
        // Registered before the click, because a modal editor keeps control until it is closed.
        // Each `act` must therefore end with accept() or reject().
        vektest::whenModal<QDialog>([act = std::move(act)](QDialog& editor) {
            auto* grid = editor.findChild<QTableWidget*>();
            ASSERT_NE(grid, nullptr);
            act(editor, *grid);
        });
        Click(u"Stitchs Setting"_qs);
    }
};

TEST_F(WorkParamPageTest, EditedParametersAreSavedWithTheDocumentAndShownWhenItOpens) {
    CTarvexDoc& document = NewPattern();
    // Cleared so that only the edit below can account for the modified state.
    document.SetModifiedFlag(false);
    // Selecting the old text makes the typed digits replace it instead of joining it.
    StartNeedle().selectAll();
    typeText(StartNeedle(), u"42"_qs);
    EXPECT_TRUE(document.IsModified());
    InStitchGrid([](QDialog& editor, QTableWidget& grid) {
        grid.item(2, 1)->setData(Qt::EditRole, 321);
        editor.accept();
    });

    const QString path = QDir(vektest::scratchFolder()).filePath(u"WORK.VEK"_qs);
    vektest::presenter().scriptFile(path);
    m_frame.action(command::Save)->trigger();
    // Must hold before CloseAll(), since closing a modified document asks whether to save.
    ASSERT_FALSE(document.IsModified());
    CloseAll();

    m_frame.openFiles({path});
    CTarvexDoc* reopened = m_documents.activeDocument();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(StartNeedle().text(), u"42"_qs);
    // Filling the widgets from the loaded file must not count as an edit.
    EXPECT_FALSE(reopened->IsModified());
    // Stays at -1 if the editor never opens, so the final comparison fails.
    int shown = -1;
    InStitchGrid([&shown](QDialog& editor, QTableWidget& grid) {
        shown = grid.item(2, 1)->data(Qt::EditRole).toInt();
        editor.reject();
    });
    EXPECT_EQ(shown, 321);
}

TEST_F(WorkParamPageTest, DefaultMarksTheDocumentModified) {
    CTarvexDoc& document = NewPattern();
    document.SetModifiedFlag(false);
    Click(CLanguageHelper::GetLangString(u"Default"_qs));
    EXPECT_TRUE(document.IsModified()) << "closing asks to save them";
    int shown = -1;
    InStitchGrid([&shown](QDialog& editor, QTableWidget& grid) {
        // Reads the grid after Default was clicked, so the value comes from the restored table.
        shown = grid.item(31, 4)->data(Qt::EditRole).toInt();
        editor.reject();
    });
    EXPECT_EQ(shown, 180);
}

}  // namespace
}  // namespace tarvex
