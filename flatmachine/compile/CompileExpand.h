#pragma once

#include "flatmachine/compile/CompileOptionPage.h"

class QCheckBox;
class QLineEdit;

namespace velmar {

class CompileOptions;

// The "Expand Flag" compile option page: the machine's systems and pull
// board, whether and over how many needles the compile expands yarns, and
// the expand mode. The flag and the needles belong to the machine, which
// keeps them for its compile; only the mode is a setting.
class CCompileExpand : public CompileOptionPage {
    Q_OBJECT

public:
    explicit CCompileExpand(CompileOptions& options, QWidget* parent = nullptr);

protected:
    void LoadData() override;
    void ShowData() override;
    bool CheckData() override;
    void AfterApply() override;

private:
    void OnExpandFlagChanged();

    CompileOptions& m_options;
    int m_systems = 0;
    int m_pullBoard = 0;
    int m_expandFlag = 0;
    int m_expandNeedles = 0;
    QLineEdit* m_needlesEdit;
    QCheckBox* m_flagBox;
};

}  // namespace velmar
