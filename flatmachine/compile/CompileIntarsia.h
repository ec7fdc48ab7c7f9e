#pragma once

#include "flatmachine/compile/CompileOptionPage.h"

namespace velmar {

// The "Intarsia" compile option page: how intarsia areas join, how their
// carriers come in and how often they doff.
class CCompileIntarsia : public CompileOptionPage {
    Q_OBJECT

public:
    explicit CCompileIntarsia(QWidget* parent = nullptr);

protected:
    // The tuck/knit choice of the in mode is there only for the tuck modes.
    void ShowData() override;

private:
    void OnInModeChange();
};

}  // namespace velmar
