#pragma once

#include "platform/support/Export.h"

#include <QString>

namespace prefsmith {

// Cuts a string at a separator, one token at a time: construct, SetToken,
// then GetNextToken while MoreTokens. A text without the separator yields
// no token at all; the text after the last separator is the last token,
// even when it is empty.
class VEK_EXPORT CSplit {
public:
    explicit CSplit(const QString& text);
    virtual ~CSplit() = default;
    CSplit(const CSplit&) = default;
    CSplit& operator=(const CSplit&) = default;

    void SetToken(const QString& separator) { m_strToken = separator; }
    virtual QString GetNextToken();
    virtual bool MoreTokens() const;

private:
    QString m_strText;
    QString m_strRest;
    QString m_strToken = u" "_qs;
    bool m_bLast = false;
};

}  // namespace prefsmith
