#pragma once

#include "platform/support/Export.h"

#include <QDialog>
#include <QFont>

#include <cstdint>
#include <optional>

class QFontDialog;

namespace prefsmith {

class CColorButton;

// The font dialog with the colour to draw the font in beside the font.
class VEK_EXPORT FontColourDialog : public QDialog {
public:
    // Without a colour the dialog offers black.
    FontColourDialog(const QFont& font, std::optional<std::uint32_t> colour,
                     QWidget* parent = nullptr);

    QFont selectedFont() const;
    // As 0x00BBGGRR.
    std::uint32_t selectedColour() const;
    CColorButton& colourButton() { return *m_colour; }

private:
    QFontDialog* m_fonts;
    CColorButton* m_colour;
};

}  // namespace prefsmith
