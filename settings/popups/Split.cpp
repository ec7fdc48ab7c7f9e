/*
 * Cuts tokens off the front of m_strRest, with m_bLast marking that only the final one is left.
 */
#include "settings/popups/Split.h"

namespace prefsmith {

CSplit::CSplit(const QString& text) : m_strText(text), m_strRest(text) {}

bool CSplit::MoreTokens() const {
    return m_bLast || m_strRest.contains(m_strToken);
}

QString CSplit::GetNextToken() {
    if (m_bLast) {
        m_bLast = false;
        return m_strRest;
    }
    const qsizetype at = m_strRest.indexOf(m_strToken);
    if (at < 0) {
        return {};
    }
    const QString token = m_strRest.left(at);
    m_strRest = m_strRest.mid(at + m_strToken.size());
    // For "a b" the first call returns "a" and sets the flag; the second returns "b" and clears
    // it, which ends MoreTokens.
    m_bLast = !m_strRest.contains(m_strToken);
    return token;
}

}  // namespace prefsmith
