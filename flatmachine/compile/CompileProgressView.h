#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace velmar {

// The modal view of a running compile program: a bar of its progress, its
// latest progress line and Cancel. Cancel, Escape and closing the window
// reject the view; whoever runs the program accepts it when the program has
// ended. It never shows a message box: the caller reports the outcome.
class CompileProgressView final : public QDialog {
    Q_OBJECT

public:
    explicit CompileProgressView(QWidget* parent);

    // Shows a progress line of the program that tells `percent`.
    void ShowProgress(int percent, const QString& line);

private:
    QProgressBar* m_bar;
    QLabel* m_text;
};

}  // namespace velmar
