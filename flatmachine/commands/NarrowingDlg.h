#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

namespace prefsmith {
class CustomList;
}
class QCheckBox;
class QPushButton;

namespace velmar {

class ColourCodeList;

// "Narrowing Split": the colours that count as narrowing colours and the two
// options of the split. It starts with the answers of the last confirmed run
// (settings group NarrowingSplit) and stores them again on OK.
class CNarrowingDlg final : public QDialog {
    Q_OBJECT

public:
    explicit CNarrowingDlg(QWidget* parent = nullptr);

    prefsmith::CustomList& ColourList() const;
    QPushButton& AddButton() const { return *m_add; }
    QPushButton& DeleteButton() const { return *m_delete; }
    QCheckBox& SeparatelyCheck() const { return *m_separatelyCheck; }
    QCheckBox& KeepColoursCheck() const { return *m_keepColoursCheck; }
    QPushButton& OkButton() const { return *m_ok; }

    // The answers, once the dialog ended with OK.
    bool Separately() const { return m_nSeparately != 0; }
    bool KeepColours() const { return m_nKeepColours != 0; }
    // In list order; each listed code taken to its low byte.
    const std::vector<std::uint8_t>& ChosenColours() const { return m_chosenColours; }

    void accept() override;

private:
    ColourCodeList* m_colours;
    QPushButton* m_add;
    QPushButton* m_delete;
    QCheckBox* m_separatelyCheck;
    QCheckBox* m_keepColoursCheck;
    QPushButton* m_ok;
    int m_nSeparately;
    int m_nKeepColours;
    QString m_strColours;
    std::vector<std::uint8_t> m_chosenColours;
};

}  // namespace velmar
