/*
 * Checks the property sheet from outside, through its public calls, its child widgets and clicks
 * on its buttons. The tests fill a sheet with NotingPage objects, show it with show() so that no
 * modal loop runs, act on it and then read the pages' counters or the state of the widgets. Pages
 * go in before show(), because the first show settles look, titles and start page.
 */
#include "settings/sheet/PropertySetting.h"

#include "platform/messages/WindowMessage.h"
#include "settings/sheet/PropertyPage.h"
#include "settings/tests/ShippedDictionary.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A page that notes what the sheet asks of it.
class NotingPage : public prefsmith::PropertyPage {
public:
    using PropertyPage::PropertyPage;

    int initialised = 0;
    int applied = 0;
    bool refuses = false;
    // Senders in order of arrival; a relayed message names the sheet here, not the page that first
    // sent it.
    std::vector<QObject*> relayedFrom;

    bool OnApply() override {
        // A refused call counts too, so the counter shows how far a pass over the pages came.
        ++applied;
        return !refuses;
    }

protected:
    void OnInitDialog() override { ++initialised; }
    void OnModified(const platform::WindowMessage& message) override {
        relayedFrom.push_back(message.sender());
    }
};

NotingPage* addPage(prefsmith::CPropertySetting& sheet, const QString& title) {
    auto page = std::make_unique<NotingPage>(title);
    // Taken before the move; it stays valid while the sheet lives, since the sheet owns the page.
    NotingPage* added = page.get();
    sheet.AddPage(std::move(page));
    return added;
}

QPushButton& button(const prefsmith::CPropertySetting& sheet, int id) {
    // Only for the three known ids: any other gives null, which must not be dereferenced.
    return *sheet.button(id);
}

TEST(PropertySetting, PageTitlesAreTranslatedInTabsAndInTheListCaptionIsNot) {
    const ShippedDictionary dictionary;
    for (const int look :
         {prefsmith::CPropertySetting::kTabLook, prefsmith::CPropertySetting::kListLook}) {
        SCOPED_TRACE(look);
        prefsmith::CPropertySetting sheet(u"Hint"_qs);
        sheet.SetLook(look, 120);
        addPage(sheet, u"System 2"_qs);
        addPage(sheet, u"Not in the dictionary"_qs);
        // The base text keeps "&&" for the lookup; a tab shows that as one ampersand by itself,
        // while the list needs listTitle to reduce it.
        addPage(sheet, u"Yarn && Section"_qs);
        sheet.show();

        EXPECT_EQ(sheet.windowTitle(), u"Hint"_qs);
        auto* tabs = sheet.findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->tabText(0), u"系统2"_qs);
        EXPECT_EQ(tabs->tabText(1), u"Not in the dictionary"_qs);

        auto* list = sheet.findChild<QListWidget*>();
        EXPECT_EQ(list != nullptr, look == prefsmith::CPropertySetting::kListLook);
        EXPECT_EQ(tabs->tabBar()->isVisible(), look == prefsmith::CPropertySetting::kTabLook);
        if (list != nullptr) {
            ASSERT_EQ(list->count(), 3);
            EXPECT_EQ(list->item(0)->text(), u"系统2"_qs);
            EXPECT_EQ(list->item(1)->text(), u"Not in the dictionary"_qs);
            EXPECT_EQ(list->item(2)->text(), u"纱嘴&段号"_qs) << "a list has no mnemonics";
            list->setCurrentRow(1);
            EXPECT_EQ(tabs->currentIndex(), 1);
        }
        EXPECT_EQ(button(sheet, prefsmith::CPropertySetting::IDOK).text(), u"确定"_qs);
        EXPECT_EQ(button(sheet, prefsmith::CPropertySetting::ID_APPLY_NOW).text(), u"应用"_qs);
    }
}

TEST(PropertySetting, TheListIsAsWideAsTheLookAsksOrAsItsLongestTitleNeeds) {
    // The first title is expected to need less than 120 pixels, so the asked width stands; the
    // second needs more and widens the list.
    for (const QString& longest : {u"Draw"_qs, u"A page title far longer than the list"_qs}) {
        SCOPED_TRACE(longest.toStdString());
        prefsmith::CPropertySetting sheet(u"Settings"_qs);
        sheet.SetLook(prefsmith::CPropertySetting::kListLook, 120);
        addPage(sheet, u"Pen"_qs);
        addPage(sheet, longest);
        sheet.show();
        auto* list = sheet.findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        if (longest == u"Draw"_qs) {
            EXPECT_EQ(list->width(), 120);
        } else {
            EXPECT_GT(list->width(), 120);
        }
        EXPECT_LE(list->sizeHintForColumn(0), list->viewport()->width()) << "every title fits";
    }
}

TEST(PropertySetting, OnlyTheSelectedPageIsCreatedUntilAnotherIsShown) {
    // Starts on the second page (index 1), so the first gets no show event yet.
    prefsmith::CPropertySetting sheet(u"Settings"_qs, nullptr, 1);
    NotingPage* first = addPage(sheet, u"First"_qs);
    NotingPage* second = addPage(sheet, u"Second"_qs);
    sheet.show();
    EXPECT_FALSE(first->isCreated());
    EXPECT_TRUE(second->isCreated());

    // Once the sheet is visible, each switch really shows a page: the first for the first time,
    // then the second for the second time.
    sheet.SetActivePage(0);
    sheet.SetActivePage(1);
    EXPECT_EQ(first->initialised, 1);
    EXPECT_EQ(second->initialised, 1);  // once, however often shown
    EXPECT_EQ(first->sheet(), &sheet);
    EXPECT_EQ(sheet.button(99), nullptr);
}

TEST(PropertySetting, ASinglePageShowsOkAndCancelInThePlacesOfCancelAndApply) {
    prefsmith::CPropertySetting pair(u"Settings"_qs);
    addPage(pair, u"First"_qs);
    addPage(pair, u"Second"_qs);
    prefsmith::CPropertySetting single(u"Settings"_qs);
    addPage(single, u"Only"_qs);
    for (prefsmith::CPropertySetting* sheet : {&pair, &single}) {
        // Equal sizes make the button positions of the two sheets comparable.
        sheet->resize(400, 300);
        sheet->show();
    }

    EXPECT_TRUE(button(pair, prefsmith::CPropertySetting::ID_APPLY_NOW).isVisible());
    EXPECT_FALSE(button(single, prefsmith::CPropertySetting::ID_APPLY_NOW).isVisible());
    // Holds only if the hidden Apply gives up its space: Cancel moves into its place, and OK into
    // that of Cancel.
    EXPECT_EQ(button(single, prefsmith::CPropertySetting::IDCANCEL).geometry(),
              button(pair, prefsmith::CPropertySetting::ID_APPLY_NOW).geometry());
    EXPECT_EQ(button(single, prefsmith::CPropertySetting::IDOK).geometry(),
              button(pair, prefsmith::CPropertySetting::IDCANCEL).geometry());
}

TEST(PropertySetting, TheModifiedRelayReachesOnlyCreatedPagesAndEnablesApply) {
    prefsmith::CPropertySetting sheet(u"Settings"_qs);
    NotingPage* shown = addPage(sheet, u"Shown"_qs);
    NotingPage* hidden = addPage(sheet, u"Hidden"_qs);
    sheet.show();
    EXPECT_FALSE(button(sheet, prefsmith::CPropertySetting::ID_APPLY_NOW).isEnabled());

    // The page in front is named as sender; the sheet passes the message on under its own name,
    // even to that page.
    EXPECT_EQ(platform::sendWindowMessage(&sheet, platform::WM_SET_MODIFIED, 0, 0, shown), 0);
    EXPECT_EQ(shown->relayedFrom, std::vector<QObject*>{&sheet});
    EXPECT_TRUE(hidden->relayedFrom.empty());
    EXPECT_TRUE(button(sheet, prefsmith::CPropertySetting::ID_APPLY_NOW).isEnabled());

    // Having been shown once is enough: from here the first page is at the back and still hears
    // the relay, which makes 2 messages for it and 1 for the other.
    sheet.SetActivePage(1);
    platform::sendWindowMessage(&sheet, platform::WM_SET_MODIFIED, 0, 0, shown);
    EXPECT_EQ(shown->relayedFrom.size(), 2u);
    EXPECT_EQ(hidden->relayedFrom, std::vector<QObject*>{&sheet});
}

TEST(PropertySetting, SetModifiedSwitchesApplyWhileAnyPageHoldsChanges) {
    prefsmith::CPropertySetting sheet(u"Settings"_qs);
    NotingPage* first = addPage(sheet, u"First"_qs);
    NotingPage* second = addPage(sheet, u"Second"_qs);
    sheet.show();
    QPushButton& apply = button(sheet, prefsmith::CPropertySetting::ID_APPLY_NOW);

    // The set of changed pages goes from both, to the second alone, to none, and Apply goes off
    // only at the last step.
    first->SetModified(true);
    second->SetModified(true);
    first->SetModified(false);
    EXPECT_TRUE(apply.isEnabled());
    second->SetModified(false);
    EXPECT_FALSE(apply.isEnabled());
}

TEST(PropertySetting, OkAndApplyApplyCreatedPagesInOrderAndARefusalKeepsTheSheetOpen) {
    prefsmith::CPropertySetting sheet(u"Settings"_qs);
    NotingPage* first = addPage(sheet, u"First"_qs);
    NotingPage* second = addPage(sheet, u"Second"_qs);
    NotingPage* never = addPage(sheet, u"Never shown"_qs);
    sheet.show();
    sheet.SetActivePage(1);
    first->refuses = true;
    // Enables Apply, which the test clicks later; click() on a disabled button does nothing.
    first->SetModified(true);

    button(sheet, prefsmith::CPropertySetting::IDOK).click();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(first->applied, 1);
    EXPECT_EQ(second->applied, 0);  // the refusal stops the rest

    // The refused OK left the change mark, so Apply is still enabled. This pass brings the first
    // page to 2 and the second to 1, and its success clears the mark.
    first->refuses = false;
    button(sheet, prefsmith::CPropertySetting::ID_APPLY_NOW).click();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(second->applied, 1);
    EXPECT_FALSE(button(sheet, prefsmith::CPropertySetting::ID_APPLY_NOW).isEnabled());

    // OK applies again though no page is marked as changed: the first reaches 3, the second 2.
    button(sheet, prefsmith::CPropertySetting::IDOK).click();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(first->applied, 3);
    EXPECT_EQ(second->applied, 2);
    EXPECT_EQ(never->applied, 0);
}

TEST(PropertySetting, CancelAppliesNothing) {
    prefsmith::CPropertySetting sheet(u"Settings"_qs);
    NotingPage* page = addPage(sheet, u"Only"_qs);
    sheet.show();
    // A pending change must not be applied on the way out: Cancel goes to reject(), which runs no
    // pass over the pages.
    page->SetModified(true);
    button(sheet, prefsmith::CPropertySetting::IDCANCEL).click();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(page->applied, 0);
}

}  // namespace
