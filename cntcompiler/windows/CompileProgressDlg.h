#pragma once

#include "cntcompiler/ProgressSink.h"
#include "cntcompiler/windows/UpdatePacer.h"

#include <QDialog>
#include <QString>

#include <chrono>

class QLabel;
class QProgressBar;
class QTimer;

namespace pellok {

// The modeless progress window: a bar from 0 to 100 and one line of text.
// The compile tells it of every row, and painting that often would cost the
// compile more than its rows do: the window shows a value at most once every
// UpdateInterval, and at once when it reaches 100 percent. A value held back
// is shown as soon as the event loop runs again (at the next update, or under
// the box that ends the compile), so the window never stays behind.
class CCompileProgressDlg final : public QDialog, public ProgressSink {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds UpdateInterval{40};

    explicit CCompileProgressDlg(bool chinese, UpdatePacer::Clock clock = SteadyNow);

    void Create() override;
    void SetProgress(int value, int percent, int checking) override;

private:
    struct Progress {
        int value = 0;
        int percent = 0;
        int checking = 0;
    };

    void ShowLatest();

    bool m_chinese;
    QProgressBar* m_bar;
    QLabel* m_text;
    QTimer* m_heldBack;          // shows the latest value when the event loop next runs
    bool m_holdingBack = false;  // m_heldBack runs: asking the timer costs a call into Qt
    UpdatePacer m_pacer;
    Progress m_latest;
};

}  // namespace pellok
