#pragma once

#include "compiler/progress/ProgressWindow.h"

#include <QString>

namespace velmar {

// The plug-in's small modeless progress window (dialog 2000): a bar and the
// status text under it, shown while a long job runs on the caller's thread.
// It looks as the compiler's progress window does and is shown when made.
class CProgressDlg : public compile::ProgressWindow {
    Q_OBJECT

public:
    static constexpr int kInitialRange = 100;

    explicit CProgressDlg(QWidget* owner = nullptr);

    // The bar runs from 0 to `upper`, the whole range, and goes back to 0.
    void SetRange(int upper);
    // The bar's position, held inside its range, and the status text.
    void SetProgress(int position, const QString& text);
};

}  // namespace velmar
