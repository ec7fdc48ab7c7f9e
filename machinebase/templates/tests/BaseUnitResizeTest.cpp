/*
 * Tests how a base unit is enlarged: the dialog that asks for the new size, the rule that accepts
 * or refuses it, and the tiling of every bitmap in the list. ResizeBaseUnit runs the dialog
 * modally and returns only once it is closed, so each test registers its answer with whenModal
 * before making the call. The presenter collects the message boxes and is shared by the cases of a
 * test. Bitmaps are compared by pointer to see which entries were replaced, and as text to see
 * their cells.
 */
#include "machinebase/StitchbedType.h"
#include "machinebase/templates/BaseUnitSize.h"
#include "machinebase/templates/ModifySizeDialog.h"
#include "machinebase/tests/EditMachine.h"
#include "settings/tests/ShippedDictionary.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include <gtest/gtest.h>

#include <vector>

namespace {

using edittest::Cells;
using stitchbed::BitmapInfoTag;
using stitchbed::CModifySizeDlg;

// The using-declarations make BaseUnitResize and ResizeBaseUnit public, so the tests can call the
// resize directly and name its results.
class ResizeMachine : public edittest::EditMachine {
public:
    using CStitchbedType::BaseUnitResize;
    using CStitchbedType::ResizeBaseUnit;
    using EditMachine::EditMachine;
};
using Result = ResizeMachine::BaseUnitResize;

// Takes the pointer as it is, so a test can also build an entry with a null or unusual bitmap; the
// overload below draws one from text.
BitmapInfoTag entry(const QString& viewType, std::shared_ptr<QImage> bitmap) {
    BitmapInfoTag made;
    made.pBitmap = std::move(bitmap);
    made.strViewType = viewType;
    return made;
}

BitmapInfoTag entry(const QString& viewType, const Cells& cells) {
    return entry(viewType, std::make_shared<QImage>(vektest::canvasFromText(cells)));
}

// The raw pointers serve as identities. After a resize the old images may be gone, so pointers
// taken before it may be compared but not dereferenced.
std::vector<const QImage*> bitmapsOf(const std::list<BitmapInfoTag>& bitmaps) {
    std::vector<const QImage*> images;
    for (const BitmapInfoTag& held : bitmaps) {
        images.push_back(held.pBitmap.get());
    }
    return images;
}

QLineEdit& box(CModifySizeDlg& dialog, const QString& name) {
    auto* found = dialog.findChild<QLineEdit*>(name);
    // ASSERT_NE needs a function that returns void, so a missing box is reported with EXPECT_NE
    // and its name.
    EXPECT_NE(found, nullptr) << name.toStdString();
    return *found;
}

void clickCancel(CModifySizeDlg& dialog) {
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
}

// Types the two new sides into the dialog the code is about to run; OK, or
// Cancel when `ok` is false.
void answer(const QString& width, const QString& height, bool ok = true) {
    // Captures by copy, because the dialog appears only after answer() has returned and its
    // parameters are gone.
    vektest::whenModal<CModifySizeDlg>([=](CModifySizeDlg& dialog) {
        box(dialog, u"newWidth"_qs).setText(width);
        box(dialog, u"newHeight"_qs).setText(height);
        if (ok) {
            dialog.findChild<QPushButton*>(u"ok"_qs)->click();
        } else {
            clickCancel(dialog);
        }
    });
}

// All twelve cells differ, so a cell that lands in the wrong place shows up in the text.
const Cells kUnit = {"0123", "4567", "89ab"};

TEST(ModifySizeDialog, ShowsTheOldSizeReadOnlyAndStartsTheNewSizeEqualToItTranslated) {
    // Created before the dialog, so that its title and labels come out in Chinese.
    const ShippedDictionary dictionary;
    CModifySizeDlg dialog(4, 3);
    EXPECT_EQ(dialog.windowTitle(), u"修改尺寸"_qs);
    EXPECT_EQ(dialog.findChild<QPushButton*>(u"ok"_qs)->text(), u"确定"_qs);

    // Each label with the box it names, in the order shown.
    struct ShownBox {
        QString label;
        QString value;
        bool readOnly;
        QString name;
    };
    const ShownBox expected[] = {{u"原宽度"_qs, u"4"_qs, true, {}},
                                 {u"原高度"_qs, u"3"_qs, true, {}},
                                 {u"新宽度"_qs, u"4"_qs, false, u"newWidth"_qs},
                                 {u"新高度"_qs, u"3"_qs, false, u"newHeight"_qs}};
    // findChildren returns the labels in the order they were added to the dialog, which the table
    // above relies on.
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    // Fatal, because the loop indexes both lists by the same i.
    ASSERT_EQ(labels.size(), std::ssize(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const QLabel& label = *labels[static_cast<qsizetype>(i)];
        EXPECT_EQ(label.text(), expected[i].label);
        // The buddy is the box a label stands for, so this checks the pairing of label and box,
        // not just that both exist.
        const auto* named = qobject_cast<const QLineEdit*>(label.buddy());
        ASSERT_NE(named, nullptr);
        EXPECT_EQ(named->text(), expected[i].value);
        EXPECT_EQ(named->isReadOnly(), expected[i].readOnly);
        EXPECT_EQ(named->objectName(), expected[i].name);
        // validate() takes both arguments by non-const reference, so they have to be variables.
        // Invalid means the letter can't even be typed; the read-only boxes have the same
        // validator.
        QString typed = u"12a"_qs;
        int at = 0;
        EXPECT_EQ(named->validator()->validate(typed, at), QValidator::Invalid);
    }
}

TEST(BaseUnitResize, RepeatsEveryBitmapFromTheLeftAndFromTheOriginRow) {
    // Function lines are 30 cells wide whatever the unit's width. Only their rows are repeated, so
    // the expected rows are these, uncut and not widened.
    const Cells funcUnit = {"0123456789abcdefghijklmnopqrst", std::string(30, '#'),
                            std::string(30, '7')};
    // Ten columns from a unit of four: "0123" twice, then its first two cells.
    const Cells wideRows = {"0123012301", "4567456745", "89ab89ab89"};
    struct Case {
        bool originAtTop;
        std::vector<std::size_t> unitRows;  // the unit row that each result row repeats
    };
    // Seven rows from three. With the origin at the top the count starts at unit row 0 and ends on
    // it again. With the origin at the bottom the last result row is unit row 2 and the count runs
    // upwards 2, 1, 0, 2, 1, 0, 2, which read from the top gives 2, 0, 1, 2, 0, 1, 2.
    const Case cases[] = {{true, {0, 1, 2, 0, 1, 2, 0}}, {false, {2, 0, 1, 2, 0, 1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.originAtTop ? "origin at the top" : "origin at the bottom");
        ResizeMachine machine(c.originAtTop);
        // The machine's own function-line view is 30 cells wide, like the unit's function lines.
        machine.add(u"VIEW_TYPE_FUNC_LINE"_qs, Cells(3, std::string(30, '0')));
        // The lower-case view type checks that function lines are recognised whatever the case,
        // and that the entry keeps its spelling.
        std::list<BitmapInfoTag> bitmaps = {entry(u"VIEW_TYPE_INVALID"_qs, kUnit),
                                            entry(u"view_type_func_line"_qs, funcUnit),
                                            entry(u"VIEW_TYPE_YARN"_qs, kUnit)};
        answer(u"10"_qs, u"7"_qs);
        ASSERT_EQ(machine.ResizeBaseUnit(bitmaps, 4, 3), Result::Confirmed);

        Cells picture;
        Cells funcLines;
        for (const std::size_t row : c.unitRows) {
            picture.push_back(wideRows[row]);
            funcLines.push_back(funcUnit[row]);
        }
        const std::pair<QString, Cells> expected[] = {{u"VIEW_TYPE_INVALID"_qs, picture},
                                                      {u"view_type_func_line"_qs, funcLines},
                                                      {u"VIEW_TYPE_YARN"_qs, picture}};
        ASSERT_EQ(bitmaps.size(), 3u);
        auto resized = bitmaps.begin();
        for (const auto& [viewType, cells] : expected) {
            EXPECT_EQ(resized->strViewType, viewType);
            EXPECT_EQ(resized->pBitmap->format(), QImage::Format_Indexed8);
            EXPECT_EQ(vektest::textOfCanvas(*resized->pBitmap), cells) << viewType.toStdString();
            // The new bitmap has to carry the palette of its own view type, so function lines and
            // pictures are each compared with theirs.
            EXPECT_EQ(resized->pBitmap->colorTable(),
                      machine.GetCanvasPalette(viewType)->colorTable());
            ++resized;
        }
    }
    // The presenter isn't cleared between the two cases, so this covers both.
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST(BaseUnitResize, TheOldSizeIsAcceptedAndGivesEveryEntryAFreshCopy) {
    ResizeMachine machine;
    std::list<BitmapInfoTag> bitmaps = {entry(u"VIEW_TYPE_INVALID"_qs, kUnit),
                                        entry(u"VIEW_TYPE_YARN"_qs, {"1111", "2222", "3333"})};
    const std::vector<const QImage*> before = bitmapsOf(bitmaps);
    // Only presses OK: the new size starts out equal to the old one, 4 x 3.
    vektest::whenModal<CModifySizeDlg>(
        [](CModifySizeDlg& dialog) { dialog.findChild<QPushButton*>(u"ok"_qs)->click(); });
    ASSERT_EQ(machine.ResizeBaseUnit(bitmaps, 4, 3), Result::Confirmed);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
    const Cells cells[] = {kUnit, {"1111", "2222", "3333"}};
    auto copy = bitmaps.begin();
    for (std::size_t i = 0; i < before.size(); ++i, ++copy) {
        // Even at an unchanged size each entry gets a new image, so nobody who still holds the old
        // one sees later edits.
        EXPECT_NE(copy->pBitmap.get(), before[i]);
        EXPECT_EQ(vektest::textOfCanvas(*copy->pBitmap), cells[i]);
    }
}

TEST(BaseUnitSize, MayOnlyGrowAndNoFurtherThanACanvas) {
    using stitchbed::BaseUnitSizeRefusal;
    // Covers both sides of each limit. 16384 x 16384 is exactly 2^28 = 268435456 cells and passes;
    // one more row makes 268451840 and is refused. A size that is both narrower and lower is
    // reported as narrower, so the width is checked first.
    struct Case {
        const char* name;
        QSize newSize;
        BaseUnitSizeRefusal refusal;
    };
    // From a unit of 4 x 3; a canvas holds 2^28 cells.
    const Case cases[] = {
        {.name = "the old size", .newSize = {4, 3}, .refusal = BaseUnitSizeRefusal::None},
        {.name = "narrower", .newSize = {3, 7}, .refusal = BaseUnitSizeRefusal::Narrower},
        {.name = "lower", .newSize = {10, 2}, .refusal = BaseUnitSizeRefusal::Lower},
        {.name = "narrower and lower", .newSize = {0, 0}, .refusal = BaseUnitSizeRefusal::Narrower},
        {.name = "a whole canvas", .newSize = {16384, 16384}, .refusal = BaseUnitSizeRefusal::None},
        {.name = "one row more than a canvas",
         .newSize = {16384, 16385},
         .refusal = BaseUnitSizeRefusal::BeyondCanvas},
        {.name = "one long row",
         .newSize = {1 << 28, 3},
         .refusal = BaseUnitSizeRefusal::BeyondCanvas},
        {.name = "30000 x 30000",
         .newSize = {30000, 30000},
         .refusal = BaseUnitSizeRefusal::BeyondCanvas},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stitchbed::checkBaseUnitSize({4, 3}, c.newSize), c.refusal) << c.name;
    }
}

// A refusal is no result of its own: the dialog tells it, moves the focus to the box at fault and
// stays open, so the call ends only when the test cancels.
TEST(BaseUnitResize, ARefusedSizeIsToldAndKeepsTheDialogOpen) {
    const QString invalid = u"Invalid Data"_qs;
    const QString beyondCanvas =
        u"The new size has more cells than a canvas can hold (at most 268435456)."_qs;
    struct Case {
        QString width;
        QString height;
        QString focused;
        QString text;
    };
    // Covers sides that are too small, an empty box, a number too large for a 32-bit int and a
    // space between digits. When both sides are wrong, or only their product is, the focus goes to
    // the width.
    const Case cases[] = {{u"3"_qs, u"7"_qs, u"newWidth"_qs, invalid},
                          {u"10"_qs, u"2"_qs, u"newHeight"_qs, invalid},
                          {u"0"_qs, u"0"_qs, u"newWidth"_qs, invalid},
                          {u""_qs, u"7"_qs, u"newWidth"_qs, invalid},
                          {u"10"_qs, u"99999999999"_qs, u"newHeight"_qs, invalid},
                          {u"1 0"_qs, u"7"_qs, u"newWidth"_qs, invalid},
                          {u"30000"_qs, u"30000"_qs, u"newWidth"_qs, beyondCanvas}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << '"' << c.width.toStdString() << "\" x \"" << c.height.toStdString() << '"');
        // Drops the box of the previous case, so that the count of one below belongs to this case
        // alone.
        vektest::presenter().clear();
        ResizeMachine machine;
        std::list<BitmapInfoTag> bitmaps = {entry(u"VIEW_TYPE_INVALID"_qs, kUnit)};
        const std::vector<const QImage*> before = bitmapsOf(bitmaps);
        // What the dialog looked like after OK; Cancel then ends it either way.
        bool stayedOpen = false;
        QString focused;
        // Capturing by reference works here, since the callback runs inside ResizeBaseUnit while
        // these locals still exist.
        vektest::whenModal<CModifySizeDlg>([&](CModifySizeDlg& dialog) {
            // setText() bypasses the box's validator, so text that can't be typed still reaches
            // the check behind OK.
            box(dialog, u"newWidth"_qs).setText(c.width);
            box(dialog, u"newHeight"_qs).setText(c.height);
            auto* ok = dialog.findChild<QPushButton*>(u"ok"_qs);
            // Puts the focus on the button first, so a focused box afterwards can only come from
            // the refusal.
            ok->setFocus();
            ok->click();
            stayedOpen = dialog.isVisible();
            focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
            clickCancel(dialog);
        });
        EXPECT_EQ(machine.ResizeBaseUnit(bitmaps, 4, 3), Result::Cancelled);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(focused, c.focused);
        const auto& boxes = vektest::presenter().boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].caption, u"Hint"_qs);
        EXPECT_EQ(boxes[0].icon, platform::BoxIcon::Information);
        EXPECT_EQ(bitmapsOf(bitmaps), before);
    }
}

TEST(BaseUnitResize, CancelLeavesTheListUntouched) {
    ResizeMachine machine;
    std::list<BitmapInfoTag> bitmaps = {entry(u"VIEW_TYPE_INVALID"_qs, kUnit)};
    const std::vector<const QImage*> before = bitmapsOf(bitmaps);
    // The typed size would be accepted, so only Cancel can be what keeps the list unchanged.
    answer(u"10"_qs, u"7"_qs, false);
    EXPECT_EQ(machine.ResizeBaseUnit(bitmaps, 4, 3), Result::Cancelled);
    EXPECT_EQ(bitmapsOf(bitmaps), before);
    // Equal pointers alone would not show an image that was painted over in place.
    EXPECT_EQ(vektest::textOfCanvas(*bitmaps.front().pBitmap), kUnit);
}

// Entries are replaced one after another and nothing is rolled back: when the middle one fails,
// the first already has its new bitmap and the last isn't reached.
TEST(BaseUnitResize, AFailingEntryAndThoseAfterItKeepTheirBitmaps) {
    // The three kinds of bitmap that can't be tiled: none at all, one without cells, and one whose
    // pixels aren't 8-bit indices.
    const std::pair<const char*, std::shared_ptr<QImage>> refused[] = {
        {"no bitmap", nullptr},
        {"empty bitmap", std::make_shared<QImage>()},
        {"32-bit bitmap", std::make_shared<QImage>(4, 3, QImage::Format_RGB32)}};
    for (const auto& [kind, failing] : refused) {
        SCOPED_TRACE(kind);
        ResizeMachine machine;
        std::list<BitmapInfoTag> bitmaps = {entry(u"VIEW_TYPE_INVALID"_qs, kUnit),
                                            entry(u"VIEW_TYPE_YARN"_qs, failing),
                                            entry(u"VIEW_TYPE_STITCH"_qs, kUnit)};
        const std::vector<const QImage*> before = bitmapsOf(bitmaps);
        answer(u"10"_qs, u"7"_qs);
        EXPECT_EQ(machine.ResizeBaseUnit(bitmaps, 4, 3), Result::Failed);
        const std::vector<const QImage*> after = bitmapsOf(bitmaps);
        EXPECT_NE(after[0], before[0]);
        // Shows that the first entry was really resized, not just swapped for another image.
        EXPECT_EQ(bitmaps.front().pBitmap->size(), QSize(10, 7));
        EXPECT_EQ(after[1], before[1]);
        EXPECT_EQ(after[2], before[2]);
    }
}

}  // namespace
