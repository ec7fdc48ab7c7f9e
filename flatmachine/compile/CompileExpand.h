#pragma once

#include "compiler/records/YarnExpand.h"
#include "flatmachine/compile/CompileOptionPage.h"

class QCheckBox;
class QLineEdit;

namespace velmar {

class CompileOptions;
class CYarnExpandGridCtrl;

// The "Expand Flag" compile option page: the machine's systems and pull
// board, whether and over how many needles the compile expands yarns, the
// expand mode and the grid of the yarns each used yarn expands into. The
// flag, the needles and the yarn table belong to the machine, which keeps
// them for its compile; only the mode is a setting. Without a yarn table
// the grid is empty.
class CCompileExpand : public CompileOptionPage {
    Q_OBJECT

public:
    explicit CCompileExpand(CompileOptions& options, compile::tagYarnExpand* yarnExpand = nullptr,
                            QWidget* parent = nullptr);

    CYarnExpandGridCtrl& Grid() const { return *m_grid; }

protected:
    void LoadData() override;
    void ShowData() override;
    bool CheckData() override;
    void AfterApply() override;
    // A change in the page's own grid is an edit of the page; any other
    // sender means the settings changed behind it.
    void OnModified(const platform::WindowMessage& message) override;

private:
    void OnExpandFlagChanged();

    CompileOptions& m_options;
    int m_systems = 0;
    int m_pullBoard = 0;
    int m_expandFlag = 0;
    int m_expandNeedles = 0;
    QLineEdit* m_needlesEdit;
    QCheckBox* m_flagBox;
    CYarnExpandGridCtrl* m_grid;
};

}  // namespace velmar
