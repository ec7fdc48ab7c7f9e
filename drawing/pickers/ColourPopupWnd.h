#pragma once

#include "drawing/pickers/ColourPopupLayout.h"
#include "drawing/pickers/DropDownPopup.h"
#include "platform/support/Export.h"

#include <QString>

#include <array>
#include <cstdint>

namespace sketchkit {

class CColourPicker;

// The colour picker's pop-up: the 40 named colours and the picker's text
// rows. The colour the pointer or the keys pass over becomes current; the
// end of the selection writes the owner's fill ("More Colours..." and "Fill
// Effect..." through their dialogs, "No Fill" switching the fill off, a
// colour or "Automatic" making it solid) and hands the current colour back,
// the initial one after a cancel.
class VEK_EXPORT CColourPopupWnd : public DropDownPopup {
    Q_OBJECT

public:
    // Opens at once at `corner` (global) with the texts of `owner`.
    CColourPopupWnd(QPoint corner, std::uint32_t initial, CColourPicker& owner);

    QString toolTipAt(QPoint point) const override;
    const ColourPopupLayout& layout() const { return m_layout; }
    // The item that matches the initial colour, drawn chosen; -1 for none.
    int chosenItem() const { return m_chosen; }
    int highlighted() const override { return m_current; }
    std::uint32_t currentColour() const { return m_colour; }

protected:
    int itemAt(QPoint point) const override { return m_layout.itemAt(point); }
    int travel(int item, Travel move) const override { return m_layout.travel(item, move); }
    bool highlight(int item, std::uint32_t& value) override;
    std::uint32_t finish(bool& chosen) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The rows' translated texts in the order of ColourPopupItem, from
    // kCustomItem down to kNoFillItem.
    const QString& textOf(int item) const;
    int initialItem() const;
    // Writes the end of a choice into the picker's fill; false when a dialog
    // it opens is cancelled.
    bool writeChoice();
    bool chooseCustomColour();
    bool editEffect();
    void paintCell(QPainter& painter, int cell) const;
    void paintRow(QPainter& painter, int item) const;

    // The pop-up's parent, so it outlives the pop-up.
    CColourPicker& m_picker;
    std::array<QString, 4> m_texts;
    ColourPopupLayout m_layout;
    std::uint32_t m_initial;
    std::uint32_t m_colour;
    int m_current = kNoColourItem;
    int m_chosen;
};

}  // namespace sketchkit
