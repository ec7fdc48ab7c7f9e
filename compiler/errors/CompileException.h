#pragma once

#include "compiler/errors/MessageFormat.h"
#include "platform/support/Export.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <vector>

namespace compile {

// The failure of a compile: a compile message code with the values for its
// placeholders (rows, columns, yarns), and the message translated and
// formatted when the failure is raised.
class VEK_EXPORT CCompileException : public std::exception {
public:
    explicit CCompileException(std::uint32_t code,
                               std::initializer_list<MessageArgument> values = {});

    std::uint32_t code() const noexcept { return m_code; }
    const std::vector<MessageArgument>& values() const noexcept { return m_values; }
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    std::uint32_t m_code;
    std::vector<MessageArgument> m_values;
    QString m_message;
    QByteArray m_what;
};

// Shows the failure's message in a compile box ("hint", OK, information icon),
// with the line under it that tells what to set, where there is one.
VEK_EXPORT void ShowCompileException(const CCompileException& failure);

// Runs a compile entry and gives its result. A compile failure is shown and
// gives false; any other exception gives false without a box, so that nothing
// thrown leaves the library.
VEK_EXPORT bool GuardCompile(const std::function<bool()>& entry);

}  // namespace compile
