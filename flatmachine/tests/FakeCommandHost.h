/*
 * Stands in for the main window when a command runs under test. Each call adds a word to `calls`,
 * so a test can check their order, and what is handed over for pasting, replacing or selecting is
 * kept in lists. Queries are answered from public fields, which a test sets before it runs the
 * command.
 */
#pragma once

#include "flatmachine/commands/CommandHost.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmartest {

// What one replacement of canvases carried for a view type.
struct ReplacedCanvas {
    QImage bitmap;
    platform::Rect place;
    int kind = 0;
};

// A main window for commands: it answers the range a test sets, takes what
// it is handed, and notes each call in order.
class FakeCommandHost : public velmar::CommandHost {
public:
    std::optional<platform::Rect> range;
    std::vector<std::string> calls;
    // One map per replacement, by view type.
    std::vector<std::map<QString, ReplacedCanvas>> replaced;
    std::vector<stitchbed::BitmapPasteTag> pastes;
    std::vector<std::pair<QImage, stitchbed::FuncLinePasteTag>> funcPastes;
    std::vector<int> indicators;
    std::vector<std::pair<QString, platform::Rect>> selections;
    QString activeView = u"VIEW_TYPE_INVALID"_qs;
    std::uint8_t colour = 0;
    // The active view's middle-line points; none answers nothing.
    std::optional<std::pair<QPoint, QPoint>> middleLine;

    void StopViewBlink() override { calls.push_back("blink"); }
    // Without a range the rectangle keeps what the caller put in it, yet the call is still noted,
    // so a test can cover a command that gets no answer.
    void GetRangeRect(const QString&, platform::Rect& rect) override {
        calls.push_back("range");
        if (range) {
            rect = *range;
        }
    }
    void SelectRange(const QString& viewType, const platform::Rect& rect) override {
        calls.push_back("select");
        selections.emplace_back(viewType, rect);
    }
    QString GetViewType() override {
        calls.push_back("view type");
        return activeView;
    }
    std::uint8_t GetCurrentColor() override {
        calls.push_back("colour");
        return colour;
    }
    void GetMiddleLine(QPoint& first, QPoint& second) override {
        calls.push_back("middle");
        if (middleLine) {
            first = middleLine->first;
            second = middleLine->second;
        }
    }
    void PasteBitmap(const stitchbed::BitmapPasteTag& paste) override {
        calls.push_back("paste");
        pastes.push_back(paste);
    }
    // The bitmap is owned here and freed on return, so its picture is copied out first; it must
    // not be null.
    void PasteFuncBitmap(std::unique_ptr<QImage> bitmap,
                         const stitchbed::FuncLinePasteTag& where) override {
        calls.push_back("func");
        funcPastes.emplace_back(*bitmap, where);
    }
    // Each call opens a new map, even for an empty list, so the size of `replaced` is the number
    // of replacements. Every entry must hold a bitmap: its picture is copied before the pointer is
    // reset, which leaves the caller's list without bitmaps. If a view type comes twice, the later
    // entry wins.
    void ReplaceCanvases(std::list<stitchbed::BitmapInfoTag>& bitmaps, bool) override {
        calls.push_back("replace");
        std::map<QString, ReplacedCanvas>& canvases = replaced.emplace_back();
        for (stitchbed::BitmapInfoTag& entry : bitmaps) {
            canvases[entry.strViewType] = {
                .bitmap = *entry.pBitmap, .place = entry.rcPlace, .kind = entry.nKind};
            entry.pBitmap.reset();
        }
    }
    void SelectFuncIndicator(int entry) override {
        calls.push_back("indicator");
        indicators.push_back(entry);
    }
    void SetModified() override { calls.push_back("modified"); }
};

}  // namespace velmartest
