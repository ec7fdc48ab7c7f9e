// The craft bill's advanced settings sheet and its four pages, worked as the
// user works them, on a fresh settings store.
#include "flatmachine/craft/CraftCxAdvancedSheet.h"
#include "flatmachine/craft/CraftCxNarrowingPage.h"
#include "flatmachine/craft/CraftCxOtherPage.h"
#include "flatmachine/craft/CraftCxSectionPage.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/sheet/PropertySetting.h"
#include "settings/tests/BoxTexts.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using velmar::CCraftCxNarrowingPage;
using velmar::CCraftCxOtherPage;
using velmar::CCraftCxSectionPage;

// Works the craft bill's sheet through its buttons, check boxes and edits, then reads the stored
// parameters to see what OK or Cancel did to them. The fixture holds a record loaded from the
// store and a sheet built over it; Open makes both on first use and afterwards just switches
// pages. A test therefore has to store its starting values before its first Open, and has to drop
// the sheet when it wants a later Open to load the store again. The enumerators are the positions
// given to SetActivePage and GetPage, so they must follow the order in which the pages are added.
enum PageIndex { Fore, Back, Section, Other };

class CraftCxPages : public StartedStore {
protected:
    // The refusal test compares the complete list of box texts, so no box from earlier may be left
    // in the shared presenter.
    CraftCxPages() { vektest::presenter().clear(); }

    // Shows the sheet over the stored settings and opens `index`.
    template <typename Page>
    Page& Open(PageIndex index) {
        // While a sheet exists it is kept, so what was typed or clicked on one page is still there
        // after a move to another.
        if (!m_sheet) {
            m_record = velmar::LoadCraftCxSettings();
            m_sheet = std::make_unique<prefsmith::CPropertySetting>(u"Settings"_qs);
            velmar::AddCraftCxAdvancedPages(*m_sheet, m_record);
            m_sheet->show();
            // Qt reports a focus widget for the active window, so the focus checks depend on this
            // call.
            QApplication::setActiveWindow(m_sheet.get());
        }
        m_sheet->SetActivePage(index);
        // Page must be the real class of the page at this position, Fore and Back both being
        // narrowing pages, because the cast gives null for any other class.
        return *qobject_cast<Page*>(m_sheet->GetPage(index));
    }
    void Click(int button) { m_sheet->button(button)->click(); }

    static QLineEdit& Edit(QWidget* control) {
        auto* edit = qobject_cast<QLineEdit*>(control);
        EXPECT_NE(edit, nullptr);
        return *edit;
    }
    static QCheckBox& Box(QWidget* control) {
        auto* box = qobject_cast<QCheckBox*>(control);
        EXPECT_NE(box, nullptr);
        return *box;
    }

    // Declared before m_sheet so that it is destroyed after the sheet whose pages were built over
    // it.
    velmar::tagCraftCxSettings m_record;
    std::unique_ptr<prefsmith::CPropertySetting> m_sheet;
};

TEST_F(CraftCxPages, DefaultValueAndToggleColorChangeOnlyThePageUntilOK) {
    // The three starting values differ from the defaults expected below (71, 1 and 10), so a
    // default that reached the store would show.
    SetCraftCxParameters(CraftCxForeLeftBody1, 90);
    SetCraftCxParameters(CraftCxSectionBirdEyes, 5);
    SetCraftCxParameters(CraftCxCottons, 4);

    auto& fore = Open<CCraftCxNarrowingPage>(Fore);
    fore.DefaultButton().click();
    EXPECT_EQ(fore.Edit(CraftCxForeLeftBody1).text(), u"71"_qs);
    fore.ToggleButton().click();
    // The left side took its default of 71 above; the toggle is seen in the right side's edit.
    EXPECT_EQ(fore.Edit(CraftCxForeRightBody1).text(), u"101"_qs);
    auto& section = Open<CCraftCxSectionPage>(Section);
    section.DefaultButton().click();
    EXPECT_EQ(Edit(section.Control(CraftCxSectionBirdEyes)).text(), u"1"_qs);
    auto& other = Open<CCraftCxOtherPage>(Other);
    other.DefaultButton().click();
    EXPECT_EQ(Edit(other.Control(CraftCxCottons)).text(), u"10"_qs);
    Click(prefsmith::CPropertySetting::IDCANCEL);
    // All three pages were changed, yet Cancel leaves 90, 5 and 4 in the store.
    EXPECT_EQ(GetCraftCxParameters(CraftCxForeLeftBody1), 90);
    EXPECT_EQ(GetCraftCxParameters(CraftCxSectionBirdEyes), 5);
    EXPECT_EQ(GetCraftCxParameters(CraftCxCottons), 4);

    // Without a new sheet, Open would return the cancelled one, with the defaults already in its
    // edits. The fresh sheet starts from the stored 90, 5 and 4.
    m_sheet.reset();
    Open<CCraftCxNarrowingPage>(Fore).DefaultButton().click();
    Open<CCraftCxSectionPage>(Section).DefaultButton().click();
    Click(prefsmith::CPropertySetting::IDOK);
    EXPECT_EQ(GetCraftCxParameters(CraftCxForeLeftBody1), 71);
    EXPECT_EQ(GetCraftCxParameters(CraftCxSectionBirdEyes), 1);
    EXPECT_EQ(GetCraftCxParameters(CraftCxCottons), 4) << "the Other page was never opened";
}

TEST_F(CraftCxPages, BothNarrowingPagesShowOneEnabledNarrowingColor) {
    auto& fore = Open<CCraftCxNarrowingPage>(Fore);
    ASSERT_TRUE(fore.EnabledCheck().isChecked());
    fore.EnabledCheck().click();
    // The box was cleared on the Fore page and is read here before OK, so the two pages have to
    // agree while the sheet is still open.
    auto& back = Open<CCraftCxNarrowingPage>(Back);
    EXPECT_FALSE(back.EnabledCheck().isChecked());
    Click(prefsmith::CPropertySetting::IDOK);
    EXPECT_EQ(GetCraftCxParameters(CraftCxNarrowingColorEnabled), 0);
}

TEST_F(CraftCxPages, OtherRefusesAvailNeedlesThenCottonsAtTheirEdits) {
    auto& other = Open<CCraftCxOtherPage>(Other);
    QLineEdit& availNeedles = Edit(other.Control(CraftCxAvailNeedles));
    QLineEdit& cottons = Edit(other.Control(CraftCxCottons));
    // The first case has both values refused and expects just the needles message, which fixes the
    // order of the checks. The second makes the needles acceptable with 5, so the check gets as
    // far as the cottons.
    const struct {
        const char* availNeedles;
        const char* cottons;
        QString refusal;
        QLineEdit* focus;
    } cases[] = {{"8", "9", u"please input avail needles"_qs, &availNeedles},
                 {"5", "9", u"please input cottons"_qs, &cottons}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.refusal.toStdString());
        // Boxes add up in the presenter; clearing them lets each case expect exactly one text.
        vektest::presenter().clear();
        availNeedles.setText(QString::fromLatin1(test.availNeedles));
        cottons.setText(QString::fromLatin1(test.cottons));
        Click(prefsmith::CPropertySetting::IDOK);
        EXPECT_EQ(vektest::boxTexts(), std::vector{test.refusal});
        EXPECT_TRUE(m_sheet->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), test.focus);
        // In the second case 5 is itself acceptable, but the store keeps its 3: a refusal on the
        // page must not leave half of it written.
        EXPECT_EQ(GetCraftCxParameters(CraftCxAvailNeedles), 3);
    }
    // The needles edit still holds 5 from the last case, so changing the cottons is enough for OK
    // to go through. A negative number of cottons is accepted and stored as it is.
    cottons.setText(u"-3"_qs);
    Click(prefsmith::CPropertySetting::IDOK);
    EXPECT_FALSE(m_sheet->isVisible());
    EXPECT_EQ(GetCraftCxParameters(CraftCxAvailNeedles), 5);
    EXPECT_EQ(GetCraftCxParameters(CraftCxCottons), -3);
}

TEST_F(CraftCxPages, TheSectionPageFoldsTheOtherYarnBoxesAndLimitsOneYarn) {
    // 0x105 has bits 0, 2 and 8 set. Boxes 0 and 2 show the low ones, and bit 8 stands for a value
    // outside the three boxes read here.
    SetCraftCxParameters(CraftCxOtherYarns, 0x105);
    auto& section = Open<CCraftCxSectionPage>(Section);
    EXPECT_TRUE(section.OtherYarnBox(0).isChecked());
    EXPECT_FALSE(section.OtherYarnBox(1).isChecked());
    EXPECT_TRUE(section.OtherYarnBox(2).isChecked());
    section.OtherYarnBox(1).click();
    QCheckBox& yarnCross = Box(section.Control(CraftCxYarnCross));
    EXPECT_TRUE(yarnCross.isEnabled());
    Box(section.Control(CraftCxOneYarn)).click();
    EXPECT_FALSE(yarnCross.isEnabled()) << "one yarn is never crossed";
    Click(prefsmith::CPropertySetting::IDOK);
    // Ticking box 1 adds bit 1, so 0x105 becomes 0x107. Building the value from the boxes alone
    // would lose bit 8.
    EXPECT_EQ(GetCraftCxParameters(CraftCxOtherYarns), 0x107) << "bit 8 stays";
    EXPECT_EQ(GetCraftCxParameters(CraftCxOneYarn), 1);

    SetVelmarParameters(VelmarSystem, 1);
    // The system setting changed after the first sheet was built, so a new sheet is opened to see
    // its effect.
    m_sheet.reset();
    auto& oneSystem = Open<CCraftCxSectionPage>(Section);
    EXPECT_FALSE(oneSystem.Control(CraftCxOneYarn)->isEnabled());
    EXPECT_FALSE(oneSystem.Control(CraftCxYarnCross)->isEnabled());
}

TEST_F(CraftCxPages, TheSheetIsAListOfTheFourPagesOverTheStore) {
    SetCraftCxParameters(CraftCxForeLeftBody1, 90);
    // Registered before the run because the modal sheet holds up the caller until something closes
    // it; this handler edits a value and clicks OK.
    vektest::whenModal<prefsmith::CPropertySetting>([](prefsmith::CPropertySetting& sheet) {
        EXPECT_EQ(sheet.windowTitle(), u"Craft Bill Advanced Settings"_qs);
        ASSERT_EQ(sheet.GetPageCount(), 4);
        auto& fore = *qobject_cast<CCraftCxNarrowingPage*>(sheet.GetPage(Fore));
        EXPECT_EQ(fore.Edit(CraftCxForeLeftBody1).text(), u"90"_qs);
        fore.Edit(CraftCxForeLeftBody1).setText(u"55"_qs);
        sheet.button(prefsmith::CPropertySetting::IDOK)->click();
    });
    EXPECT_TRUE(velmar::RunCraftCxAdvancedSheet());
    EXPECT_EQ(GetCraftCxParameters(CraftCxForeLeftBody1), 55);

    vektest::whenModal<prefsmith::CPropertySetting>(
        [](prefsmith::CPropertySetting& sheet) { sheet.reject(); });
    // The result tells the caller how the sheet was closed: true after OK, false after a reject.
    EXPECT_FALSE(velmar::RunCraftCxAdvancedSheet());
}

}  // namespace
