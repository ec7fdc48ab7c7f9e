/*
 * Joins Qt's font dialog and a colour button in one dialog with a shared OK and Cancel. The two
 * children hold the choices and the getters read them directly, so the answers do not depend on
 * OK; callers go by the dialog's result.
 */
#include "settings/controls/FontColourDialog.h"

#include "settings/boxes/Message.h"
#include "settings/controls/DialogButtons.h"

#include <QDialogButtonBox>
#include "settings/pages/ColorButton.h"

#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace prefsmith {

FontColourDialog::FontColourDialog(const QFont& font, std::optional<std::uint32_t> colour,
                                   QWidget* parent)
    : QDialog(parent), m_fonts(new QFontDialog(font, this)), m_colour(new CColorButton) {
    setWindowTitle(u"Font"_qs);
    SetWindowCaption(this);
    // Shown as a part of this dialog, which has the buttons.
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // Without the dialog window flag the font dialog is an ordinary child that the layout can
    // place.
    m_fonts->setWindowFlags(Qt::Widget);
    m_colour->SetButtonColor(colour.value_or(0));
    connect(m_colour, &CColorButton::clicked, m_colour, &CColorButton::ChooseColor);

    auto* label = new QLabel(u"Color"_qs);
    SetWindowCaption(label);
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(label);
    colourRow->addWidget(m_colour);
    colourRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fonts);
    layout->addLayout(colourRow);
    layout->addWidget(okCancelButtons(*this));
}

QFont FontColourDialog::selectedFont() const {
    // Not selectedFont, which is set by the font dialog's own OK, absent here.
    return m_fonts->currentFont();
}

std::uint32_t FontColourDialog::selectedColour() const {
    return m_colour->GetButtonColor();
}

}  // namespace prefsmith
