#pragma once

#include "platform/support/Export.h"
#include "settings/calculators/KeypadEntry.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace prefsmith {

// The integer keypad: a display over the keys 0 to 9, back, clear, OK and
// Cancel, and the sign key when the minimum is below 0, worked with the mouse
// or the keyboard. It tells its host when OK
// takes a number in range and when the user cancels; the host decides what
// the number is for.
class VEK_EXPORT CStandardCalculator : public QWidget {
    Q_OBJECT

public:
    CStandardCalculator(int minimum, int maximum, QWidget* parent = nullptr);

    prefsmith::KeypadEntry& entry() { return m_entry; }
    int GetValue() const { return m_entry.value(); }
    // A value above the maximum is ignored.
    void SetValue(int value);
    const QString& displayText() const { return m_entry.text(); }
    QPushButton* keyButton(prefsmith::KeyKind kind, int digit = -1) const;

    // Does what the key stands for.
    void OnSendCommand(const prefsmith::KeypadKey& key);
    // What OK does: a number in range is accepted; false when it is not.
    bool TakeNumber();
    // A typed character (`keyDown` false) or a key-down code; false when no
    // key answers it. Escape always cancels.
    bool OnProcessKey(std::uint32_t code, bool keyDown);

signals:
    void accepted(int value);
    void cancelled();
    // A key was pressed with the mouse.
    void touched();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void redraw();

    prefsmith::KeypadEntry m_entry;
    QLabel* m_display;
    std::vector<QPushButton*> m_keys;
};

}  // namespace prefsmith
