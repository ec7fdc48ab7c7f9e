/*
 * Drives the settings pages through their real controls and checks what reaches the stored
 * parameters. A test usually seeds parameters, builds a ShownPage so that the controls load them,
 * edits the controls, calls OnApply and reads the parameters back. Seeding has to come before the
 * page is built, because the checks on the initial controls expect the seeded values. Message
 * boxes and file dialogs are recorded by a shared presenter, which tests clear when they need to
 * tell one step's boxes from another's.
 */
#include "platform/folders/Folders.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/pages/ColorButton.h"
#include "settings/pages/PropertyDraw.h"
#include "settings/pages/PropertyFlat.h"
#include "settings/pages/PropertyMachineType.h"
#include "settings/pages/PropertyMain.h"
#include "settings/pages/PropertyRotate.h"
#include "settings/pages/RoundSlider.h"
#include "settings/sheet/PropertySetting.h"
#include "settings/tests/BoxTexts.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include <memory>

namespace {

// A page in a sheet of its own, shown, so that it is created and applied as
// the sheet does it.
template <typename Page>
class ShownPage {
public:
    template <typename... Arguments>
    explicit ShownPage(Arguments&&... arguments) : m_sheet(u"Settings"_qs) {
        // The raw pointer is taken before ownership moves to the sheet. It stays usable because
        // the sheet is a member of the same object and so lives as long as the pointer does.
        auto page = std::make_unique<Page>(std::forward<Arguments>(arguments)...);
        m_page = page.get();
        m_sheet.AddPage(std::move(page));
        m_sheet.show();
        // Keyboard focus belongs to the active window, so the hasFocus checks after a refused
        // value depend on this.
        QApplication::setActiveWindow(&m_sheet);
    }

    Page& operator*() const { return *m_page; }
    Page* operator->() const { return m_page; }
    bool applyEnabled() const {
        return m_sheet.button(prefsmith::CPropertySetting::ID_APPLY_NOW)->isEnabled();
    }

private:
    prefsmith::CPropertySetting m_sheet;
    Page* m_page;
};

template <typename Control>
Control& controlOf(const prefsmith::CPropertyMain& page, int key) {
    auto* control = qobject_cast<Control*>(page.control(key));
    EXPECT_NE(control, nullptr) << key;
    return *control;
}

template <typename Control>
Control& controlOf(const prefsmith::CPropertyFlat& page, int key) {
    auto* control = qobject_cast<Control*>(page.control(key));
    EXPECT_NE(control, nullptr) << key;
    return *control;
}

using SettingsPagesTest = StartedStore;

// Main keys 9 to 11 are kept as "hidden" flags.
TEST_F(SettingsPagesTest, AdvanceShowsAndStoresTheDisplayChecksInverted) {
    // A stored 0 means shown for keys 9 and 10, so 0 gives a checked box and 1 an unchecked one.
    // Key 12 is not inverted: its stored 1 shows as checked.
    SetMainParameters(MainSketchkit, 0);
    SetMainParameters(MainWorkSpace, 1);
    SetMainParameters(MainDisplayCross, 1);
    ShownPage<prefsmith::CPropertyMain> page;
    EXPECT_TRUE(controlOf<QCheckBox>(*page, 9).isChecked());
    EXPECT_FALSE(controlOf<QCheckBox>(*page, 10).isChecked());
    EXPECT_TRUE(controlOf<QCheckBox>(*page, 12).isChecked());
    // Loading the controls from the store must not count as an edit, so Apply is still disabled
    // here.
    EXPECT_FALSE(page.applyEnabled());

    controlOf<QCheckBox>(*page, 9).click();
    controlOf<QCheckBox>(*page, 10).click();
    EXPECT_TRUE(page.applyEnabled());
    ASSERT_TRUE(page->OnApply());
    EXPECT_EQ(GetMainParameters(MainSketchkit), 1);
    EXPECT_EQ(GetMainParameters(MainWorkSpace), 0);
    EXPECT_EQ(GetMainParameters(MainDisplayCross), 1);
}

TEST_F(SettingsPagesTest, AdvanceTakesTheBoundsAndRefusesOneBeyondWithMessageAndFocus) {
    struct Bound {
        int key;  // 0: the hint scale
        int accepted;
        QString message;
    };
    // Each accepted number is the last one allowed. It is an upper bound except for key 28, the
    // undo number, where 8 is the smallest value taken.
    const Bound bounds[] = {{18, 30, u"please input auto save time"_qs},
                            {70, 20, u"please input splitter width"_qs},
                            {13, 30, u"please input grid size number"_qs},
                            {0, 32, u"please input hint scale number"_qs},
                            {28, 8, u"please input undo number"_qs}};
    ShownPage<prefsmith::CPropertyMain> page;
    const auto edit = [&page](int key) -> QLineEdit& {
        return key == 0 ? page->hintScale() : controlOf<QLineEdit>(*page, key);
    };
    for (const Bound& bound : bounds) {
        edit(bound.key).setText(QString::number(bound.accepted));
    }
    ASSERT_TRUE(page->OnApply());
    EXPECT_EQ(GetMainParameters(MainAutoSave), 30);
    EXPECT_EQ(GetHintParameters(HintScale), 32);
    EXPECT_EQ(GetMainParameters(MainUndoNumber), 8);

    // Each round puts exactly one field out of range, such as 31 for auto save or 7 for undo, and
    // restores it at the end. Without the restore, the next round could be refused because of the
    // earlier field and show the wrong message.
    for (const Bound& bound : bounds) {
        SCOPED_TRACE(bound.key);
        vektest::presenter().clear();
        const int refused = bound.key == 28 ? bound.accepted - 1 : bound.accepted + 1;
        edit(bound.key).setText(QString::number(refused));
        EXPECT_FALSE(page->OnApply());
        ASSERT_FALSE(vektest::boxTexts().empty());
        // Only the newest box is compared, since typing into a field may raise a box of its own
        // before the refusal does.
        EXPECT_EQ(vektest::boxTexts().back(), bound.message);
        EXPECT_TRUE(edit(bound.key).hasFocus());
        edit(bound.key).setText(QString::number(bound.accepted));
    }
    EXPECT_EQ(GetMainParameters(MainAutoSave), 30) << "a refusal writes nothing";
}

TEST_F(SettingsPagesTest, AdvanceTakesAnEmptyPathOrAFolderButNotAFile) {
    const QString file = vektest::scratchFolder() + u"file.txt"_qs;
    vektest::writeFile(file, "x");
    ShownPage<prefsmith::CPropertyMain> page;
    // The untouched page applies without a box: the full list compared after the file is refused
    // holds that one message and nothing earlier.
    EXPECT_TRUE(page->OnApply());
    page->tempPath().setText(file);
    EXPECT_FALSE(page->OnApply());
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"please input valid path"_qs});
    page->tempPath().setText(vektest::scratchFolder());
    EXPECT_TRUE(page->OnApply());
    QString stored;
    GetMainStringParameters(MainTempPath, stored);
    EXPECT_EQ(stored, page->tempPath().text());
}

TEST_F(SettingsPagesTest, AdvanceRefusesAnAuxSensitivityAboveOneHundred) {
    ShownPage<prefsmith::CPropertyMain> page;
    // The limit is inclusive, so 101 is refused and 100 is stored.
    controlOf<QLineEdit>(*page, 62).setText(u"101"_qs);
    EXPECT_FALSE(page->OnApply());
    controlOf<QLineEdit>(*page, 62).setText(u"100"_qs);
    EXPECT_TRUE(page->OnApply());
    EXPECT_EQ(GetMainParameters(MainAuxSensitive), 100);
}

TEST_F(SettingsPagesTest, AdvanceShowsTheRestartNoticeAtEveryChangeOfItsThreeOptions) {
    ShownPage<prefsmith::CPropertyMain> page;
    QLineEdit& undo = controlOf<QLineEdit>(*page, 28);
    undo.clear();
    // Clearing after the field has been emptied keeps any box raised by that step out of the count
    // below.
    vektest::presenter().clear();
    undo.insert(u"1"_qs);
    undo.insert(u"2"_qs);
    controlOf<QCheckBox>(*page, 69).click();
    controlOf<QLineEdit>(*page, 64).setText(u"7"_qs);
    EXPECT_EQ(vektest::boxTexts().size(), 3u);
    EXPECT_EQ(vektest::boxTexts().front(), u"please restart this program"_qs);
}

TEST_F(SettingsPagesTest, AdvanceColourButtonsTakeAChosenColourAndIgnoreACancel) {
    // Colours are stored with red in the lowest byte, then green, then blue. 0x0000FF therefore
    // opens the dialog on pure red, and the later choice of (1, 2, 3) is stored as 0x030201.
    SetMainParameters(MainSmallGridColor, 0x0000FF);
    ShownPage<prefsmith::CPropertyMain> page;
    auto& button = controlOf<prefsmith::CColorButton>(*page, 14);
    EXPECT_EQ(button.GetButtonColor(), 0x0000FFu);

    // The handler is registered before the click because the click itself opens the dialog and
    // waits for it to close. Rejecting must leave the page unmarked.
    vektest::whenModal<QColorDialog>([](QColorDialog& dialog) {
        EXPECT_EQ(dialog.currentColor(), QColor(255, 0, 0));
        dialog.reject();
    });
    button.click();
    EXPECT_FALSE(page.applyEnabled());

    vektest::whenModal<QColorDialog>([](QColorDialog& dialog) {
        dialog.setCurrentColor(QColor(1, 2, 3));
        dialog.accept();
    });
    button.click();
    EXPECT_TRUE(page.applyEnabled());
    ASSERT_TRUE(page->OnApply());
    EXPECT_EQ(GetMainParameters(MainSmallGridColor), 0x030201);
}

TEST_F(SettingsPagesTest, AdvanceBrowsesForTheTemporaryPathWithoutMarkingThePage) {
    ShownPage<prefsmith::CPropertyMain> page;
    vektest::presenter().scriptFile(vektest::scratchFolder());
    // The browse button is found by its caption. Exactly one recorded request afterwards shows
    // that a single button opened a dialog, and the path it fills in does not enable Apply.
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
        if (button->text() == u"..."_qs) {
            button->click();
        }
    }
    ASSERT_EQ(vektest::presenter().fileRequests().size(), 1u);
    EXPECT_EQ(vektest::presenter().fileRequests()[0].kind, platform::FileDialogKind::Folder);
    EXPECT_FALSE(page->tempPath().text().isEmpty());
    EXPECT_FALSE(page.applyEnabled());
}

TEST_F(SettingsPagesTest, DrawCouplesInsertAndDeleteCountsWhileEqualIsChecked) {
    SetDrawParameters(DrawInsertEqualDelete, 1);
    SetDrawParameters(DrawInsertColNumber1, 2);
    ShownPage<prefsmith::CPropertyDraw> page;
    // The coupling works in both directions: typing an insert count changes the delete count, and
    // typing a delete count changes the insert count.
    page->insertRows().setText(u"5"_qs);
    EXPECT_EQ(page->deleteRows().text(), u"5"_qs);
    page->deleteCols().setText(u"4"_qs);
    EXPECT_EQ(page->insertCols().text(), u"4"_qs);

    page->insertEqualDelete().click();  // unchecked: independent
    page->insertRows().setText(u"6"_qs);
    EXPECT_EQ(page->deleteRows().text(), u"5"_qs);
    page->insertCols().setText(u"8"_qs);
    // On checking again the insert counts win. Delete rows goes from 5 to 6 and delete columns
    // from 4 to 8, without further typing.
    page->insertEqualDelete().click();  // checked again: both counts copied at once
    EXPECT_EQ(page->deleteRows().text(), u"6"_qs);
    EXPECT_EQ(page->deleteCols().text(), u"8"_qs);

    ASSERT_TRUE(page->OnApply());
    for (const int key : {32, 33}) {
        EXPECT_EQ(GetDrawParameters(key), 6);
    }
    EXPECT_EQ(GetDrawParameters(DrawDeleteColNumber), 8);
}

TEST_F(SettingsPagesTest, DrawRefusesACountOfZeroWithItsMessageAndWritesBorderRuns) {
    // The counts must be independent here. While coupled, a 0 typed into an insert field would
    // also be copied into its delete field, and a refusal could no longer be pinned to one field.
    SetDrawParameters(DrawInsertEqualDelete, 0);
    ShownPage<prefsmith::CPropertyDraw> page;
    const std::vector<std::pair<QLineEdit*, QString>> counts = {
        {&page->insertRows(), u"please input insert rows"_qs},
        {&page->insertCols(), u"please input insert cols"_qs},
        {&page->deleteRows(), u"please input delete rows"_qs},
        {&page->deleteCols(), u"please input delete cols"_qs},
        {&page->borderWidth(), u"please input border width"_qs},
        {&page->upDown(), u"please input up down number"_qs},
        {&page->leftRight(), u"please input left right number"_qs}};
    for (const auto& [edit, message] : counts) {
        SCOPED_TRACE(message.toStdString());
        vektest::presenter().clear();
        edit->setText(u"0"_qs);
        EXPECT_FALSE(page->OnApply());
        EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{message});
        EXPECT_TRUE(edit->hasFocus());
        // A valid count goes back in before the next field is tried, so that each refusal comes
        // from the field under test. It also shows that 1000 is accepted.
        edit->setText(u"1000"_qs);
    }
    ASSERT_TRUE(page->OnApply());
    // All seven fields hold 1000 by now, so each of these keys and the move parameter must read
    // 1000 whichever field feeds it.
    for (const int key : {38, 39, 40, 41, 42}) {
        EXPECT_EQ(GetDrawParameters(key), 1000);
    }
    EXPECT_EQ(GetMoveParameters(1), 1000);
}

TEST_F(SettingsPagesTest, RotateShowsTheAngleOnATurnAndStoresItAsTyped) {
    // Display and storage differ: 450 is shown as 450 - 360 = 90, and typing 400 moves the dial to
    // 40 while 400 itself is stored. Only the next page shows it as 40.
    SetRotateParameters(2, 450);
    {
        ShownPage<prefsmith::CPropertyRotate> page;
        EXPECT_EQ(page->angle().text(), u"90"_qs);
        EXPECT_EQ(page->dial().GetPos(), 90);
        page->angle().setText(u"400"_qs);
        EXPECT_EQ(page->dial().GetPos(), 40);
        ASSERT_TRUE(page->OnApply());
    }
    EXPECT_EQ(GetRotateParameters(2), 400);
    ShownPage<prefsmith::CPropertyRotate> again;
    EXPECT_EQ(again->angle().text(), u"40"_qs);
}

TEST_F(SettingsPagesTest, RotateTurnsTheDialWithTheDirectionAndTakesADraggedAngle) {
    SetRotateParameters(0, 0);
    SetRotateParameters(2, 30);
    ShownPage<prefsmith::CPropertyRotate> page;
    EXPECT_EQ(page->dial().GetZero(), 90);
    EXPECT_FALSE(page->dial().GetInverted());
    // Direction 1 moves the dial's zero from 90 to 270 and inverts it, yet the angle must still
    // read 30: only the drawing of the dial changes, not the value.
    page->direction().button(1)->click();
    EXPECT_EQ(page->dial().GetZero(), 270);
    EXPECT_TRUE(page->dial().GetInverted());
    EXPECT_EQ(page->dial().GetPos(), 30);

    StopPrefsmith();
    SetRotateParameters(0, 0);
    ShownPage<prefsmith::CPropertyRotate> dragged;
    // Emitting the signal stands in for a mouse drag. Fifteen steps on from 30 gives 45 in the
    // edit, and although Apply stays disabled, a direct OnApply still stores it.
    emit dragged->dial().sliderMoved(dragged->dial().value() + 15);
    EXPECT_EQ(dragged->angle().text(), u"45"_qs);
    EXPECT_FALSE(dragged.applyEnabled());
    ASSERT_TRUE(dragged->OnApply());
    EXPECT_EQ(GetRotateParameters(2), 45);
}

// The conversions are static and need no started store, hence the plain TEST. Values on either
// side of the range, 7 and -1, end at the same centre.
TEST(RotateConversions, UnknownValuesFallToTheLastCentreAndCounterClockwise) {
    EXPECT_EQ(prefsmith::CPropertyRotate::GetOriginal(7),
              prefsmith::CPropertyRotate::RectangleLeftBottom);
    EXPECT_EQ(prefsmith::CPropertyRotate::GetOriginal(-1),
              prefsmith::CPropertyRotate::RectangleLeftBottom);
    EXPECT_EQ(prefsmith::CPropertyRotate::GetOriginal(2),
              prefsmith::CPropertyRotate::RectangleLeftTop);
    EXPECT_EQ(prefsmith::CPropertyRotate::GetDirection(5),
              prefsmith::CPropertyRotate::CounterClockwise);
    EXPECT_EQ(prefsmith::CPropertyRotate::GetDirection(0), prefsmith::CPropertyRotate::Clockwise);
}

TEST_F(SettingsPagesTest, MachineTypeShowsNoKindForAnUnknownOneAndKeepsIt) {
    SetVelmarParameters(VelmarSystem, 7);
    SetVelmarParameters(VelmarPullBoard, 0);
    {
        ShownPage<prefsmith::CPropertyMachineType> page;
        // QButtonGroup reports -1 when no button is checked. Applying in that state must not write
        // the -1 over the stored 7, while the pull-board change on the same page is still saved.
        EXPECT_EQ(page->kinds().checkedId(), -1);
        page->pullBoard().click();
        ASSERT_TRUE(page->OnApply());
    }
    EXPECT_EQ(GetVelmarParameters(VelmarSystem), 7);
    EXPECT_EQ(GetVelmarParameters(VelmarPullBoard), 1);

    ShownPage<prefsmith::CPropertyMachineType> page;
    page->kinds().button(4)->click();
    ASSERT_TRUE(page->OnApply());
    EXPECT_EQ(GetVelmarParameters(VelmarSystem), 4);
}

TEST_F(SettingsPagesTest, FlatRefusesThumbSizesOutsideThirtyTwoToSixtyFour) {
    ShownPage<prefsmith::CPropertyFlat> page;
    auto& height = controlOf<QLineEdit>(*page, VelmarThumbHeight);
    auto& width = controlOf<QLineEdit>(*page, VelmarThumbWidth);
    // Each pair breaks one limit only: height below 32, width above 64, then height above 64. The
    // pair applied afterwards uses both limits themselves, 32 and 64, which are allowed.
    for (const auto& [h, w] : {std::pair{31, 64}, std::pair{32, 65}, std::pair{65, 40}}) {
        vektest::presenter().clear();
        height.setText(QString::number(h));
        width.setText(QString::number(w));
        EXPECT_FALSE(page->OnApply());
        EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"Thumb Size err."_qs});
    }
    height.setText(u"32"_qs);
    width.setText(u"64"_qs);
    ASSERT_TRUE(page->OnApply());
    EXPECT_EQ(GetVelmarParameters(VelmarThumbHeight), 32);
    EXPECT_EQ(GetVelmarParameters(VelmarThumbWidth), 64);
}

TEST_F(SettingsPagesTest, FlatTuckModeListsTheValuesTheCompilerReads) {
    SetVelmarParameters(VelmarJacquardTuckMode, 2);
    // No item matches -1, so this combo starts without a choice and applying turns the value into
    // 0.
    SetVelmarParameters(VelmarJacquardBackMode, -1);
    ShownPage<prefsmith::CPropertyFlat> page;
    auto& tuck = controlOf<QComboBox>(*page, VelmarJacquardTuckMode);
    EXPECT_EQ(tuck.count(), 8);
    EXPECT_EQ(tuck.currentText(), u"Front Tuck + Fall"_qs);
    // The item's index is the stored value: 2 was shown as the third entry, and index 7, the last
    // of eight, is stored as 7.
    tuck.setCurrentIndex(7);
    EXPECT_EQ(tuck.currentText(), u"Back Knit + Fall"_qs);
    EXPECT_FALSE(page.applyEnabled()) << "choosing a tuck mode alone marks nothing";
    ASSERT_TRUE(page->OnApply());
    EXPECT_EQ(GetVelmarParameters(VelmarJacquardTuckMode), 7)
        << "TUCKMODE 7 of the compile program";
    EXPECT_EQ(GetVelmarParameters(VelmarJacquardBackMode), 0) << "no item chosen becomes 0";
}

TEST_F(SettingsPagesTest, FlatScissorWithClampIsTheAbsentMarkerAndBlackCircleAsksForARestart) {
    const QString marker = platform::userDataFolder() + u"Pellok.ini"_qs;
    // The box is checked when this file is absent, so a leftover file would spoil the starting
    // state. Unchecking and applying creates it.
    QFile::remove(marker);
    ShownPage<prefsmith::CPropertyFlat> page;
    auto& scissor = controlOf<QCheckBox>(*page, VelmarBrevane);
    EXPECT_TRUE(scissor.isChecked());
    scissor.click();
    auto& circle = controlOf<QCheckBox>(*page, VelmarBlackCircle);
    circle.click();
    // The second click returns the box to its first state but still asks for a restart, so the
    // notice follows each change rather than the net result.
    circle.click();
    EXPECT_EQ(vektest::boxTexts(), (std::vector<QString>{u"please restart this program"_qs,
                                                         u"please restart this program"_qs}));
    ASSERT_TRUE(page->OnApply());
    EXPECT_TRUE(QFile::exists(marker));
    // The marker is a file in the user data folder, so it is removed here to keep it from
    // outlasting the test.
    QFile::remove(marker);
}

}  // namespace
