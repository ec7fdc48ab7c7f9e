#pragma once

#include "machinebase/StitchbedType.h"
#include "platform/support/Export.h"
#include "settings/controls/PropertyItems.h"

#include <QRgb>
#include <QString>

#include <vector>

namespace sketchkit {

// A colour cell of a grid that offers the colours of a palette built from a
// document's colour items, 16 to a row, each named "%d:%s" by its colour
// item; read-only with names shown, it shows the name of the colour's item.
class VEK_EXPORT CGridColorItem : public prefsmith::PropertyItem {
public:
    static constexpr int kind = UserType + 20;
    static constexpr int kColumns = 16;

    // `items` (the document's, not owned) names the colours; without a
    // `palette` the cell offers the 20 colours of the system palette.
    CGridColorItem(QRgb colour, const stitchbed::ColorItemMap* items,
                   const std::vector<QRgb>* palette = nullptr);

    QRgb GetColor() const;
    void SetColor(QRgb colour);
    // Shows "?" in place of a colour, for a number that names no colour item.
    void SetUnknown();
    bool IsUnknown() const;
    // The colours offered, each row of 16 palette entries in reverse order.
    const std::vector<QRgb>& GetColorList() const { return m_colours; }
    int GetRowCount() const;
    void SetShowNames(bool shown) { m_showNames = shown; }
    // The text the cell shows: the first colour item of the cell's colour by
    // its name where the cell is read-only and shows names, else none.
    QString FormatItem() const;
    // The name of a colour in the pop-up: "%d:%s" of its last colour item.
    QString ColorName(QRgb colour) const;

    QVariant data(int role) const override;
    // The swatch in its own colour also where the cell is read-only.
    bool paint(QPainter& painter, const QStyleOptionViewItem& option) const override;
    QWidget* createEditor(QWidget* parent) override;
    void setEditorData(QWidget* editor) const override;
    void setModelData(QWidget* editor) override;

private:
    void FillColorList(const std::vector<QRgb>& palette);

    // The colour and the unknown mark live in the item's data, so that the
    // grid hears of their changes.
    static constexpr int kColorRole = Qt::UserRole;
    static constexpr int kUnknownRole = Qt::UserRole + 1;

    const stitchbed::ColorItemMap* m_items;
    std::vector<QRgb> m_colours;
    bool m_showNames = false;
};

// The display colours of the colour items in map order.
VEK_EXPORT std::vector<QRgb> ItemColors(const stitchbed::ColorItemMap& items);

}  // namespace sketchkit
