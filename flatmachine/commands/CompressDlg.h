#pragma once

#include "flatmachine/commands/CompressRows.h"

#include <QDialog>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>

namespace prefsmith {
class FloatEdit;
}
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace stitchbed {
class CStitchbedType;
}

namespace velmar {

class CommandHost;

// "Compress,Separate", modeless: Execute removes the pattern rows whose
// function-line values the four lines choose from all four canvases, or,
// with "Revert", puts the rows of the newest compress back. The removed
// groups last as long as the dialog, which lives as long as its machine.
// The lines are stored (settings group CompressSeparate) on Execute and on
// Cancel, which only hides the dialog.
class CCompressDlg final : public QDialog {
    Q_OBJECT

public:
    static constexpr std::size_t kLines = 4;
    static constexpr std::size_t kValues = CompressLine::kValues;

    // What the dialog shows of one line: indexes into its two combo boxes
    // (0 the empty entry, -1 for the item when none is chosen), the Except
    // tick and the values, -1 for an empty box.
    struct LineChoice {
        int function = 0;
        int item = 0;
        bool except = false;
        std::array<int, kValues> values{-1, -1, -1, -1, -1};
    };

    CCompressDlg(stitchbed::CStitchbedType& machine, std::unique_ptr<CommandHost> host,
                 QWidget* parent);
    ~CCompressDlg() override;

    QRadioButton& CompressButton() const { return *m_compress; }
    QRadioButton& RevertButton() const { return *m_revert; }
    QComboBox& FunctionCombo(std::size_t line) const { return *m_functions.at(line); }
    QComboBox& ItemCombo(std::size_t line) const { return *m_items.at(line); }
    QCheckBox& ExceptCheck(std::size_t line) const { return *m_excepts.at(line); }
    prefsmith::FloatEdit& ValueEdit(std::size_t line, std::size_t value) const {
        return *m_values.at(line).at(value);
    }
    QPushButton& ExecuteButton() const { return *m_execute; }
    QPushButton& ClearButton() const { return *m_clear; }
    QPushButton& CancelButton() const { return *m_cancel; }
    const CompressGroups& Groups() const { return m_groups; }

    // Cancel: stores the lines and hides the dialog.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnExecute();
    void OnClear();
    void OnFunctionChanged(std::size_t line);
    void ReadData();
    void ShowData();
    void StoreSettings() const;
    void FillFunctionCombos();
    // Lists the items of the line's function; with `pickSingle` a function
    // of one item has it chosen.
    void FillItemCombo(std::size_t line, bool pickSingle);
    // Groups made for canvases of another height are dropped; "Revert" can
    // be chosen only while a group is held.
    void UpdateRevertChoice();
    void DoCompress();
    void DoRevert();
    // The function-line column of each line that takes part.
    CompressLines ResolvedLines() const;
    const stitchbed::CanvasInfoTag* FuncLineCanvas() const;

    stitchbed::CStitchbedType& m_machine;
    std::unique_ptr<CommandHost> m_host;
    CompressGroups m_groups;
    int m_method = 0;
    std::array<LineChoice, kLines> m_lines{};
    QRadioButton* m_compress;
    QRadioButton* m_revert;
    std::array<QComboBox*, kLines> m_functions{};
    std::array<QComboBox*, kLines> m_items{};
    std::array<QCheckBox*, kLines> m_excepts{};
    std::array<std::array<prefsmith::FloatEdit*, kValues>, kLines> m_values{};
    QPushButton* m_execute;
    QPushButton* m_cancel;
    QPushButton* m_clear;
};

}  // namespace velmar
