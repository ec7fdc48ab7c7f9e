/*
 * Tests shape marking from three sides: the marking functions on canvases written as text, the
 * dialog that edits and stores their settings, and the command that joins the two. MarkShapeEdges
 * compares a row with the one above it and writes codes at the ends of runs where the width
 * changes, into an image of the area's size. The command takes the host's selection, asks through
 * the dialog and pastes that image, leaving the knit canvas itself alone. A null image means that
 * there was nothing to mark, and then nothing is pasted.
 */
#include "flatmachine/VelmarType.h"
#include "flatmachine/commands/ShapeMarks.h"
#include "flatmachine/commands/ShapeSettingDlg.h"
#include "flatmachine/tests/FakeCommandHost.h"
#include "flatmachine/tests/MessageLog.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/groups/PatternOperationSettings.h"
#include "settings/tests/BoxTexts.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TextCanvas.h"
#include "utility/bitmap/BitmapBounds.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

#include <functional>
#include <map>

namespace {

using vektest::TextRows;
using velmar::ShapeCodeKind;
using velmar::ShapeSettings;

// The marked copy's row 1 by canvas column, for the columns it changed.
using Marks = std::map<int, int>;

Marks MarksOnRow(const QImage& knit, const QImage& marked, const platform::Rect& area, int y) {
    Marks marks;
    // `x` and `y` are canvas positions, while `marked` starts at the area's top left corner, hence
    // the subtraction. With area.left = 1, canvas column 7 is read from column 6 of the marked
    // image.
    for (int x = area.left; x < area.right; ++x) {
        const int code = marked.pixelIndex(x - area.left, y - area.top);
        // A code equal to the knit cell under it would go unseen, so the codes expected in these
        // tests differ from the colours drawn.
        if (code != knit.pixelIndex(x, y)) {
            marks[x] = code;
        }
    }
    return marks;
}

// One shape and the codes expected on its row 1. A row 0 shorter than row 1 is a narrowing, a
// longer one an extending. With row 0 on columns 1 to 8 and row 1 on columns 2 to 7, extending by
// two writes 61 and 116 in columns 2 and 3, and 117 and 71 in columns 6 and 7.
struct MarkCase {
    const char* name;
    TextRows rows;
    // Changes a default ShapeSettings, so a case sets only what it is about.
    std::function<void(ShapeSettings&)> settings;
    // Empty asks for more than no changed cell: the whole result has to be a null image.
    Marks row1;
};

TEST(ShapeMarks, EdgesOfTheSecondRowGetTheirMarks) {
    const auto knitKind = [](ShapeSettings&) {};
    const auto jacquard = [](ShapeSettings& s) { s.kind = ShapeCodeKind::Jacquard; };
    // Row 1 is the row under test, row 0 gives it its shape, and row 2 is there because the last
    // row gets no marks. In the first case row 0 fills columns 3 to 6 and row 1 columns 1 to 8, so
    // two needles end on each side: 1 and 2 get 72, 7 and 8 get 62. The settings arrays are
    // indexed by the number of needles less one, so [1] belongs to a narrowing of two.
    const MarkCase cases[] = {
        {.name = "front narrowing of two at both edges",
         .rows = {"0001111000", "0111111110", "0111111110"},
         .settings = knitKind,
         .row1 = {{1, 72}, {2, 72}, {7, 62}, {8, 62}}},
        {.name = "back narrowing of two at both edges",
         .rows = {"0002222000", "0222222220", "0222222220"},
         .settings = knitKind,
         .row1 = {{1, 92}, {2, 92}, {7, 82}, {8, 82}}},
        {.name = "hide cells inward of the codes",
         .rows = {"0001111000", "0111111110", "0111111110"},
         .settings = [](ShapeSettings& s) { s.hide[1] = 1; },
         .row1 = {{1, 72}, {2, 72}, {3, 16}, {6, 16}, {7, 62}, {8, 62}}},
        {.name = "fewer code cells than needles",
         .rows = {"0001111000", "0111111110", "0111111110"},
         .settings = [](ShapeSettings& s) { s.narrowing[1] = 1; },
         .row1 = {{1, 72}, {8, 62}}},
        {.name = "jacquard front codes up to four needles",
         .rows = {"0001111000", "0111111110", "0111111110"},
         .settings = jacquard,
         .row1 = {{1, 196}, {2, 196}, {7, 192}, {8, 192}}},
        {.name = "jacquard front narrowing of five leaves its cells",
         .rows = {"0000001111", "0111111111", "0111111111"},
         .settings = jacquard,
         .row1 = {}},
        {.name = "jacquard back narrowing of five",
         .rows = {"0000002222", "0222222222", "0222222222"},
         .settings = jacquard,
         .row1 = {{1, 95}, {2, 95}, {3, 95}, {4, 95}, {5, 95}}},
        {.name = "custom codes on any colour",
         .rows = {"0005555000", "0555555550", "0555555550"},
         .settings =
             [](ShapeSettings& s) {
                 s.kind = ShapeCodeKind::Custom;
                 s.leftCodes[1] = 150;
                 s.rightCodes[1] = 151;
             },
         .row1 = {{1, 150}, {2, 150}, {7, 151}, {8, 151}}},
        {.name = "other colours are not marked but by the custom kind",
         .rows = {"0005555000", "0555555550", "0555555550"},
         .settings = knitKind,
         .row1 = {}},
        {.name = "a narrowing of eight needles writes nothing",
         .rows = {"00000000011", "01111111111", "01111111111"},
         .settings = knitKind,
         .row1 = {}},
        {.name = "extending by one",
         .rows = {"0111111110", "0011111100", "0011111100"},
         .settings = [](ShapeSettings& s) { s.extending = 1; },
         .row1 = {{2, 116}, {7, 117}}},
        {.name = "extending by one on the back",
         .rows = {"0222222220", "0022222200", "0022222200"},
         .settings = [](ShapeSettings& s) { s.extending = 1; },
         .row1 = {{2, 118}, {7, 119}}},
        {.name = "extending by two",
         .rows = {"0111111110", "0011111100", "0011111100"},
         .settings = [](ShapeSettings& s) { s.extending = 2; },
         .row1 = {{2, 61}, {3, 116}, {6, 117}, {7, 71}}},
        {.name = "no extending marks by default",
         .rows = {"0111111110", "0011111100", "0011111100"},
         .settings = knitKind,
         .row1 = {}},
        {.name = "a colour change makes the rest an inner run, marked as a right edge",
         .rows = {"0000011100", "0112222220", "0112222220"},
         .settings = knitKind,
         .row1 = {{4, 81}, {8, 81}}},
        {.name = "two pieces side by side",
         .rows = {"0110000110", "1111001111", "1111001111"},
         .settings = knitKind,
         .row1 = {{0, 71}, {3, 61}, {6, 71}, {9, 61}}},
        {.name = "an inner run after the other bed is marked as a left edge",
         .rows = {"0000011110", "0112111110", "0112111110"},
         .settings = knitKind,
         .row1 = {{4, 71}}},
    };
    // The inner-run cases hinge on where row 0 starts. In the last one it starts at column 5 and
    // the run of 1s after the 2 starts at column 4, so one needle ends there and gets the left
    // code 71.
    for (const MarkCase& test : cases) {
        SCOPED_TRACE(test.name);
        const QImage knit = vektest::canvasFromText(test.rows);
        platform::Rect area{0, 0, knit.width(), knit.height()};
        // The area goes in as the whole canvas. From here on the marking, the size check and
        // MarksOnRow must share the same `area`, since pixel (0, 0) of the result is the area's
        // top left corner.
        ASSERT_TRUE(handykit::GetBitmapRect(knit, area));
        ShapeSettings settings;
        test.settings(settings);
        const QImage marked = velmar::MarkShapeEdges(knit, area, settings);
        if (test.row1.empty()) {
            EXPECT_TRUE(marked.isNull()) << "nothing marked";
            // The checks below read pixels, which a null image does not have.
            continue;
        }
        ASSERT_EQ(marked.size(), area.toQRect().size());
        EXPECT_EQ(marked.colorTable(), knit.colorTable());
        EXPECT_EQ(MarksOnRow(knit, marked, area, 1), test.row1);
        EXPECT_TRUE(MarksOnRow(knit, marked, area, 0).empty()) << "the first row is never marked";
        EXPECT_TRUE(MarksOnRow(knit, marked, area, 2).empty()) << "the last row is never marked";
    }
}

TEST(ShapeMarks, RowsUnderAnEmptyRowAndShortSelectionsGetNoMark) {
    // A second piece starts under an empty row: its top row is not narrowed.
    const QImage knit = vektest::canvasFromText({
        "0001111000",
        "0111111110",
        "0000000000",
        "0001111000",
        "0111111110",
        "0111111110",
    });
    ShapeSettings settings;
    // Columns 1 to 8 and all six rows. Row 3 is thus neither the first nor the last row of the
    // area, so its missing marks come from the empty row above it.
    const platform::Rect all{1, 0, 9, 6};
    const QImage marked = velmar::MarkShapeEdges(knit, all, settings);
    ASSERT_FALSE(marked.isNull());
    EXPECT_EQ(MarksOnRow(knit, marked, all, 1), (Marks{{1, 72}, {2, 72}, {7, 62}, {8, 62}}));
    EXPECT_TRUE(MarksOnRow(knit, marked, all, 3).empty()) << "the row above is empty";
    EXPECT_EQ(MarksOnRow(knit, marked, all, 4), (Marks{{1, 72}, {2, 72}, {7, 62}, {8, 62}}));

    // Of two rows one is the first and the other the last, so none is left to mark, although row 1
    // got its codes in the taller area.
    const platform::Rect twoRows{1, 0, 9, 2};
    EXPECT_TRUE(velmar::MarkShapeEdges(knit, twoRows, settings).isNull());
}

// Inside a wide piece the passes skip over filled cells many at a time: a
// hole in either row anywhere along it marks as it does near the piece's
// start, where no long skip comes before it.
TEST(ShapeMarks, AHoleFarInsideAWidePieceMarksAsOneNearItsStart) {
    constexpr int kWidth = 240;
    constexpr int kNear = 6;
    const platform::Rect area{1, 0, kWidth - 1, 3};
    ShapeSettings settings;
    // A hole in row 1 leaves the row above wider at that place, which is an extending, and by
    // default those get no marks. Without this setting `nearStart` could not show anything for
    // that row.
    settings.extending = 2;
    for (const int holeRow : {0, 1}) {
        const auto marksWithHole = [&](int hole) {
            TextRows rows(3, std::string(kWidth, '1'));
            for (std::string& row : rows) {
                row.front() = '0';
                row.back() = '0';
            }
            // A negative hole draws the piece without one.
            if (hole >= 0) {
                rows[static_cast<std::size_t>(holeRow)][static_cast<std::size_t>(hole)] = '0';
            }
            const QImage knit = vektest::canvasFromText(rows);
            const QImage marked = velmar::MarkShapeEdges(knit, area, settings);
            return marked.isNull() ? Marks{} : MarksOnRow(knit, marked, area, 1);
        };
        const Marks edges = marksWithHole(-1);
        // What a hole adds beside the piece's edges, by column from the hole.
        const auto holeMarks = [&](int hole) {
            Marks added;
            // Marks that the piece has without a hole are dropped and columns are counted from the
            // hole. A mark in column 7 for a hole at 6 becomes 1, which lets holes at different
            // places be compared.
            for (const auto& [x, code] : marksWithHole(hole)) {
                if (!edges.contains(x) || edges.at(x) != code) {
                    added[x - hole] = code;
                }
            }
            return added;
        };
        const Marks nearStart = holeMarks(kNear);
        ASSERT_FALSE(nearStart.empty()) << "row " << holeRow;
        // The holes run from 7 to 233. The one at 6 has five filled cells on its left and the one
        // at 233 has five on its right, so both ends leave the same room to the piece's edge.
        for (int hole = kNear + 1; hole < kWidth - kNear; ++hole) {
            ASSERT_EQ(holeMarks(hole), nearStart) << "row " << holeRow << ", hole at " << hole;
        }
    }
}

TEST(ShapeMarks, MarksStayInsideTheRowWhateverTheCounts) {
    std::array<std::uint8_t, 4> row{};
    ShapeSettings settings;
    // A right-edge mark that would start far left of the row, and counts far
    // beyond it, write only the cells the row has.
    EXPECT_EQ(velmar::DoNarrowExtend(row, -5, settings, true, false, true, 9, 0, 8, 2), 4);
    // The returned number is the count of cells written inside the row, here all four.
    EXPECT_EQ(row, (std::array<std::uint8_t, 4>{62, 62, 62, 62}));
    row.fill(0);
    // Starting at cell 2 leaves room for two cells however large the counts are, so 2 comes back
    // and cells 0 and 1 keep the 0 they were reset to.
    EXPECT_EQ(velmar::DoNarrowExtend(row, 2, settings, true, true, true, 1'000'000'000,
                                     1'000'000'000, 1'000'000'000, 2),
              2);
    EXPECT_EQ(row, (std::array<std::uint8_t, 4>{0, 0, 72, 72}));
}

class ShapeSettingDialog : public StartedStore {};

TEST_F(ShapeSettingDialog, StartsWithTheStoredValuesAndStoresAllOnOk) {
    {
        velmar::CShapeSettingDlg dialog;
        EXPECT_TRUE(dialog.KindButton(ShapeCodeKind::Knit).isChecked());
        EXPECT_EQ(dialog.NarrowingEdits()[6]->text(), u"7"_qs);
        // The code edits follow the kind: they are disabled under Knit and enabled by the click on
        // Custom.
        EXPECT_FALSE(dialog.LeftCodeEdits()[0]->isEnabled());
        EXPECT_FALSE(dialog.RightCodeEdits()[6]->isEnabled());
        dialog.KindButton(ShapeCodeKind::Custom).click();
        EXPECT_TRUE(dialog.LeftCodeEdits()[0]->isEnabled());
        EXPECT_TRUE(dialog.RightCodeEdits()[6]->isEnabled());
        dialog.LeftCodeEdits()[2]->setText(u"150"_qs);
        dialog.HideEdits()[1]->setText(u"2"_qs);
        dialog.ExtendingEdit().setText(u"3"_qs);
        dialog.reject();
    }
    // Key 0 holds the kind. It would read 2 if the click on Custom had been stored.
    EXPECT_EQ(GetShapeSettingParameters(0), 0) << "Cancel stores nothing";
    velmar::CShapeSettingDlg dialog;
    dialog.KindButton(ShapeCodeKind::Custom).click();
    dialog.LeftCodeEdits()[2]->setText(u"150"_qs);
    dialog.RightCodeEdits()[0]->setText(u"151"_qs);
    dialog.HideEdits()[1]->setText(u"2"_qs);
    dialog.NarrowingEdits()[3]->setText(u"1"_qs);
    dialog.ExtendingEdit().setText(u"3"_qs);
    dialog.OkButton().click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The getters take a number of needles, while the edits are indexed from 0: HideEdits()[1] is
    // asked for as 2 and NarrowingEdits()[3] as 4. A narrowing of eight is past the widest one
    // that gets codes and yields 0.
    EXPECT_EQ(dialog.Settings().GetHideCount(2), 2);
    EXPECT_EQ(dialog.Settings().GetNarrowingCount(4), 1);
    EXPECT_EQ(dialog.Settings().GetNarrowingCount(8), 0);
    // The kind is at key 0, NarrowingEdits()[3] at 4, HideEdits()[1] at 9, LeftCodeEdits()[2] at
    // 17, RightCodeEdits()[0] at 22 and the extending at 29. The numbers are the stored layout: if
    // they shifted, values saved before would come back in other fields.
    const std::pair<int, int> stored[] = {{0, 2}, {4, 1}, {9, 2}, {17, 150}, {22, 151}, {29, 3}};
    for (const auto& [key, value] : stored) {
        EXPECT_EQ(GetShapeSettingParameters(key), value) << key;
    }
    // A new dialog has to enable the code edits from the stored kind, with no click on the button.
    velmar::CShapeSettingDlg again;
    EXPECT_TRUE(again.KindButton(ShapeCodeKind::Custom).isChecked());
    EXPECT_TRUE(again.LeftCodeEdits()[2]->isEnabled());
    EXPECT_EQ(again.LeftCodeEdits()[2]->text(), u"150"_qs);
}

// Not a check: renders the dialog in English and in Chinese as PNG files
// under /tmp/dialog-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='ShapeSettingDialog.DISABLED*'.
TEST_F(ShapeSettingDialog, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    // Saving a picture does not create its directory, so the path is made first.
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        // The dialog is built after the language is set, so that its texts are made in that
        // language.
        velmar::CShapeSettingDlg dialog;
        dialog.show();
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/dialog-shots/%1-shape-setting.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

// A shaped pattern (12 x 10) whose knit canvas holds a narrowing piece.
class ShapeSettingCommand : public velmartest::ShapedMachine {
protected:
    // The piece lands on rows 4 to 6 and columns 1 to 8, away from the canvas's corner, so that a
    // wrong paste point would show.
    void DrawPiece() {
        const QImage piece =
            vektest::canvasFromText({"000111100000", "011111111000", "011111111000"});
        for (int y = 0; y < piece.height(); ++y) {
            for (int x = 0; x < piece.width(); ++x) {
                Knit().setPixel(x, 4 + y, static_cast<uint>(piece.pixelIndex(x, y)));
            }
        }
    }
    // The answer is registered before the command runs, because the call does not return while its
    // modal dialog is open. An empty `answer` registers nothing and is meant for runs that end
    // before a dialog opens.
    bool Mark(std::function<void(velmar::CShapeSettingDlg&)> answer) {
        if (answer) {
            vektest::whenModal<velmar::CShapeSettingDlg>(std::move(answer));
        }
        return m_machine->ExecuteShapeSetting(m_host);
    }
    static void Confirm(velmar::CShapeSettingDlg& dialog) { dialog.OkButton().click(); }

    velmartest::FakeCommandHost m_host;
};

TEST_F(ShapeSettingCommand, TheMarkedPieceIsPastedAtItsPlace) {
    DrawPiece();
    m_host.range = platform::Rect{12, 10, 0, 0};  // corners in any order
    ASSERT_TRUE(Mark(Confirm));
    ASSERT_EQ(m_host.pastes.size(), 1u);
    const stitchbed::BitmapPasteTag& paste = m_host.pastes.front();
    EXPECT_EQ(paste.viewType, u"VIEW_TYPE_KNIT"_qs);
    EXPECT_EQ(paste.point, QPoint(1, 4)) << "the piece's bounding box";
    EXPECT_EQ(paste.embed, 1);
    EXPECT_EQ(paste.pasteMode, 0);
    EXPECT_EQ(paste.bitmap.size(), QSize(8, 3));
    // Bitmap cell (0, 1) is canvas cell (1, 5), the left end of the piece's second row, where two
    // needles end as in the ShapeMarks cases.
    EXPECT_EQ(paste.bitmap.pixelIndex(0, 1), 72);
    EXPECT_EQ(paste.bitmap.pixelIndex(7, 1), 62);
    EXPECT_EQ(Knit().pixelIndex(1, 5), 1) << "the canvas itself is left alone";
}

TEST_F(ShapeSettingCommand, NothingIsPastedWithoutSelectedCellsMarksOrConfirmation) {
    EXPECT_FALSE(Mark({})) << "no selection: no dialog";
    // Rows 0 to 2 of a canvas on which DrawPiece has not yet run.
    m_host.range = platform::Rect{0, 0, 12, 3};
    EXPECT_FALSE(Mark({})) << "a selection without knit cells";
    DrawPiece();
    m_host.range = platform::Rect{0, 0, 12, 10};
    EXPECT_FALSE(Mark([](velmar::CShapeSettingDlg& dialog) { dialog.reject(); }));
    // Two needles is the only narrowing this piece has, so with its cell count at 0 the dialog is
    // confirmed and MarkShapeEdges still has nothing to write.
    SetShapeSettingParameters(1 + 1, 0);  // narrowing of two: no cells
    EXPECT_FALSE(Mark(Confirm)) << "nothing marked";
    EXPECT_TRUE(m_host.pastes.empty());
}

TEST_F(ShapeSettingCommand, TheMenuCommandPastesIntoTheKnitView) {
    DrawPiece();
    velmartest::MessageLog window;
    // The log takes the window's place. The command asks for the selection by message and passes a
    // pointer to its Rect in lParam, which has to be filled before the message returns.
    window.inspect = [](const platform::WindowMessage& message) {
        if (message.number() == stitchbed::WM_GET_RANGE_RECT) {
            *reinterpret_cast<platform::Rect*>(message.lParam()) = {0, 0, 12, 10};
        }
    };
    vektest::whenModal<velmar::CShapeSettingDlg>(Confirm);
    QToolBar bar;
    constexpr std::uint32_t kShapeSetting = 42922;
    EXPECT_TRUE(m_machine->ExecMachineMenu(kShapeSetting, &window, {}, bar));
    // The order counts: the blinking stops before the selection is asked for, and the paste comes
    // last.
    EXPECT_EQ(window.numbers,
              (std::vector<int>{stitchbed::WM_STOP_VIEW_BLINK, stitchbed::WM_GET_RANGE_RECT,
                                stitchbed::WM_PASTE_BITMAP}));
    EXPECT_TRUE(vektest::boxTexts().empty()) << "the command is there";
}

}  // namespace
