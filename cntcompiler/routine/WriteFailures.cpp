/*
 * Turns a failed write into one message for the user. The public reporters return false
 * throughout, so a caller can report and give up in a single return statement. A format limit the
 * writer refused goes before a file error.
 */
#include "cntcompiler/routine/WriteFailures.h"

#include "cntcompiler/routine/CompileMessages.h"
#include "cntformat/FormatLimit.h"

#include <QDir>

namespace pellok {

WriteFailures::WriteFailures(const ProgramMessages& messages, CCntEngine& engine,
                             OutputFiles& outputs)
    : m_messages(messages),
      m_writer(engine.Writer()),
      m_assignment(engine.Assignment()),
      m_outputs(outputs) {}

bool WriteFailures::File(const QFile& file) const {
    m_messages.Show(message::WriteFailed, {QDir::toNativeSeparators(m_outputs.NameOf(file))});
    return false;
}

bool WriteFailures::Limit(cntfile::FormatLimit limit) const {
    const std::string_view text = cntfile::FormatLimitText(limit);
    m_messages.Show(message::FormatLimitReached,
                    {QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))});
    return false;
}

// False either way: a shown limit ends it, and otherwise File shows its message and returns false.
bool WriteFailures::Page() const {
    return !ShownLimit() && File(m_outputs.File(OutputFile::Cnt));
}

bool WriteFailures::AnyOutput() const {
    if (ShownLimit()) {
        return false;
    }
    // Stored lines go out before the files are asked, so an error they cause is seen too.
    m_assignment.WriteStoredLines();
    for (const OutputFile which : {OutputFile::Pat, OutputFile::Cnt, OutputFile::Ytx}) {
        const QFile& file = m_outputs.File(which);
        if (file.error() != QFileDevice::NoError) {
            return File(file);
        }
    }
    // No file reports an error, so the Cnt file is named.
    return File(m_outputs.File(OutputFile::Cnt));
}

bool WriteFailures::ShownLimit() const {
    const auto limit = m_writer.RefusedLimit();
    if (!limit) {
        return false;
    }
    Limit(*limit);
    return true;
}

}  // namespace pellok
