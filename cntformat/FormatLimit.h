#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace cntfile {

// A capacity limit of the file set that a writer refuses to exceed; the
// caller stops the compile or the save with a message that names it.
enum class FormatLimit {
    PatLineTooNarrow,
    PatLineTooWide,
    PatLineWidthMismatch,
    PatCodeTooLarge,
    PatTooManyLines,
    CntTooManyPages,
    CntPatLineNumberTooLarge,
    CarrierOutOfRange,
    NeedleOutOfRange,
};

constexpr std::string_view FormatLimitText(FormatLimit limit) {
    switch (limit) {
        case FormatLimit::PatLineTooNarrow:
            return "PAT lines need at least 7 needles (4 bytes for the size words)";
        case FormatLimit::PatLineTooWide:
            return "PAT lines hold at most 65534 needles";
        case FormatLimit::PatLineWidthMismatch:
            return "all PAT lines must have the same width";
        case FormatLimit::PatCodeTooLarge:
            return "PAT needle codes are 0 to 15";
        case FormatLimit::PatTooManyLines:
            return "a PAT file holds at most 65535 lines";
        case FormatLimit::CntTooManyPages:
            return "a CNT file holds at most 65535 pages";
        case FormatLimit::CntPatLineNumberTooLarge:
            return "CNT pages name PAT lines 1 to 16383";
        case FormatLimit::CarrierOutOfRange:
            return "yarn-stop carriers are 1 to 15";
        case FormatLimit::NeedleOutOfRange:
            return "yarn-stop needles are 0 to 1023";
    }
    return {};
}

// The value a writer produced, or the limit that stopped it.
template <class T>
class Checked {
public:
    Checked(T value) : m_value(std::move(value)) {}
    Checked(FormatLimit limit) : m_limit(limit) {}

    explicit operator bool() const { return m_value.has_value(); }
    const T& operator*() const { return *m_value; }
    const T* operator->() const { return &*m_value; }
    // Meaningful only when there is no value.
    FormatLimit limit() const { return m_limit; }

private:
    std::optional<T> m_value;
    FormatLimit m_limit{};
};

}  // namespace cntfile
