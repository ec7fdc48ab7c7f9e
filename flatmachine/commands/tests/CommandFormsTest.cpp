/*
 * Checks how a command's outcome reaches the main window. RunListCommand lets a function fill a
 * bitmap list and hands the list to the host only when the function succeeds; RunBitmapCommand
 * pastes one function-line bitmap and then updates the window. Both are run against a fake host
 * that records the calls. The last test puts the real MainWindowHost in front of a message log and
 * follows each call to its window message, including who owns the bitmaps afterwards.
 */
#include "flatmachine/commands/CommandForms.h"
#include "flatmachine/tests/FakeCommandHost.h"
#include "flatmachine/tests/MessageLog.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

using velmar::BitmapList;
using velmartest::FakeCommandHost;

std::shared_ptr<QImage> CommandFormsCells(int width, int height) {
    auto cells = std::make_shared<QImage>(width, height, QImage::Format_Indexed8);
    // A new QImage has uninitialised pixels, so they are given a value.
    cells->fill(1);
    return cells;
}

stitchbed::BitmapInfoTag Record(int width, int height, const QString& viewType) {
    return {.pBitmap = CommandFormsCells(width, height),
            .strViewType = viewType,
            .nKind = 2,
            .rcPlace = {}};
}

TEST(CommandForms, AFailingListCommandLeavesNoBitmapAndSendsNothing) {
    FakeCommandHost host;
    // A weak pointer does not keep the bitmap alive, so its expiry after the call proves that no
    // owner of the discarded list's bitmap is left.
    std::weak_ptr<QImage> appended;
    const bool result = velmar::RunListCommand(host, [&appended](BitmapList& list) {
        list.push_back(Record(2, 2, u"VIEW_TYPE_KNIT"_qs));
        list.push_back({});  // a record without a bitmap is skipped
        appended = list.front().pBitmap;
        return false;
    });
    EXPECT_FALSE(result);
    EXPECT_TRUE(appended.expired());
    EXPECT_TRUE(host.calls.empty());
}

TEST(CommandForms, AnAppliedListGoesToTheMainWindowEvenWhenEmpty) {
    FakeCommandHost host;
    EXPECT_TRUE(velmar::RunListCommand(host, [](BitmapList&) { return true; }));
    // Success alone decides: an empty list is still passed on, as one replace call without
    // canvases.
    ASSERT_EQ(host.calls, std::vector<std::string>{"replace"});
    EXPECT_TRUE(host.replaced[0].empty());

    EXPECT_TRUE(velmar::RunListCommand(host, [](BitmapList& list) {
        list.push_back(Record(3, 1, u"VIEW_TYPE_JACQUARD"_qs));
        return true;
    }));
    ASSERT_EQ(host.replaced.size(), 2u);
    EXPECT_EQ(host.replaced[1].at(u"VIEW_TYPE_JACQUARD"_qs).bitmap.width(), 3);
}

TEST(CommandForms, ABitmapIsPastedThenItsIndicatorSelectedAndTheDocumentModified) {
    FakeCommandHost host;
    // Without a bitmap the command reports failure before it touches the host, so neither the
    // indicator nor the modified state changes.
    EXPECT_FALSE(velmar::RunBitmapCommand(host, {.bitmap = nullptr, .where = {}, .indicator = 21}));
    EXPECT_TRUE(host.calls.empty());

    auto bitmap = std::make_unique<QImage>(1, 5, QImage::Format_Indexed8);
    EXPECT_TRUE(velmar::RunBitmapCommand(
        host, {.bitmap = std::move(bitmap), .where = {22, 1, 0}, .indicator = 21}));
    // The order matters as well as the calls: the paste comes first, and the document is marked as
    // modified last.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"func", "indicator", "modified"}));
    ASSERT_EQ(host.funcPastes.size(), 1u);
    EXPECT_EQ(host.funcPastes[0].first.height(), 5);
    EXPECT_EQ(host.funcPastes[0].second.typeId, 22);
    EXPECT_EQ(host.indicators, std::vector<int>{21});
}

// The main window's side of each message: what it may keep and what stays
// the sender's.
TEST(CommandForms, TheMainWindowHostSendsEachCallAsItsMessage) {
    velmartest::MessageLog window;
    std::unique_ptr<QImage> takenFuncBitmap;
    std::shared_ptr<QImage> takenCanvas;
    QImage pastedCopy;
    // Neither flag value expected below is -1, so a message that never arrived would show.
    std::intptr_t replaceFlag = -1;
    // Plays the main window. The parameters carry pointers to the sender's objects, which are
    // read, emptied or filled in here while the call is still running.
    window.inspect = [&](const platform::WindowMessage& message) {
        switch (message.number()) {
            case stitchbed::WM_PASTE_BITMAP:
                pastedCopy =
                    reinterpret_cast<const stitchbed::BitmapPasteTag*>(message.wParam())->bitmap;
                break;
            case stitchbed::WM_PASTE_FUNC_BITMAP:
                takenFuncBitmap =
                    std::move(*reinterpret_cast<std::unique_ptr<QImage>*>(message.wParam()));
                break;
            case stitchbed::WM_EXPAND_KNIT:
                // Moving the pointer out of the sender's list takes the bitmap over and leaves the
                // sender's entry null, which is checked after the call.
                takenCanvas =
                    std::move(reinterpret_cast<BitmapList*>(message.wParam())->front().pBitmap);
                replaceFlag = message.lParam();
                break;
            case stitchbed::WM_GET_RANGE_RECT:
                *reinterpret_cast<platform::Rect*>(message.lParam()) = {1, 2, 3, 4};
                // The answer goes back through the sender's own rectangle, so it is there as soon
                // as GetRangeRect returns.
                break;
            default:
                break;
        }
    };
    velmar::MainWindowHost host(&window);
    host.StopViewBlink();
    platform::Rect range;
    host.GetRangeRect(u"VIEW_TYPE_KNIT"_qs, range);
    EXPECT_EQ(range, (platform::Rect{1, 2, 3, 4}));

    const stitchbed::BitmapPasteTag paste{.bitmap = *CommandFormsCells(4, 4),
                                          .viewType = u"VIEW_TYPE_KNIT"_qs,
                                          .embed = 1,
                                          .pasteMode = 0,
                                          .point = {}};
    host.PasteBitmap(paste);
    EXPECT_EQ(paste.bitmap.width(), 4) << "the sender of 3041 keeps its image";
    EXPECT_EQ(pastedCopy.width(), 4);

    host.PasteFuncBitmap(std::make_unique<QImage>(1, 7, QImage::Format_Indexed8), {15, 4, 0});
    ASSERT_NE(takenFuncBitmap, nullptr) << "3052 hands its bitmap over";

    BitmapList list{Record(5, 5, u"VIEW_TYPE_KNIT"_qs)};
    host.ReplaceCanvases(list, false);
    EXPECT_EQ(list.front().pBitmap, nullptr) << "3053 hands its bitmaps over";
    ASSERT_NE(takenCanvas, nullptr);
    EXPECT_EQ(replaceFlag, 0);
    // The list entry is already null from the first call, and the handler now moves that null into
    // takenCanvas. Only the flag is of interest this time, and the canvas had to be checked
    // before.
    host.ReplaceCanvases(list, true);
    EXPECT_EQ(replaceFlag, stitchbed::kAskToSaveExpanded);

    host.SelectFuncIndicator(14);
    host.SetModified();
    // The log holds every message in sending order, with the expand message twice for the two
    // replacements. For the blink, indicator and modified calls this is the only check.
    EXPECT_EQ(window.numbers,
              (std::vector<int>{stitchbed::WM_STOP_VIEW_BLINK, stitchbed::WM_GET_RANGE_RECT,
                                stitchbed::WM_PASTE_BITMAP, stitchbed::WM_PASTE_FUNC_BITMAP,
                                stitchbed::WM_EXPAND_KNIT, stitchbed::WM_EXPAND_KNIT,
                                stitchbed::WM_SELECT_FUNC_INDICATOR, platform::WM_SET_MODIFIED}));
}

}  // namespace
