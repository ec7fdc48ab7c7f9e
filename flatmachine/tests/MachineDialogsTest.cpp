/*
 * Tests the machine description page and the dialog that switches machines, from their widgets
 * through to the stored settings. A machine built on a copied database supplies the page for a
 * chosen model, and the dialog embeds such a page. Accepting the dialog writes the edited sizes to
 * the machine and to the settings. The menu command runs the dialog modally and tells the main
 * window when the document is modified.
 */
#include "flatmachine/FlatMachineInfoDlg.h"
#include "flatmachine/MachineTypeDlg.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "flatmachine/tests/MessageLog.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "tests/support/ModalWindow.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

namespace {

using velmar::CFlatMachineInfoDlg;
using velmar::CMachineTypeDlg;
using velmar::CVelmarType;
using velmar::tagFlatMachineInfo;
using MachineDialogsField = tagFlatMachineInfo::Field;

class MachineDialogs : public velmartest::MachineDatabaseCopy {
protected:
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        SetMainParameters(MainSelect, 1);
        m_machine = std::make_unique<CVelmarType>(u"Morvalt"_qs, u"MV-52 3S"_qs);
    }

    std::unique_ptr<CVelmarType> m_machine;
};

TEST_F(MachineDialogs, TheDescriptionPageShowsTheMachineAndOpensOnlyItsSizes) {
    QWidget parent;
    QString note;
    // Held in a QPointer, which turns null when the widget is destroyed; the last check of this
    // test depends on that.
    QPointer<QWidget> first = m_machine->GetMachineInfo(m_machine->GetFactoryId(), u"MV-60 3S"_qs,
                                                        {10, 10, 310, 210}, &parent, note);
    auto* page = qobject_cast<CFlatMachineInfoDlg*>(first.data());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(note.isEmpty());
    // The rectangle passed in gives left, top, right and bottom, so 10, 10, 310, 210 makes a page
    // of 300 by 200.
    EXPECT_EQ(page->geometry(), QRect(10, 10, 300, 200));
    EXPECT_EQ(page->WidthEdit().text(), u"60"_qs);
    EXPECT_EQ(page->NeedlesEdit().text(), u"7"_qs);
    EXPECT_TRUE(page->WidthEdit().isEnabled() && page->NeedlesEdit().isEnabled() &&
                page->HeadCombo().isEnabled());
    for (const QCheckBox* flag : page->findChildren<QCheckBox*>()) {
        EXPECT_FALSE(flag->isEnabled()) << flag->text().toStdString();
    }
    const QList<QComboBox*> combos = page->findChildren<QComboBox*>();
    // The head combo was found enabled above, so a count of one means every other combo is locked.
    EXPECT_EQ(std::count_if(combos.begin(), combos.end(),
                            [](const QComboBox* combo) { return combo->isEnabled(); }),
              1)
        << "the type stays as the database says";

    // This call destroys the first page, so page must not be used after it.
    m_machine->GetMachineInfo(m_machine->GetFactoryId(), u"MV-72 3SJ"_qs, {}, &parent, note);
    EXPECT_TRUE(first.isNull()) << "one page at a time";
}

TEST_F(MachineDialogs, MachineTypeSwitchesTheMachineWithTheEditedSizes) {
    CMachineTypeDlg dialog(*m_machine, nullptr);
    EXPECT_EQ(dialog.Machines().currentText(), u"MV-52 3S"_qs);
    dialog.Machines().setCurrentText(u"MV-80 4S"_qs);
    // Fetched after the new machine is selected, so that the edits go to the page of that machine.
    auto* page = qobject_cast<CFlatMachineInfoDlg*>(dialog.InfoPage());
    ASSERT_NE(page, nullptr);
    page->WidthEdit().setText(u"78"_qs);
    page->HeadCombo().setCurrentIndex(1);
    dialog.accept();

    EXPECT_EQ(m_machine->GetMachineName(), u"MV-80 4S"_qs);
    EXPECT_EQ(m_machine->FlatInfo()[MachineDialogsField::BedWidth], 78);
    EXPECT_EQ(m_machine->FlatInfo()[MachineDialogsField::KnittingSystems], 4);
    EXPECT_EQ(GetVelmarParameters(VelmarMachineWidth), 78);
    // The needle field was not edited, so the value stored is the one the page showed for this
    // machine.
    EXPECT_EQ(GetVelmarParameters(VelmarMachineNeedle), 12);
    EXPECT_EQ(GetVelmarParameters(VelmarMachineHead), 2) << "the head is stored as index + 1";
    EXPECT_EQ(GetVelmarParameters(VelmarMachineSizesOf), m_machine->GetMachineId());
}

TEST_F(MachineDialogs, AFactoryWithoutMachinesOffersNothingToChoose) {
    // The rows are deleted before the dialog is made, so its list is filled from a table without
    // them.
    m_db.execute(u"DELETE FROM machine WHERE FactoryId IS NOT NULL"_qs);
    CMachineTypeDlg dialog(*m_machine, nullptr);
    EXPECT_EQ(dialog.Machines().count(), 0);
    EXPECT_FALSE(dialog.OkButton().isEnabled());
    EXPECT_EQ(dialog.InfoPage(), nullptr);
}

TEST_F(MachineDialogs, TheCommandMarksTheDocumentOnlyWhenTheMachineChanged) {
    velmartest::MessageLog window;
    QToolBar bar;
    // The handler must be in place before the command runs, since the call returns only once the
    // modal dialog is closed.
    vektest::whenModal<CMachineTypeDlg>([](CMachineTypeDlg& dialog) { dialog.reject(); });
    EXPECT_FALSE(m_machine->ExecMachineMenu(42812, &window, {}, bar));
    EXPECT_EQ(std::count(window.numbers.begin(), window.numbers.end(), platform::WM_SET_MODIFIED),
              0);

    // Nothing is edited, yet accepting alone must send the message. The log is not cleared in
    // between, so the count of 1 covers both runs.
    vektest::whenModal<CMachineTypeDlg>([](CMachineTypeDlg& dialog) { dialog.accept(); });
    EXPECT_TRUE(m_machine->ExecMachineMenu(42812, &window, {}, bar));
    EXPECT_EQ(std::count(window.numbers.begin(), window.numbers.end(), platform::WM_SET_MODIFIED),
              1);
}

}  // namespace
