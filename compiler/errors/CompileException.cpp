/*
 * Formats a compile failure's message once, as it is raised, shows it with its advice line if
 * there is one, and turns exceptions at an entry into false.
 */
#include "compiler/errors/CompileException.h"

#include "compiler/errors/CompileMessages.h"

namespace compile {

// m_what is made from m_message, so the class must go on declaring m_message first.
CCompileException::CCompileException(std::uint32_t code,
                                     std::initializer_list<MessageArgument> values)
    : m_code(code),
      m_values(values),
      m_message(FormatCompileMessage(code, values)),
      m_what(m_message.toUtf8()) {}

void ShowCompileException(const CCompileException& failure) {
    const QString advice = GetCompileAdvice(failure.code());
    ShowCompileHint(advice.isEmpty() ? failure.message() : failure.message() + u'\n' + advice);
}

bool GuardCompile(const std::function<bool()>& entry) {
    try {
        return entry();
    } catch (const CCompileException& failure) {
        ShowCompileException(failure);
    } catch (...) {
        // Every other failure ends the entry without a box.
    }
    return false;
}

}  // namespace compile
