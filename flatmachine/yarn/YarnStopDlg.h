#pragma once

#include "flatmachine/workparams/RowValueGrid.h"
#include "flatmachine/workparams/WorkParamValues.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <span>

class QPushButton;

namespace velmar {

using YarnStopTable = std::span<std::uint8_t, kYarnStopEntries>;

// The yarn stop table, 8 rows of a left and a right value for carriers 1
// to 8 (row r, carrier n: entries 16r + 2(n - 1) and the one after), then
// "Yarn", which sets a whole row. Edits a copy of the table it is given.
class CYarnStopGridCtrl final : public RowValueGrid {
public:
    static constexpr int kRows = 8;
    static constexpr int kValueColumns = 16;

    CYarnStopGridCtrl(std::span<const std::uint8_t, kYarnStopEntries> table,
                      std::function<void()> edited, QWidget* parent = nullptr);

    // Every entry of the copy set to 0, or to its start value.
    void Clear();
    void Default();
    // The table as the cells show it.
    std::array<std::uint8_t, kYarnStopEntries> Values() const;

private:
    void ValuesEdited() override { m_edited(); }
    void ShowCopy();

    std::array<std::uint8_t, kYarnStopEntries> m_copy{};
    std::function<void()> m_edited;
};

// "Yarn Stop Point": the table edited in its grid and written back to the
// caller's table by "Save" only, which any change enables.
class CYarnStopDlg final : public QDialog {
public:
    explicit CYarnStopDlg(YarnStopTable table, QWidget* parent = nullptr);

    CYarnStopGridCtrl& Grid() const { return *m_grid; }
    QPushButton& SaveButton() const { return *m_save; }
    QPushButton& DefaultButton() const { return *m_default; }
    QPushButton& ClearButton() const { return *m_clear; }

    void accept() override;

private:
    YarnStopTable m_table;
    CYarnStopGridCtrl* m_grid;
    QPushButton* m_save;
    QPushButton* m_cancel;
    QPushButton* m_default;
    QPushButton* m_clear;
};

}  // namespace velmar
