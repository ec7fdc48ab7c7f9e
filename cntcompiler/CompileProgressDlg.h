#pragma once

#include "cntcompiler/UpdatePacer.h"

#include <QDialog>
#include <QString>

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <utility>

class QLabel;
class QProgressBar;
class QTimer;

namespace pellok {

// Where the compile reports how far it has come.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;

    // Makes the progress visible; nothing happens when it already is.
    virtual void Create() = 0;
    // `percent` of the work done; `checking` 0 while rows compile (`value`
    // is the 1-based row), any other value during the needle-clash check.
    virtual void SetProgress(int value, int percent, int checking) = 0;
};

// The progress line in Chinese or in English.
QString ProgressText(int value, int percent, int checking, bool chinese);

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
    QTimer* m_heldBack;  // shows the latest value when the event loop next runs
    UpdatePacer m_pacer;
    Progress m_latest;
};

// Progress for a run without windows: one line on the stream each time the
// percentage (or the phase) changes, so that a long compile does not flood it.
class StreamProgress final : public ProgressSink {
public:
    StreamProgress(std::ostream& out, bool chinese);

    void Create() override {}
    void SetProgress(int value, int percent, int checking) override;

private:
    std::ostream& m_out;
    bool m_chinese;
    std::optional<std::pair<bool, int>> m_shown;  // checking phase and percentage of the last line
};

// The progress window when `windows`, else progress lines on standard error,
// in Chinese or in English.
std::unique_ptr<ProgressSink> MakeProgressSink(bool windows, bool chinese);

}  // namespace pellok
