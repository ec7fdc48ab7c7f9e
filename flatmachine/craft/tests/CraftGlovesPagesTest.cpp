// The gloves craft's advanced settings sheet and its three pages, worked as
// the user works them, on a fresh settings store.
#include "flatmachine/craft/gloves/CraftGlovesAdvancedPage.h"
#include "flatmachine/craft/gloves/CraftGlovesAdvancedSheet.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/sheet/PropertySetting.h"
#include "settings/tests/BoxTexts.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using velmar::CCraftGlovesAdvancedPage;

// The values are page indexes in the sheet, so their order must match the order in which the pages
// are added.
enum GlovesPagesPageIndex { Stitch, Speed, Sink };

class CraftGlovesPages : public StartedStore {
protected:
    // The presenter keeps the boxes it was given, so it is emptied for each test. Otherwise
    // boxTexts() could return texts of an earlier one.
    CraftGlovesPages() { vektest::presenter().clear(); }

    // Shows the sheet over the stored settings and opens `index`.
    CCraftGlovesAdvancedPage& Open(GlovesPagesPageIndex index) {
        // The sheet is built on the first call and then reused, so edits on one page survive
        // opening another. A test that wants the stored values read afresh has to reset m_sheet
        // first.
        if (!m_sheet) {
            m_sheet = std::make_unique<prefsmith::CPropertySetting>(u"Settings"_qs);
            velmar::AddCraftGlovesAdvancedPages(*m_sheet);
            m_sheet->show();
            // Qt reports a focus widget only while a window of the application is active, and a
            // test below asks for it.
            QApplication::setActiveWindow(m_sheet.get());
        }
        m_sheet->SetActivePage(index);
        return *qobject_cast<CCraftGlovesAdvancedPage*>(m_sheet->GetPage(index));
    }
    // Open must have been called before, since there is no sheet until then.
    void Click(int button) { m_sheet->button(button)->click(); }

    std::unique_ptr<prefsmith::CPropertySetting> m_sheet;
};

TEST_F(CraftGlovesPages, DefaultValueChangesOnlyThePageUntilOK) {
    SetCraftGlovesParameters(CraftGlovesSpeedPalm, 40);
    SetCraftGlovesParameters(CraftGlovesSinkTransfer, 50);
    CCraftGlovesAdvancedPage& speed = Open(Speed);
    EXPECT_EQ(speed.Edit(CraftGlovesSpeedPalm)->text(), u"40"_qs);
    speed.DefaultButton().click();
    EXPECT_EQ(speed.Edit(CraftGlovesSpeedPalm)->text(), u"3"_qs);
    EXPECT_EQ(speed.Edit(CraftGlovesSpeedTransfer)->text(), u"23"_qs);
    Click(prefsmith::CPropertySetting::IDCANCEL);
    EXPECT_EQ(GetCraftGlovesParameters(CraftGlovesSpeedPalm), 40);

    // The cancelled sheet is dropped, so the next Open builds one over the stored 40.
    m_sheet.reset();
    Open(Speed).DefaultButton().click();
    Click(prefsmith::CPropertySetting::IDOK);
    EXPECT_EQ(GetCraftGlovesParameters(CraftGlovesSpeedPalm), 3);
    // Default Value and OK leave the settings of other pages alone, so the 50 remains.
    EXPECT_EQ(GetCraftGlovesParameters(CraftGlovesSinkTransfer), 50)
        << "the Sink page was never opened";
}

TEST_F(CraftGlovesPages, AValueACanvasCellCannotHoldIsRefusedOnItsPage) {
    // 300 is above the 255 that fits in one byte. The 12 on the Sink page is valid, so only this
    // page can hold up the OK.
    Open(Stitch).Edit(CraftGlovesStitchPress)->setText(u"300"_qs);
    CCraftGlovesAdvancedPage& sink = Open(Sink);
    sink.Edit(CraftGlovesSinkFall)->setText(u"12"_qs);
    Click(prefsmith::CPropertySetting::IDOK);
    EXPECT_EQ(vektest::boxTexts(), std::vector{u"Please enter an integer between 0 and 255."_qs});
    EXPECT_TRUE(m_sheet->isVisible());
    EXPECT_TRUE(Open(Stitch).isVisible()) << "the refusing page came to the front";
    EXPECT_EQ(QApplication::focusWidget(), Open(Stitch).Edit(CraftGlovesStitchPress));
    EXPECT_EQ(GetCraftGlovesParameters(CraftGlovesStitchPress), 8);

    Open(Stitch).Edit(CraftGlovesStitchPress)->setText(u"255"_qs);
    Click(prefsmith::CPropertySetting::IDOK);
    EXPECT_FALSE(m_sheet->isVisible());
    EXPECT_EQ(GetCraftGlovesParameters(CraftGlovesStitchPress), 255);
    // The refusal did not discard the Sink page's edit: the 12 typed before it is stored by the
    // second OK.
    EXPECT_EQ(GetCraftGlovesParameters(CraftGlovesSinkFall), 12);
}

TEST_F(CraftGlovesPages, TheSheetListsStitchSpeedAndSinkOverTheStore) {
    SetCraftGlovesParameters(CraftGlovesStitchKnit, 9);
    // The handler must be set before the sheet runs, because the call below returns only after the
    // sheet is closed. The handler therefore has to end it, here with OK.
    vektest::whenModal<prefsmith::CPropertySetting>([](prefsmith::CPropertySetting& sheet) {
        EXPECT_EQ(sheet.windowTitle(), u"Craft Bill Advanced Settings"_qs);
        ASSERT_EQ(sheet.GetPageCount(), 3);
        EXPECT_EQ(sheet.GetPage(Stitch)->title(), u"Stitch"_qs);
        EXPECT_EQ(sheet.GetPage(Speed)->title(), u"Speed"_qs);
        EXPECT_EQ(sheet.GetPage(Sink)->title(), u"Sink"_qs);
        auto& stitch = *qobject_cast<CCraftGlovesAdvancedPage*>(sheet.GetPage(Stitch));
        EXPECT_EQ(stitch.Edit(CraftGlovesStitchKnit)->text(), u"9"_qs);
        // Edit returns null for a key that belongs to another page, so a caller has to pick the
        // page that matches the key.
        EXPECT_EQ(stitch.Edit(CraftGlovesSpeedStart), nullptr) << "a key of the Speed page";
        stitch.Edit(CraftGlovesStitchKnit)->setText(u"11"_qs);
        sheet.button(prefsmith::CPropertySetting::IDOK)->click();
    });
    EXPECT_TRUE(velmar::RunCraftGlovesAdvancedSheet());
    EXPECT_EQ(GetCraftGlovesParameters(CraftGlovesStitchKnit), 11);

    // Closing by reject gives false, so the caller can tell a cancelled sheet from an accepted
    // one.
    vektest::whenModal<prefsmith::CPropertySetting>(
        [](prefsmith::CPropertySetting& sheet) { sheet.reject(); });
    EXPECT_FALSE(velmar::RunCraftGlovesAdvancedSheet());
}

}  // namespace
