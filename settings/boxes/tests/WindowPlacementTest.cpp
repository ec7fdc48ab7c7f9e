#include "settings/boxes/WindowPlacement.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A 1920 x 1080 screen whose bottom 40 pixels are taken by a panel.
constexpr int kScreenRight = 1920;
constexpr int kUsableBottom = 1040;

TEST(CursorPlacement, OpensAtTheCursorAndIsPushedBackFromTheRightAndBottomEdges) {
    struct Case {
        QPoint cursor;
        QSize window;
        std::optional<QPoint> corner;
    };
    const Case cases[] = {
        {{500, 400}, {200, 100}, QPoint(500, 400)},
        {{1910, 400}, {200, 100}, QPoint(1720, 400)},   // right edge on the screen's
        {{1719, 939}, {200, 100}, QPoint(1719, 939)},   // one pixel short of both edges
        {{1721, 941}, {200, 100}, QPoint(1720, 940)},   // reaching an edge counts
        {{500, 1000}, {200, 1200}, QPoint(500, -160)},  // taller than the usable height
        {{0, 400}, {200, 100}, std::nullopt},           // first column
        {{500, 0}, {200, 100}, std::nullopt},           // first row
        {{-300, 400}, {200, 100}, QPoint(-300, 400)},   // a screen to the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor.x() << ',' << c.cursor.y());
        EXPECT_EQ(prefsmith::cursorPlacement(c.cursor, c.window, kScreenRight, kUsableBottom),
                  c.corner);
    }
}

TEST(DialogPlacement, PlacesTheDialogAtEachOfTheNinePlacesOfTheReference) {
    // A client area of 400 x 300 at (100, 50) and a dialog of 101 x 51: the
    // halves of 299 and 249 truncate.
    const QRect reference(100, 50, 400, 300);
    const QSize dialog(101, 51);
    struct Case {
        int position;
        QPoint corner;
    };
    const Case cases[] = {
        {1, {249, 50}},  {2, {399, 50}},  {3, {100, 174}}, {4, {249, 174}},
        {5, {399, 174}}, {6, {100, 299}}, {7, {249, 299}}, {8, {399, 299}},
        {0, {100, 50}},  {9, {100, 50}},  {-1, {100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(prefsmith::dialogPlacement(reference, dialog, c.position), c.corner);
    }
}

TEST(DialogPlacement, ADialogLargerThanTheReferenceIsCentredOverIt) {
    // Offsets (-101 / 2, -51 / 2) truncate toward zero.
    EXPECT_EQ(prefsmith::dialogPlacement(QRect(100, 50, 400, 300), QSize(501, 351), 4),
              QPoint(50, 25));
}

TEST(MoveDialog, MovesTheDialogInsideTheReferencesClientArea) {
    QWidget reference;
    reference.setGeometry(100, 50, 400, 300);
    reference.show();
    QWidget dialog;
    dialog.resize(100, 50);

    prefsmith::MoveDialog(&reference, &dialog, 8);
    const QPoint client = reference.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(dialog.frameGeometry().topLeft(), client + QPoint(300, 250));
    EXPECT_EQ(dialog.size(), QSize(100, 50));

    prefsmith::MoveDialog(nullptr, &dialog, 1);
    prefsmith::MoveDialog(&reference, nullptr, 1);
    prefsmith::MoveWindowToCursor(nullptr);
    EXPECT_EQ(dialog.frameGeometry().topLeft(), client + QPoint(300, 250));
}

}  // namespace
