#include "cntcompiler/ProgressSink.h"

#include <ostream>

namespace pellok {

StreamProgress::StreamProgress(std::ostream& out, bool chinese) : m_out(out), m_chinese(chinese) {}

void StreamProgress::SetProgress(int value, int percent, int checking) {
    const std::pair<bool, int> state{checking != 0, percent};
    if (m_shown == state) {
        return;
    }
    m_shown = state;
    // One write a line: the standard error stream writes each insertion at
    // once, and a reader should never see half a line.
    m_out << (ProgressText(value, percent, checking, m_chinese) + u'\n').toStdString()
          << std::flush;
}

}  // namespace pellok
