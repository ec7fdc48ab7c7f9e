#pragma once

#include "drawing/dialogs/RcsFile.h"
#include "drawing/undo/CanvasActions.h"
#include "machinebase/StitchbedType.h"
#include "platform/support/Export.h"
#include "settings/controls/CustomGrid.h"

#include <QElapsedTimer>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace sketchkit {

class CGridColorItem;

// The colour-change table of a change-colour edit: one row for each colour
// of the picked area, with its tick, its number and colour, and the number
// and colour that replace it. The replacement is typed (also as digits on
// the selected row), chosen from a list or from the colour pop-up. A
// replacement number that names no colour item shows "?" and is not applied.
class VEK_EXPORT CChgClrGridCtrl : public prefsmith::CustomGrid {
public:
    using ChangeMap = std::map<std::uint8_t, CChgClrAction::Replacement>;
    enum Column { kHold = 0, kNumber = 1, kSource = 2, kReplaceNumber = 3, kReplace = 4 };
    // Digits typed within this time make one number.
    static constexpr qint64 kDigitMs = 800;

    struct Setup {
        // The colour items of the view type, which the document owns.
        const stitchbed::ColorItemMap* items = nullptr;
        // Numbers show the item's name too ("%d|%s"), and the replacement
        // colour is not chosen from the pop-up.
        bool namedNumbers = false;
        // How many colour items the list of replacements offers; none: all.
        std::optional<int> optionLimit;
        // False when the document has no canvas for the view: no rows.
        bool hasCanvas = true;
    };

    CChgClrGridCtrl(const ChangeMap& changes, const Setup& setup, QWidget* parent = nullptr);

    QString NumberText(int number) const;
    // The number before the first '|' of a number text; 0 for an empty one.
    static int NumberOf(const QString& text);
    // The number that typing `digit` makes of `current`: it grows by the
    // digit when the previous digit came less than kDigitMs before and the
    // result stays below 256, else the digit starts a new number.
    static int TypedNumber(int current, int digit, std::optional<qint64> sincePrevious);

    std::uint8_t Source(int row) const;
    int Replacement(int row) const;
    void SetReplacement(int row, int number);
    bool IsHeld(int row) const;
    void SetHeld(int row, bool held);
    int HeldCount() const;
    void SelectAll(bool held);
    // A canvas click: the selected row takes the colour as replacement;
    // without one, the first row replaced by it changes its tick.
    void SelectColor(std::uint8_t index);

    // The table written into `changes`: every row (only the ticked ones when
    // swapping) whose replacement is a colour item; a swap of two rows
    // exchanges their replacements.
    void Apply(ChangeMap& changes, bool swap) const;
    // The rows' numbers and replacements, for a .RCS file.
    std::vector<ColorReplacementPair> Pairs() const;
    // Each pair's replacement goes to the first row of its number.
    void LoadPairs(const std::vector<ColorReplacementPair>& pairs);

    // Called with the source colour of a row double-clicked.
    void SetDoubleClickHandler(std::function<void(std::uint8_t)> handler) {
        m_doubleClicked = std::move(handler);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void AddRow(std::uint8_t source, const CChgClrAction::Replacement& replacement);
    QStringList ReplacementOptions() const;
    CGridColorItem* ReplaceItem(int row) const;
    void OnItemChanged(QTableWidgetItem* item);
    void ShowReplacementColor(int row);
    void ReplacementFromColor(int row);
    void EnableReplacement(int row);
    bool IsColorItem(int number) const;
    void OnQuickReplace();

    const stitchbed::ColorItemMap* m_items;
    Setup m_setup;
    std::vector<QRgb> m_palette;
    QElapsedTimer m_lastDigit;
    bool m_updating = false;
    std::function<void(std::uint8_t)> m_doubleClicked;
};

}  // namespace sketchkit
