#pragma once

#include <QDialog>
#include <QString>

#include <iosfwd>
#include <memory>
#include <optional>
#include <utility>

class QLabel;
class QProgressBar;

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

// The progress line: the same text whatever the interface language.
QString ProgressText(int value, int percent, int checking);

// The modeless progress window: a bar from 0 to 100 and one line of text.
class CCompileProgressDlg final : public QDialog, public ProgressSink {
    Q_OBJECT

public:
    CCompileProgressDlg();

    void Create() override;
    void SetProgress(int value, int percent, int checking) override;

private:
    QProgressBar* m_bar;
    QLabel* m_text;
};

// Progress for a run without windows: one line on the stream each time the
// percentage (or the phase) changes, so that a long compile does not flood it.
class StreamProgress final : public ProgressSink {
public:
    explicit StreamProgress(std::ostream& out);

    void Create() override {}
    void SetProgress(int value, int percent, int checking) override;

private:
    std::ostream& m_out;
    std::optional<std::pair<bool, int>> m_shown;  // checking phase and percentage of the last line
};

// The progress window when `windows`, else progress lines on standard error.
std::unique_ptr<ProgressSink> MakeProgressSink(bool windows);

}  // namespace pellok
