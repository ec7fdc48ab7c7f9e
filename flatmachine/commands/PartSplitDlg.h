#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

namespace prefsmith {
class CustomList;
}
class QPushButton;

namespace velmar {

class ColourCodeList;

// "Partial separation": the separation colours, then Split or Revert. It
// starts with the colours of the last Split or Revert (settings group
// PartSplit, key "Color") and stores the listed ones when either is
// pressed; Cancel and the Enter key leave them as they were.
class CPartSplitDlg final : public QDialog {
    Q_OBJECT

public:
    enum class Mode { None = 0, Split = 1, Revert = 2 };

    explicit CPartSplitDlg(QWidget* parent = nullptr);

    prefsmith::CustomList& ColourList() const;
    QPushButton& AddButton() const { return *m_add; }
    QPushButton& DeleteButton() const { return *m_delete; }
    QPushButton& RevertButton() const { return *m_revert; }
    QPushButton& SplitButton() const { return *m_split; }
    QPushButton& CancelButton() const { return *m_cancel; }

    // What ended the dialog and the colours it collected, in list order.
    Mode Chosen() const { return m_mode; }
    const std::vector<std::uint8_t>& CollectedColours() const { return m_collected; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnAddColor();
    void OnDeleteColor();
    void OnSplit();
    void OnRevert();
    // Collects the listed colours, stores them and ends the dialog.
    void Finish(Mode mode);

    ColourCodeList* m_colours;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_revert;
    QPushButton* m_split;
    QPushButton* m_cancel;
    Mode m_mode = Mode::None;
    std::vector<std::uint8_t> m_collected;
};

}  // namespace velmar
