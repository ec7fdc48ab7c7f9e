// The mirror dialogs: vertical, the two horizontal ones and mirror copy.
#include "drawing/dialogs/MirrorDlgs.h"
#include "drawing/dialogs/MirrorOptions.h"
#include "drawing/document/DrawDoc.h"
#include "drawing/tests/DialogTesting.h"
#include "drawing/view/NetworkView.h"
#include "machinebase/MachineKinds.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MirrorSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using drawtest::button;
using drawtest::control;
using drawtest::edit;
using sketchkit::HoriMirrorOptions;

// Reports whatever machine type it was built with, so a test can choose the dialog variant without
// setting up a real machine.
class MachineDocument : public sketchkit::CDrawDoc {
public:
    explicit MachineDocument(int type) : m_type(type) {}
    int GetMachineType() override { return m_type; }

private:
    int m_type;
};

// Adds a view with a replaceable machine type, and a way to tell a stored mirror setting from a
// default one.
class MirrorDialogs : public StartedStore {
protected:
    // Each call returns the same view with a new document behind it, so a later call changes the
    // machine type for anything still using that view. Check a dialog made from an earlier call
    // before calling this again.
    sketchkit::CNetworkView& viewOf(int machineType) {
        m_document = std::make_unique<MachineDocument>(machineType);
        m_view.SetDocument(m_document.get());
        return m_view;
    }

    // Reads the stored entry directly. The normal getter answers with a default when a key is
    // absent, so it can't show whether the key was ever written; this returns "none" in that case.
    QString registryText(int key) {
        const auto stored = registry().readDword(groupKey(u"HoriMirror"_qs), QString::number(key));
        return stored.found() ? QString::number(stored.value) : u"none"_qs;
    }

private:
    // Declared before the view so that it is destroyed after it: members go in reverse order, and
    // the view holds a raw pointer to this document.
    std::unique_ptr<MachineDocument> m_document;
    sketchkit::CNetworkView m_view;
};

TEST_F(MirrorDialogs, FlatMachineGetsThePairTableAndOtherTypesTheShortDialog) {
    // Type 2 gets the full table of colour pairs; the loop below shows that 0, 3 and 4 get the
    // short dialog.
    const std::unique_ptr<sketchkit::ToolDialog> flat = sketchkit::NewHoriMirrorDlg(viewOf(2));
    EXPECT_NE(dynamic_cast<sketchkit::CHoriMirrorDlg*>(flat.get()), nullptr);
    for (const int other : {0, 3, 4}) {
        const std::unique_ptr<sketchkit::ToolDialog> dialog =
            sketchkit::NewHoriMirrorDlg(viewOf(other));
        EXPECT_NE(dynamic_cast<sketchkit::CHoriMirror2Dlg*>(dialog.get()), nullptr) << other;
    }

    sketchkit::CHoriMirror2Dlg shortDialog;
    shortDialog.show();
    EXPECT_TRUE(control<QCheckBox>(shortDialog, u"paste").isVisible());
    button(shortDialog, u"ok").click();
    EXPECT_EQ(shortDialog.result(), QDialog::Accepted);
    // Key 0 reads 1 by default, as the vertical mirror test shows, so the 0 here was written by
    // the short dialog.
    EXPECT_EQ(GetHoriMirrorParameters(0), 0) << "the colour swap is off";
}

TEST_F(MirrorDialogs, PairsLeftAtTheirDefaultsAreWrittenBackAndTheHiddenOnesKept) {
    // Neither key has a field in the dialog. The odd values 7 and 9 would be lost if OK wrote more
    // than the pairs it shows.
    SetHoriMirrorParameters(150, 7);
    SetHoriMirrorParameters(242, 9);
    sketchkit::CHoriMirrorDlg dialog;
    dialog.show();
    EXPECT_EQ(edit(dialog, u"100").text(), u"21"_qs);
    EXPECT_EQ(edit(dialog, u"241").text(), u"198"_qs);
    EXPECT_EQ(dialog.findChild<QLineEdit*>(u"142"_qs), nullptr);
    button(dialog, u"ok").click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // The raw entry matters here: the getter would return 21 for key 100 even if OK had skipped
    // the untouched pairs.
    EXPECT_EQ(registryText(100), u"21"_qs);
    EXPECT_EQ(registryText(133), u"106"_qs);
    EXPECT_EQ(registryText(141), u"194"_qs);
    EXPECT_EQ(registryText(200), u"31"_qs);
    EXPECT_EQ(registryText(241), u"198"_qs);
    // 141 is the last key of its run with a field, so 142 must stay absent from the store.
    EXPECT_EQ(registryText(142), u"none"_qs);
    EXPECT_EQ(GetHoriMirrorParameters(150), 7);
    EXPECT_EQ(GetHoriMirrorParameters(242), 9);
    EXPECT_EQ(GetHoriMirrorParameters(0), 1);
}

TEST_F(MirrorDialogs, OnlyColourIndexesAreStoredAsPairs) {
    sketchkit::CHoriMirrorDlg dialog;
    dialog.show();
    // This edit is valid, but the 256 typed below is not. All pairs are checked before the first
    // one is written, which is why key 105 still reads its default 26 after the refusal.
    edit(dialog, u"105").setText(u"255"_qs);
    QLineEdit& right = edit(dialog, u"207");
    right.setText(u"256"_qs);
    button(dialog, u"ok").click();
    EXPECT_TRUE(dialog.isVisible());
    drawtest::expectRefused(dialog, u"Invalid Data"_qs, right);
    EXPECT_EQ(GetHoriMirrorParameters(105), 26) << "nothing is written";
    // 0 is accepted in a pair, so the allowed range is 0 to 255 at both ends.
    right.setText(u"0"_qs);
    button(dialog, u"ok").click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(GetHoriMirrorParameters(105), 255);
    EXPECT_EQ(GetHoriMirrorParameters(207), 0);
}

TEST_F(MirrorDialogs, TheCornerListIsOpenOnlyWhilePasting) {
    // The stored corner has to be selected when the dialog opens, even though the list stays
    // closed until paste is on.
    SetHoriMirrorParameters(2, 3);
    sketchkit::CHoriMirrorDlg dialog;
    dialog.show();
    auto& point = control<QComboBox>(dialog, u"point");
    ASSERT_EQ(point.count(), 4);
    EXPECT_EQ(point.itemText(1), u"Right Down"_qs);
    EXPECT_EQ(point.currentIndex(), 3);
    EXPECT_FALSE(point.isEnabled());
    button(dialog, u"paste").click();
    EXPECT_TRUE(point.isEnabled());
    point.setCurrentIndex(2);
    button(dialog, u"ok").click();
    EXPECT_EQ(GetHoriMirrorParameters(1), 1);
    EXPECT_EQ(GetHoriMirrorParameters(2), 2);
}

TEST_F(MirrorDialogs, AStoredPointOutsideTheCornersShowsNoneAndStoresZero) {
    // The four corners are 0 to 3, so 4 is just past the end and -1 just before the start. Both
    // leave the list without a selection, and OK then stores 0 instead of the list's own -1.
    for (const int stored : {4, -1}) {
        SetHoriMirrorParameters(2, stored);
        sketchkit::CHoriMirror2Dlg dialog;
        dialog.show();
        EXPECT_EQ(control<QComboBox>(dialog, u"point").currentIndex(), -1) << stored;
        button(dialog, u"ok").click();
        EXPECT_EQ(GetHoriMirrorParameters(2), 0) << stored;
    }
}

TEST_F(MirrorDialogs, VerticalMirrorStoresPasteOnly) {
    sketchkit::CVertMirrorDlg dialog;
    dialog.show();
    button(dialog, u"paste").click();
    button(dialog, u"ok").click();
    EXPECT_EQ(GetHoriMirrorParameters(1), 1);
    // The vertical dialog leaves the colour swap alone, so key 0 still reads its default 1.
    EXPECT_EQ(GetHoriMirrorParameters(0), 1);
}

TEST_F(MirrorDialogs, MirrorCopyStoresDirectionAndInterval) {
    sketchkit::CMirrorCopyDlg dialog(viewOf(kFlatMachine));
    dialog.show();
    const QList<QRadioButton*> directions = dialog.findChildren<QRadioButton*>();
    ASSERT_EQ(directions.size(), 4);
    EXPECT_TRUE(directions[1]->isChecked()) << "Right by default";
    // The position among the radio buttons is also the stored number: the third button gives 2 in
    // key 0.
    directions[2]->click();
    edit(dialog, u"interval").setText(u"3"_qs);
    button(dialog, u"ok").click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(GetMirrorCopyParameters(0), 2);
    EXPECT_EQ(GetMirrorCopyParameters(1), 3);
}

TEST_F(MirrorDialogs, MirrorCopyOpensThePairsOnAFlatMachineOnly) {
    // This dialog is checked before the flat one is built, because both are made from the
    // fixture's one view and the next call changes its machine type.
    sketchkit::CMirrorCopyDlg other(viewOf(3));
    other.show();
    EXPECT_FALSE(button(other, u"optionSettings").isVisible());

    sketchkit::CMirrorCopyDlg flat(viewOf(kFlatMachine));
    flat.show();
    QAbstractButton& options = button(flat, u"optionSettings");
    ASSERT_TRUE(options.isVisible());
    bool opened = false;
    // Has to be set up before the click: the click opens the pair dialog modally and returns once
    // that is closed, so the callback is the one chance to fill it in.
    vektest::whenModal<sketchkit::CHoriMirrorDlg>([&opened](sketchkit::CHoriMirrorDlg& pairs) {
        opened = true;
        edit(pairs, u"100").setText(u"5"_qs);
        button(pairs, u"ok").click();
    });
    options.click();
    EXPECT_TRUE(opened);
    // The pair dialog stores its own values on its own OK, while the mirror copy dialog is still
    // open.
    EXPECT_EQ(GetHoriMirrorParameters(100), 5);
}

TEST_F(MirrorDialogs, ANegativeStoredIntervalIsRefused) {
    // The bad value comes from the store and is never typed, so OK has to check the field's
    // content even when the user changed nothing.
    SetMirrorCopyParameters(1, -2);
    sketchkit::CMirrorCopyDlg dialog(viewOf(kFlatMachine));
    dialog.show();
    button(dialog, u"ok").click();
    drawtest::expectRefused(dialog, u"please input interval"_qs, edit(dialog, u"interval"));
    EXPECT_EQ(GetMirrorCopyParameters(1), -2);
}

}  // namespace
