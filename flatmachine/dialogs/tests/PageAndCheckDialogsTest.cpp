/*
 * Drives two small dialogs the way a user would: one asks for a page number, the other collects
 * lines of messages. Values go in through the edits or AddMessage, OK is clicked, and the tests
 * read back the dialog's result, its values and the texts of the boxes it raised. A disabled test
 * renders both dialogs to picture files in two languages.
 */
#include "flatmachine/dialogs/AssignPageDlg.h"
#include "flatmachine/dialogs/CheckDataDlg.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/tests/BoxTexts.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

using velmar::CAssignPageDlg;
using velmar::CCheckDataDlg;

class PageDialog : public StartedStore {};

TEST_F(PageDialog, AcceptsPagesInRangeButNotTheCurrentOne) {
    // The current page counts from 0 and the entered one from 1: with current 4, page 5 is refused
    // while 4 and 6 pass. With -1 no page in 1 to 64 is blocked, and only the range decides.
    const struct {
        int current;
        int page;
        bool accepted;
    } cases[] = {
        {-1, 1, true}, {-1, 64, true}, {-1, 0, false}, {-1, 65, false},
        {4, 5, false}, {4, 4, true},   {4, 6, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.current << " " << test.page);
        // Emptied for each case, because the expected list holds exactly one text.
        vektest::presenter().clear();
        CAssignPageDlg dialog(64, test.current);
        dialog.PageEdit().setText(QString::number(test.page));
        dialog.OkButton().click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, test.accepted);
        if (test.accepted) {
            EXPECT_EQ(dialog.Page(), test.page);
            EXPECT_TRUE(vektest::boxTexts().empty());
        } else {
            EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"please input page no"_qs});
        }
    }
}

class CheckDialog : public StartedStore {};

TEST_F(CheckDialog, MessagesAreLinesWithoutATrailingBreak) {
    CCheckDataDlg dialog;
    dialog.AddMessage(u"stale"_qs, 1);
    // The line added before this must not appear in the text compared below.
    dialog.ClearText();
    dialog.AddMessage(u"Row "_qs, u"Hint"_qs);
    dialog.AddMessage(u"Row "_qs, 12);
    dialog.AddMessage(u"Cell "_qs, 3, 4);
    // The prefix is joined as given, so the space after "Row" comes from the caller. Two numbers
    // are joined by a comma, and breaks stand only between lines.
    EXPECT_EQ(dialog.Text(), u"Row Hint\nRow 12\nCell 3,4"_qs);
    dialog.SetTypeIcon(7);
    dialog.OkButton().click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(CheckDialog, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        CCheckDataDlg check;
        check.SetTypeIcon(CCheckDataDlg::WarningIcon);
        check.AddMessage(u"Hint"_qs, 12);
        check.AddMessage(u"Hint"_qs, 3, 4);
        check.show();
        CAssignPageDlg page(64, -1);
        page.show();
        // Lets pending layout and paint events run before the dialogs are grabbed.
        QCoreApplication::processEvents();
        check.grab().save(u"/tmp/dialog-shots/%1-check-data.png"_qs.arg(language));
        page.grab().save(u"/tmp/dialog-shots/%1-assign-page.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
