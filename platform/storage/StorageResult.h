#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace platform {

// Why a compound-file call could not do its work, as a sentence for the user.
struct StorageFailure {
    QString reason;
};

// What a compound-file call gives: its value, or the reason it has none.
template <typename T>
class [[nodiscard]] StorageResult {
public:
    StorageResult(T value) : m_value(std::move(value)) {}
    StorageResult(StorageFailure failure) : m_error(std::move(failure.reason)) {}

    explicit operator bool() const noexcept { return m_value.has_value(); }

    // Only when true.
    T& operator*() & { return *m_value; }
    const T& operator*() const& { return *m_value; }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }

    // Empty when true.
    const QString& error() const noexcept { return m_error; }

private:
    std::optional<T> m_value;
    QString m_error;
};

// The result of a call that gives nothing but success.
using StorageStatus = StorageResult<std::monostate>;

}  // namespace platform
