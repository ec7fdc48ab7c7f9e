#pragma once

#include "platform/support/Export.h"

#include <QPushButton>

#include <cstdint>

namespace prefsmith {

// A button drawn as a framed swatch of its colour, kept as 0x00BBGGRR.
class VEK_EXPORT CColorButton : public QPushButton {
    Q_OBJECT

public:
    explicit CColorButton(QWidget* parent = nullptr);

    // Stores the colour; the caller redraws.
    void SetButtonColor(std::uint32_t colour) { m_colour = colour; }
    std::uint32_t GetButtonColor() const { return m_colour; }

    // Asks for a colour, starting from the button's; true when one was chosen,
    // which the button then shows.
    bool ChooseColor();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t m_colour = 0;
};

}  // namespace prefsmith
