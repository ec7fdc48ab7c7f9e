#pragma once

#include "compiler/progress/ProgressView.h"
#include "platform/support/Export.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace compile {

// The small caption-less window of a running compile: a bar and one line of
// centred text under it, above all other windows. It is shown when made and
// closed when destroyed; it never runs the event loop itself, so it repaints
// when the compile lets the loop run.
class VEK_EXPORT ProgressWindow : public QDialog, public ProgressView {
    Q_OBJECT

public:
    // Centred over `owner`'s window, or over the screen for none. The owner
    // only places it: the window belongs to whoever made it.
    explicit ProgressWindow(QWidget* owner);

    void showRange(int upper) override;
    void showPosition(int position) override;
    void showText(const QString& text) override;

    QProgressBar* bar() const { return m_bar; }
    QLabel* textLine() const { return m_text; }

private:
    QProgressBar* m_bar;
    QLabel* m_text;
};

}  // namespace compile
