#pragma once

#include "machinebase/StitchbedType.h"
#include "settings/controls/CustomGrid.h"

#include <QRgb>

#include <cstdint>
#include <functional>
#include <vector>

namespace tarvex {

// The colour finder's list: for each colour that has a colour item, its
// number, its display colour and its item's name, read-only and sorted by
// number. The column widths the user leaves are kept under
// "ColorFindGrid".
class CColorFindGridCtrl : public prefsmith::CustomGrid {
public:
    static constexpr const char16_t* kLayoutName = u"ColorFindGrid";

    // `items` (the document's, not owned) may be null: no rows then.
    explicit CColorFindGridCtrl(const stitchbed::ColorItemMap* items, QWidget* parent = nullptr);
    ~CColorFindGridCtrl() override;
    CColorFindGridCtrl(const CColorFindGridCtrl&) = delete;
    CColorFindGridCtrl& operator=(const CColorFindGridCtrl&) = delete;

    void FillColors(const std::vector<std::uint8_t>& colours);
    // The colour of the selected row; -1 when no row is selected.
    int SelectedColor() const;
    // Called with SelectedColor after each click.
    void SetClickHandler(std::function<void(int colour)> handler) {
        m_clicked = std::move(handler);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    const stitchbed::ColorItemDefineTag* ItemOf(std::uint8_t colour) const;
    void AddRow(std::uint8_t colour, const stitchbed::ColorItemDefineTag& item);

    const stitchbed::ColorItemMap* m_items;
    std::vector<QRgb> m_palette;
    std::function<void(int)> m_clicked;
};

}  // namespace tarvex
