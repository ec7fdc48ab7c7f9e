#pragma once

#include "platform/support/Export.h"
#include "settings/controls/EditField.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The typing rules of the date and time edit, apart from any window. A mask
// marks digit positions with "0"; every other character is a literal that
// stays in place. Typing overwrites, and a digit that would make the date or
// time invalid is answered by repairing the rest of the field.
namespace prefsmith {

enum class DateMode { None, Date, Time, DateTime };

using MaskField = EditField;

struct MaskOutcome {
    MaskField field;
    bool beep = false;
};

class VEK_EXPORT DateMask {
public:
    // No mask, no mode.
    void reset();
    // "DATEEDIT", "TIMEEDIT" or "DATETIMEEDIT" in any case; false (and reset)
    // for any other name.
    bool setClassType(const QString& type);
    // A mask of the caller's own, without a mode. The literal pattern ("_" at
    // input positions) is derived from the mask when none of its length is
    // given; `valid` lists characters taken anywhere.
    void setMask(const QString& mask, const std::optional<QString>& literals, const QString& valid);

    bool active() const { return m_active; }
    DateMode mode() const { return m_mode; }
    // The current mode's empty field ("    -  -  " for a date), or none.
    std::optional<QString> emptyText() const;
    // `now` in the current mode's form, or none.
    std::optional<QString> formatted(const QDateTime& now) const;

    // Typing one printable character into the field.
    MaskOutcome type(const MaskField& field, QChar character);
    // Backspace deletes nothing in a mask: it moves the caret left, or beeps.
    MaskOutcome backspace(const MaskField& field);

private:
    struct Checked {
        bool enter = false;  // false: the field is already final
        MaskOutcome outcome;
    };

    Checked check(MaskField field, QChar character) const;
    std::optional<MaskOutcome> repaired(QString test, int caret, QChar character) const;
    bool hasLiteralAt(int position) const;
    void syncWorking(const QString& text);

    bool m_active = false;
    DateMode m_mode = DateMode::None;
    QString m_working;
    QString m_mask;
    QString m_literals;
    QString m_valid;
};

}  // namespace prefsmith
