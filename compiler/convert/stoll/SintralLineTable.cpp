/*
 * Turns program text into lines that can be found by number or by block name. Append strips the
 * number from each line and updates the line list, the running maximum and the label index
 * together; the lookups then read these without scanning the lines. Text can be added in several
 * portions, which share one line limit.
 */
#include "compiler/convert/stoll/SintralLineTable.h"

#include "compiler/convert/stoll/SintralText.h"
#include "compiler/convert/stoll/StollTextFile.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace compile::stoll {

namespace {

constexpr QStringView FunctionLabel = u"FBEG:";

QString functionName(QString text) {
    return text.replace(u';', u' ').trimmed();
}

bool startsWithDigit(const QString& line) {
    const QString trimmed = line.trimmed();
    return !trimmed.isEmpty() && trimmed[0] >= u'0' && trimmed[0] <= u'9';
}

}  // namespace

bool SintralLineTable::LoadProgramLines(const QString& path) {
    const std::optional<QByteArray> bytes = ReadStollFile(path);
    return bytes && AppendProgramText(*bytes);
}

bool SintralLineTable::AppendProgramText(QByteArrayView bytes) {
    // The whole text is decoded before a line is added, which keeps the table unchanged on
    // failure. The limit passed is what earlier portions have left over.
    std::optional<std::vector<QString>> lines = DecodeStollLines(bytes, MaxLines - m_lines.size());
    if (!lines) {
        return false;
    }
    m_lines.reserve(m_lines.size() + lines->size());
    m_highestSoFar.reserve(m_lines.size() + lines->size());
    for (QString& line : *lines) {
        Append(std::move(line));
    }
    return true;
}

void SintralLineTable::Append(QString text) {
    // Has to be tested before TakeLineNumber removes the digits. A line without a number is stored
    // as 0, which could not be told from a written 0 later.
    const bool numbered = startsWithDigit(text);
    Line line;
    line.number = TakeLineNumber(text);
    line.statement = std::move(text);
    m_lastLineNumber = numbered ? line.number : -1;
    m_highestSoFar.push_back(m_highestSoFar.empty() ? line.number
                                                    : std::max(m_highestSoFar.back(), line.number));
    if (line.statement.startsWith(FunctionLabel)) {
        QString label;
        SplitAtFirst(line.statement.mid(FunctionLabel.size()), u';', &label, nullptr);
        const QString name = functionName(label);
        // When a label occurs twice, the first line keeps the name.
        if (!m_functionLines.contains(name)) {
            m_functionLines.insert(name, line.number);
        }
    }
    m_lines.push_back(std::move(line));
}

void SintralLineTable::ClearProgramLines() {
    // The running maximum is indexed in step with the lines, so both must be emptied together.
    m_lines.clear();
    m_highestSoFar.clear();
    m_functionLines.clear();
    m_lastLineNumber = -1;
}

int SintralLineTable::GetLastLineNumber() const {
    return m_lastLineNumber;
}

int SintralLineTable::FindLineAtOrAfter(int number, QString* text) const {
    const auto found = std::lower_bound(m_highestSoFar.begin(), m_highestSoFar.end(), number);
    if (found == m_highestSoFar.end()) {
        return -1;
    }
    const Line& line = m_lines[static_cast<std::size_t>(found - m_highestSoFar.begin())];
    if (text != nullptr) {
        *text = line.statement;
    }
    return line.number;
}

int SintralLineTable::FindFunctionLine(QString name) const {
    // The name gets the same clean-up as the stored labels, so a trailing ';' or outer blanks do
    // not prevent a match.
    return m_functionLines.value(functionName(std::move(name)), 0);
}

}  // namespace compile::stoll
