#pragma once

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace compile {

// The gloves chain as the gloves configuration file states it: every part
// still holds its expressions as text. A compile evaluates them into the
// records of GlovesChain.h.

// Byte 0 the part's code, byte 1 its flags (bit 0 flag A, bit 1 flag B),
// bytes 2 and 3 zero; then the part's two expressions.
struct tagGlovesConfigurationChainPart {
    std::array<std::uint8_t, 4> bytes{};
    QString expression1;
    QString expression2;

    void Reset() { *this = {}; }
    void SetFlag(int bit, bool set) {
        const auto mask = static_cast<std::uint8_t>(1U << bit);
        bytes[1] = static_cast<std::uint8_t>(set ? bytes[1] | mask : bytes[1] & ~mask);
    }
    void SetExpression1(const QString& text) { expression1 = text; }
    void SetExpression2(const QString& text) { expression2 = text; }
    QString GetExpression1() const { return expression1; }
    QString GetExpression2() const { return expression2; }
    bool IsEmpty() const {
        return bytes == std::array<std::uint8_t, 4>{} && expression1.isEmpty() &&
               expression2.isEmpty();
    }

    friend bool operator==(const tagGlovesConfigurationChainPart&,
                           const tagGlovesConfigurationChainPart&) = default;
};

// The parts for the left hook, the right hook and the third one.
struct tagGlovesConfigurationChainAction {
    std::array<tagGlovesConfigurationChainPart, 3> parts{};

    void Reset() { parts = {}; }
    bool IsEmpty() const {
        return std::ranges::all_of(parts, &tagGlovesConfigurationChainPart::IsEmpty);
    }

    friend bool operator==(const tagGlovesConfigurationChainAction&,
                           const tagGlovesConfigurationChainAction&) = default;
};

// One step of the configuration file: its actions by key number.
struct tagGlovesConfigurationChainStep {
    std::array<tagGlovesConfigurationChainAction, 32> actions{};

    void Reset() { actions = {}; }
    std::size_t CountUsed() const {
        return static_cast<std::size_t>(std::ranges::count_if(
            actions, [](const tagGlovesConfigurationChainAction& a) { return !a.IsEmpty(); }));
    }

    friend bool operator==(const tagGlovesConfigurationChainStep&,
                           const tagGlovesConfigurationChainStep&) = default;
};

}  // namespace compile
