#pragma once

#include "flatmachine/compile/CompileOptionPage.h"

namespace velmar {

// The "Jacquard" compile option page: the tucks that tie long floats in,
// the backing, and how single rows join a jacquard.
class CCompileJacquard : public CompileOptionPage {
    Q_OBJECT

public:
    explicit CCompileJacquard(QWidget* parent = nullptr);

protected:
    // A list without a choice stands for its first item.
    bool CheckData() override;
};

}  // namespace velmar
