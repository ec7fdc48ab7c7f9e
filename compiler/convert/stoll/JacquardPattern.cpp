#include "compiler/convert/stoll/JacquardPattern.h"

#include <vector>

namespace compile::stoll {

namespace {

// A group being read: where its symbols start in the output and how often
// it repeats.
struct GroupStart {
    qsizetype start;
    int count;
};

class PatternExpansion {
public:
    PatternExpansion(QString& out, int limit) : m_out(out), m_begin(out.size()), m_limit(limit) {}

    // False when the count passes the limit.
    bool AddDigit(int digit) {
        const int value = m_count == NoCount ? 0 : m_count;
        if (value > (m_limit - digit) / 10) {
            return false;
        }
        m_count = value * 10 + digit;
        return true;
    }

    void OpenGroup() { m_groups.push_back({.start = m_out.size(), .count = TakeCount(0)}); }

    // False when the repeated group passes the limit. A ")" without its "("
    // is ignored.
    bool CloseGroup() {
        m_count = NoCount;
        if (m_groups.empty()) {
            return true;
        }
        const auto [start, count] = m_groups.back();
        const qsizetype length = m_out.size() - start;
        if (count > 0 && length > Room(start) / count) {
            return false;
        }
        m_groups.pop_back();
        const QString piece = m_out.mid(start);
        m_out.truncate(start);
        for (int copy = 0; copy < count; ++copy) {
            m_out += piece;
        }
        return true;
    }

    // False when the symbols pass the limit.
    bool AddSymbol(QChar symbol) {
        const int copies = TakeCount(1);
        if (copies > Room(m_out.size())) {
            return false;
        }
        m_out += QString(copies, symbol);
        return true;
    }

    // The number of symbols, or -1 with the output cut back before the
    // outermost open group.
    int Finish(bool failed) {
        if (failed || !m_groups.empty()) {
            if (!m_groups.empty()) {
                m_out.truncate(m_groups.front().start);
            }
            return -1;
        }
        return static_cast<int>(m_out.size() - m_begin);
    }

private:
    int TakeCount(int none) {
        const int count = m_count == NoCount ? none : m_count;
        m_count = NoCount;
        return count;
    }

    // How many symbols may still follow the output's first `at` characters.
    qsizetype Room(qsizetype at) const { return m_limit - (at - m_begin); }

    QString& m_out;
    qsizetype m_begin;
    int m_limit;
    static constexpr int NoCount = -1;
    int m_count = NoCount;  // the count read since the last symbol or bracket
    std::vector<GroupStart> m_groups;
};

}  // namespace

int ExpandJacquardPattern(QStringView text, QString& out, int limit) {
    PatternExpansion expansion(out, limit);
    for (const QChar c : text) {
        bool fits = true;
        if (c == u' ') {
            continue;
        }
        if (c >= u'0' && c <= u'9') {
            fits = expansion.AddDigit(c.unicode() - u'0');
        } else if (c == u'(') {
            expansion.OpenGroup();
        } else if (c == u')') {
            fits = expansion.CloseGroup();
        } else {
            fits = expansion.AddSymbol(c);
        }
        if (!fits) {
            return expansion.Finish(true);
        }
    }
    return expansion.Finish(false);
}

int MeasureJacquardPattern(QStringView text, int limit) {
    QString symbols;
    return ExpandJacquardPattern(text, symbols, limit);
}

}  // namespace compile::stoll
