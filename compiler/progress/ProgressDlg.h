#pragma once

#include "compiler/progress/ProgressView.h"
#include "platform/support/Export.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

namespace compile {

// The progress of a compile: a bar and one line of text, moved by the stages
// on the caller's thread. It opens at once with the bar at 0 of 100 and an
// empty text, and closes when destroyed. Without a screen nothing is shown,
// but the progress is still kept.
class VEK_EXPORT CProgressDlg {
public:
    static constexpr int kInitialRange = 100;

    // Shows the progress window centred over `owner`'s window, or over the
    // screen for none; shows nothing when the run has no screen.
    explicit CProgressDlg(QWidget* owner = nullptr);
    // Shows the progress in `view`, or nowhere when it is null.
    explicit CProgressDlg(std::unique_ptr<ProgressView> view);
    ~CProgressDlg();
    CProgressDlg(const CProgressDlg&) = delete;
    CProgressDlg& operator=(const CProgressDlg&) = delete;

    // Moves the bar (held within its range) and shows the compile message
    // `code` with the position as its value: "Converting....42".
    void SetProgress(int position, std::uint32_t code);
    // The bar runs from 0 to `upper` and goes back to 0; the text stays.
    void SetRange(int upper);

    int range() const { return m_upper; }
    int position() const { return m_position; }
    const QString& text() const;

private:
    // The compile message of a position no window showed yet, formatted
    // only when the text is asked for: stages move the bar once a row.
    struct UnformattedText {
        std::uint32_t code;
        int position;
    };

    std::unique_ptr<ProgressView> m_view;
    int m_upper = 0;
    int m_position = 0;
    mutable QString m_text;
    mutable std::optional<UnformattedText> m_unformatted;
};

}  // namespace compile
