#pragma once

#include "flatmachine/compile/CompileOptionPage.h"

namespace velmar {

class CompileOptions;

// The "Automatic Processing" compile option page: what the compile adds by
// itself (carriers in and out, ties, packages, tucks), with the safe needles
// held to the machine's gauge.
class CCompileAutomatic : public CompileOptionPage {
    Q_OBJECT

public:
    explicit CCompileAutomatic(const CompileOptions& options, QWidget* parent = nullptr);

protected:
    // The safe needles are shown raised to the gauge's minimums.
    void LoadData() override;
    bool CheckData() override;

private:
    int m_needlesPerInch;
};

}  // namespace velmar
