#pragma once

#include "drawing/pickers/DropDownButton.h"
#include "drawing/pickers/EffectDlg.h"
#include "drawing/pickers/FillDescription.h"
#include "drawing/pickers/FillPainter.h"
#include "platform/support/Export.h"

#include <QString>

#include <cstdint>

namespace sketchkit {

// A button that shows a fill (solid, hatch, picture or gradient) and drops
// down the colour pop-up when clicked. It carries its owner's whole fill: the
// colour picked in the pop-up, the fill effect set in "Effect" and whether
// the fill is off. The parent hears messages 2025 to 2029 (DropDownButton)
// with the colour as 0x00BBGGRR, 0xFF000000 for "Automatic".
class VEK_EXPORT CColourPicker : public DropDownButton {
    Q_OBJECT

public:
    static constexpr int kFirstMessage = 2025;

    explicit CColourPicker(int controlId, QWidget* parent = nullptr);

    // The picked colour; the button face until one is set.
    void SetCurrentColour(std::uint32_t colour);
    std::uint32_t GetCurrentColour() const { return m_background; }

    // The base texts of the pop-up's rows; an empty text leaves its row out.
    QString m_strDefaultText = u"Automatic"_qs;
    QString m_strCustomText = u"More Colours..."_qs;
    QString m_strEffectText = u"Fill Effect..."_qs;
    QString m_strNoFillText = u"No Fill"_qs;
    // The fill is off.
    bool m_bNoFill = false;
    // The pages "Effect" offers (CEffectDlg::Page bits).
    int m_nEffectMask =
        CEffectDlg::kGradientPage | CEffectDlg::kPatternPage | CEffectDlg::kPicturePage;
    FillDescription m_fill;

protected:
    std::uint32_t currentValue() const override { return m_background; }
    void takeValue(std::uint32_t value) override;
    void openPopup(QPoint corner) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCaption(QPainter& painter, const QRect& area) const;

    std::uint32_t m_background;
    std::uint32_t m_text;
    PictureCache m_picture;
};

// A picker of the colour table, "Automatic" and "More Colours..." only, named
// `name` for the tests.
VEK_EXPORT CColourPicker* NewTablePicker(int controlId, const QString& name,
                                         QWidget* parent = nullptr);

}  // namespace sketchkit
