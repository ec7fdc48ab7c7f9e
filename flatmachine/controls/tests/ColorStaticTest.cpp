// The action colour static and its action choice dialogs.
#include "flatmachine/controls/ColorStatic.h"
#include "flatmachine/dialogs/SelActDlg.h"
#include "flatmachine/tests/ControlEvents.h"
#include "language/LanguageHelper.h"
#include "settings/controls/ColorRef.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace {

using prefsmith::colorRef;
using velmar::CActionChoiceDlg;
using velmar::CColorStatic;
using velmartest::changesTold;
using velmartest::click;
using velmartest::doubleClick;
using velmartest::MessageLog;

// The kind whose table has 13 entries and whose statics can be linked in pairs.
constexpr int kCombined = 0;
constexpr QPoint kInside{10, 10};

// Two statics of the combined kind under one parent that logs what it is told, so a test can count
// the notifications as well as read the controls. m_parent is declared before the statics because
// their constructors take its address; as their Qt parent it also deletes them, hence the plain
// pointers.
class ColorStatic : public StartedStore {
protected:
    ColorStatic()
        : m_static(new CColorStatic(kCombined, &m_parent)),
          m_partner(new CColorStatic(kCombined, &m_parent)) {}

    void ChangeByClick(bool on) { SetVelmarParameters(VelmarChangeAct, on ? 1 : 0); }

    // Double-clicks the static after its first click and hands the choice
    // dialog that opens to `choose`.
    void DoubleClick(CColorStatic& control, std::function<void(CActionChoiceDlg&)> choose) {
        // Has to be set up before the clicks: the dialog runs inside doubleClick, which comes back
        // only once `choose` has accepted or rejected it.
        vektest::whenModal<CActionChoiceDlg>(std::move(choose));
        click(control, kInside);
        doubleClick(control, kInside);
    }

    MessageLog m_parent;
    CColorStatic* m_static;
    CColorStatic* m_partner;
};

// One code drives both controls: 13, whose choice text is "Knit,Tuck", puts Knit on the static and
// Tuck on its partner, in the same colour and with the same code.
TEST_F(ColorStatic, LinkedStaticsShowTheTwoHalvesOfACombinedAction) {
    m_static->SetLinkedCombo(m_partner, 1);
    m_static->SetAction(13);
    EXPECT_EQ(m_static->GetCaption(), u"Knit"_qs);
    EXPECT_EQ(m_static->GetColor(), colorRef(120, 120, 240));
    EXPECT_EQ(m_partner->GetCaption(), u"Tuck"_qs);
    EXPECT_EQ(m_partner->GetColor(), colorRef(120, 120, 240));
    EXPECT_EQ(m_partner->GetAction(), 13);

    // Linking the same pair again with 0 instead of 1 replaces the earlier link; code 7 then reads
    // Transfer2 here and Knit on the partner.
    m_static->SetLinkedCombo(m_partner, 0);
    m_static->SetAction(7);
    EXPECT_EQ(m_static->GetCaption(), u"Transfer2"_qs);
    EXPECT_EQ(m_partner->GetCaption(), u"Knit"_qs);

    // The fallback must reach the partner too, so both colours are checked, not just the static's
    // own.
    m_static->SetAction(99);
    EXPECT_EQ(m_static->GetAction(), 0) << "an unknown code shows the first entry";
    EXPECT_EQ(m_static->GetCaption(), u""_qs);
    EXPECT_EQ(m_static->GetColor(), colorRef(240, 240, 120));
    EXPECT_EQ(m_partner->GetColor(), colorRef(240, 240, 120));
    EXPECT_EQ(changesTold(m_parent), 0) << "only the user's changes are told";
}

// For the two single-action kinds SetLinkedCombo must have no effect: the control takes code 4
// while the partner stays at its initial 0.
TEST_F(ColorStatic, OnlyTheCombinedTableTakesAPartner) {
    for (const int kind : {velmar::kFirstActionSet, velmar::kSecondActionSet}) {
        SCOPED_TRACE(kind);
        // Destroyed at the end of each round, which also takes it off m_parent's list of children,
        // so the parent does not delete it again.
        CColorStatic control(kind, &m_parent);
        control.SetLinkedCombo(m_partner, 1);
        control.SetAction(4);
        EXPECT_EQ(control.GetAction(), 4);
        EXPECT_EQ(m_partner->GetAction(), 0);
        EXPECT_EQ(m_partner->GetCaption(), u""_qs);
    }
}

// Runs through each entry of the three tables and compares the mark with the expected set of
// codes. Reading the code back matters as well: a code that SetAction did not know would come back
// as 0.
TEST_F(ColorStatic, TransfersAndThePickAreMarked) {
    const struct {
        int kind;
        std::size_t entries;
        std::set<int> marked;
    } tables[] = {{.kind = kCombined, .entries = 13, .marked = {1, 7}},
                  {.kind = velmar::kFirstActionSet, .entries = 6, .marked = {2, 3}},
                  {.kind = velmar::kSecondActionSet, .entries = 6, .marked = {4}}};
    for (const auto& table : tables) {
        SCOPED_TRACE(table.kind);
        // Pins the table size first, since an empty or shortened table would let the loop below
        // pass with fewer checks.
        ASSERT_EQ(velmar::actionTable(table.kind).size(), table.entries);
        CColorStatic control(table.kind);
        for (const velmar::ActionEntry& entry : velmar::actionTable(table.kind)) {
            SCOPED_TRACE(entry.code);
            control.SetAction(entry.code);
            EXPECT_EQ(control.GetAction(), entry.code);
            EXPECT_EQ(control.IsMarkedAction(), table.marked.contains(entry.code));
        }
    }
}

// A click moves on by table position, not by code: from 9, the last entry, it wraps to 0, and the
// next entry after that is 8. Each step is told once; with the setting off a click changes and
// tells nothing.
TEST_F(ColorStatic, ClicksStepWhileChangeActIsOn) {
    ChangeByClick(true);
    m_static->SetAction(9);  // the last entry
    click(*m_static, kInside);
    EXPECT_EQ(m_static->GetAction(), 0) << "wrapped";
    click(*m_static, kInside);
    EXPECT_EQ(m_static->GetAction(), 8);
    EXPECT_EQ(m_static->GetCaption(), u""_qs);
    EXPECT_EQ(changesTold(m_parent), 2);

    ChangeByClick(false);
    click(*m_static, kInside);
    EXPECT_EQ(m_static->GetAction(), 8);
    EXPECT_EQ(changesTold(m_parent), 2);
}

// With stepping on, the first click of a double click has already moved the action on, so the
// double click must first take that step back. The dialog therefore opens at index 2, the entry of
// code 13, and not at the one after it.
TEST_F(ColorStatic, TheChoiceDialogStartsFromTheActionBeforeTheDoubleClick) {
    ChangeByClick(true);
    m_static->SetLinkedCombo(m_partner, 1);
    m_static->SetAction(13);
    DoubleClick(*m_static, [](CActionChoiceDlg& dialog) {
        EXPECT_NE(dynamic_cast<velmar::CSelActDlg*>(&dialog), nullptr);
        EXPECT_EQ(dialog.windowTitle(), u"Action Select"_qs);
        EXPECT_EQ(dialog.GetIndex(), 2);
        // The 13 entries have the indices 0 to 12, so 12 is the last button and 13 gives null.
        // ASSERT leaves only this lambda, not the whole test.
        ASSERT_NE(dialog.Radio(12), nullptr);
        EXPECT_EQ(dialog.Radio(12)->text(), u"High Knit,Miss"_qs);
        EXPECT_EQ(dialog.Radio(13), nullptr);
        // Radio takes the position in the table, not the action code: button 10 stands for code
        // 17.
        dialog.Radio(10)->click();
        dialog.accept();
    });
    EXPECT_EQ(m_static->GetAction(), 17);
    EXPECT_EQ(m_partner->GetCaption(), u"Dummy Needle"_qs);
    EXPECT_EQ(changesTold(m_parent), 3) << "the click, its undoing, the choice";

    DoubleClick(*m_static, [](CActionChoiceDlg& dialog) {
        EXPECT_EQ(dialog.GetIndex(), 10);
        dialog.Radio(0)->click();
        dialog.reject();
    });
    EXPECT_EQ(m_static->GetAction(), 17) << "cancelled";
    // The 3 from before plus the click's step and its undoing; the rejected dialog adds none.
    EXPECT_EQ(changesTold(m_parent), 5);
}

// ChangeByClick is not called, so the test relies on a freshly started store having the setting
// off. With no step to make or undo, cancelling tells the parent nothing and accepting tells it
// exactly once.
TEST_F(ColorStatic, WithoutChangeActOnlyTheDoubleClickChanges) {
    CColorStatic control(velmar::kSecondActionSet, &m_parent);
    control.SetAction(2);
    DoubleClick(control, [](CActionChoiceDlg& dialog) {
        EXPECT_NE(dynamic_cast<velmar::CSelActHDlg*>(&dialog), nullptr);
        EXPECT_EQ(dialog.GetIndex(), 2);
        dialog.reject();
    });
    EXPECT_EQ(control.GetAction(), 2);
    EXPECT_EQ(changesTold(m_parent), 0);

    DoubleClick(control, [](CActionChoiceDlg& dialog) {
        dialog.Radio(5)->click();
        dialog.accept();
    });
    EXPECT_EQ(control.GetAction(), 5);
    EXPECT_EQ(control.GetCaption(), u"Dummy Needle"_qs);
    EXPECT_EQ(changesTold(m_parent), 1);
}

// 7 is neither of the two single-action sets and gets the combined dialog, which shows that this
// is the default for other kinds. The returned owner lives until the end of each full expression,
// so the cast looks at a live dialog.
TEST(ActionChoiceDlg, EachKindHasItsDialog) {
    EXPECT_NE(dynamic_cast<velmar::CSelActDlg*>(velmar::makeActionChoiceDlg(7).get()), nullptr);
    EXPECT_NE(dynamic_cast<velmar::CSelActADlg*>(
                  velmar::makeActionChoiceDlg(velmar::kFirstActionSet).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<velmar::CSelActHDlg*>(
                  velmar::makeActionChoiceDlg(velmar::kSecondActionSet).get()),
              nullptr);
}

// The tables' texts reach the dictionary from data, where the scan of the
// sources for base texts cannot see them.
TEST(ActionChoiceDlg, EveryActionTextHasItsChineseText) {
    CLanguageHelper::StartLanguageManager(1);
    ASSERT_TRUE(CLanguageHelper::SetCurLanguage(u"Chinese"_qs));
    std::vector<QString> texts{u"Action Select"_qs};
    for (const int kind : {kCombined, velmar::kFirstActionSet, velmar::kSecondActionSet}) {
        for (const velmar::ActionEntry& entry : velmar::actionTable(kind)) {
            // An entry may lack some of its three texts; the empty ones have nothing to translate
            // and are left out.
            for (const QStringView text : {entry.name, entry.nameA, entry.choice}) {
                if (!text.isEmpty()) {
                    texts.push_back(text.toString());
                }
            }
        }
    }
    for (const QString& text : texts) {
        QString chinese;
        // EXPECT rather than ASSERT, so that one run names each text without a translation.
        EXPECT_TRUE(CLanguageHelper::GetLangString(text, chinese)) << text.toStdString();
    }
    // Built while Chinese is current, to show that the dialog really uses the dictionary for its
    // title and its buttons, not only that the entries exist.
    const auto dialog = velmar::makeActionChoiceDlg(kCombined);
    EXPECT_EQ(dialog->windowTitle(), CLanguageHelper::GetLangString(u"Action Select"_qs));
    EXPECT_EQ(dialog->Radio(2)->text(), CLanguageHelper::GetLangString(u"Knit,Tuck"_qs));
    CLanguageHelper::StopLanguageManager();
}

}  // namespace
