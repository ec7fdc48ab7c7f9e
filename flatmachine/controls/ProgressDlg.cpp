/*
 * Keeps the values given to the inherited progress window within bounds: a negative range becomes
 * 0, and a position of 130 on a bar that ends at 100 becomes 100.
 */
#include "flatmachine/controls/ProgressDlg.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace velmar {

CProgressDlg::CProgressDlg(QWidget* owner) : compile::ProgressWindow(owner) {
    SetRange(kInitialRange);
    showText({});
}

void CProgressDlg::SetRange(int upper) {
    showRange(std::max(upper, 0));
}

void CProgressDlg::SetProgress(int position, const QString& text) {
    showPosition(std::clamp(position, bar()->minimum(), bar()->maximum()));
    showText(text);
}

}  // namespace velmar
