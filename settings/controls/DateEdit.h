#pragma once

#include "platform/support/Export.h"
#include "settings/controls/DateMask.h"

#include <QLineEdit>

namespace prefsmith {

// A line edit for a date, a time or both through a fixed mask (DateMask).
// Cut, paste and clear do nothing, so the literals always stay in place.
class VEK_EXPORT DateEdit : public QLineEdit {
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // A mode by its type name, with the mode's empty field as text.
    void setClassType(const QString& type);
    void setMask(const QString& mask, const std::optional<QString>& literals, const QString& valid);
    // The current mode's empty field.
    void setDefault();

    const prefsmith::DateMask& mask() const { return m_mask; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void show(const prefsmith::MaskOutcome& outcome);

    prefsmith::DateMask m_mask;
};

}  // namespace prefsmith
