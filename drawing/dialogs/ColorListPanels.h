#pragma once

#include "drawing/dialogs/TranslatedDialog.h"
#include "machinebase/StitchbedType.h"
#include "platform/support/Export.h"

#include <QTableWidget>

#include <cstdint>
#include <vector>

namespace sketchkit {

// The base texts of a colour list: the panel's caption and the headings of
// the number, swatch and name columns.
struct ColorListTexts {
    const char16_t* caption;
    const char16_t* number;
    const char16_t* colour;
    const char16_t* name;
};

// A list of colour items, each once: number, swatch and name, none of them
// editable; the columns keep the proportions 1 : 1 : 2. A double click
// removes the selected row.
class VEK_EXPORT ColorListGrid : public QTableWidget {
public:
    enum Column { kNumber = 0, kSwatch = 1, kName = 2 };

    // `items` is the view type's colour-item map, which the document owns.
    ColorListGrid(const ColorListTexts& texts, const stitchbed::ColorItemMap* items,
                  QWidget* parent = nullptr);

    // Removes the colour's row, or adds one at the end when the colour has
    // none; a colour that is no colour item is not added.
    void ToggleColor(std::uint8_t index);
    // The listed colour indexes in row order.
    void GetColorIndexList(std::vector<std::uint32_t>& indexes) const;
    // The display colours of the listed colours that are still colour items.
    void GetColorList(std::vector<std::uint32_t>& colours) const;
    void RemoveAll();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::uint8_t RowIndex(int row) const;

    const stitchbed::ColorItemMap* m_items;
};

class VEK_EXPORT CSelectColorGridCtrl : public ColorListGrid {
public:
    static const ColorListTexts kTexts;
    explicit CSelectColorGridCtrl(const stitchbed::ColorItemMap* items, QWidget* parent = nullptr)
        : ColorListGrid(kTexts, items, parent) {}
};

class VEK_EXPORT CShieldColorGridCtrl : public ColorListGrid {
public:
    static const ColorListTexts kTexts;
    explicit CShieldColorGridCtrl(const stitchbed::ColorItemMap* items, QWidget* parent = nullptr)
        : ColorListGrid(kTexts, items, parent) {}
};

// A modeless panel over a colour list that the view feeds with the colours
// clicked in the palette. OK hides it and keeps the list; Cancel empties the
// list and hides it; Clear empties it. Hidden, it still answers.
class VEK_EXPORT ColorListPanel : public TranslatedDialog {
    Q_OBJECT

public:
    ColorListGrid& Grid() const { return *m_grid; }
    void SelectColor(std::uint8_t index) { m_grid->ToggleColor(index); }

    void reject() override;

protected:
    ColorListPanel(const ColorListTexts& texts, ColorListGrid* grid, QWidget* parent);

private:
    ColorListGrid* m_grid;
};

// "Select Color": the colours the view's tools take as the colour selection.
class VEK_EXPORT CSelectColorDlg : public ColorListPanel {
    Q_OBJECT

public:
    CSelectColorDlg(const stitchbed::ColorItemMap* items, QWidget* parent);

    void GetSelectedColorIndex(std::vector<std::uint32_t>& indexes) const {
        Grid().GetColorIndexList(indexes);
    }
    void GetSelectedColor(std::vector<std::uint32_t>& colours) const {
        Grid().GetColorList(colours);
    }
};

// "Shield Color": the colours that drawing leaves as they are.
class VEK_EXPORT CShieldColorDlg : public ColorListPanel {
    Q_OBJECT

public:
    CShieldColorDlg(const stitchbed::ColorItemMap* items, QWidget* parent);

    void GetShieldColorIndex(std::vector<std::uint32_t>& indexes) const {
        Grid().GetColorIndexList(indexes);
    }
    void GetShieldColor(std::vector<std::uint32_t>& colours) const { Grid().GetColorList(colours); }
};

}  // namespace sketchkit
