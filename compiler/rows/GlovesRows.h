#pragma once

// Owns the gloves chain of the whole compile, the separator needle and both hooks.
// Page emission builds the chain page by page; the part writers store the chain and the separator.

#include "compiler/core/CoreState.h"
#include "compiler/core/PageList.h"
#include "compiler/records/GlovesChain.h"
#include "compiler/records/GlovesConfigurationChain.h"
#include "compiler/records/MarkedPosition.h"
#include "platform/support/Export.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace compile {

class VEK_EXPORT GlovesRows {
public:
    // `core` holds the bound records, the measures and the current page.
    // `passColours` are the current pass's colours, which the row
    // preparation fills.
    GlovesRows(CoreState& state, PageList& pages, const std::vector<std::uint8_t>& passColours)
        : m_state(state), m_pages(pages), m_passColours(passColours) {}
    GlovesRows(const GlovesRows&) = delete;
    GlovesRows& operator=(const GlovesRows&) = delete;

    // On a gloves machine: 1 + the first needle of the bottom knit row with
    // colour 255, kept as the separator; 0 (the separator left as it was)
    // when the row has none.
    std::uint32_t FindGlovesSeparator();
    std::uint32_t GlovesSeparator() const { return m_nSeparator; }
    // On a gloves machine, while the current page is completed: the
    // actions of the gloves step its system's row names (function line 18
    // item 5) are evaluated into the chain, numbered on the page (words
    // 248 and 249) and move the hooks. Throws 54 for a second step on the
    // page or a step without actions.
    void BuildGlovesChain();
    void MakeGlovesAction(int system, const tagGlovesConfigurationChainAction& configured,
                          tagGlovesChainAction& action) const;
    // The expression with its keywords replaced by their values for
    // `system`; throws 54 when it does not evaluate whole. Empty is 0.
    double EvaluateGlovesExpression(int system, const QString& text) const;
    // Runs the page's chain actions on the hooks; throws 57, 58 or 59.
    void ApplyGlovesHooks(int system);
    // The keyword values of `system` on the current page.
    std::int32_t GetGlovesLM(int system) const;
    std::int32_t GetGlovesRM(int system) const;
    std::int32_t GetGlovesLK(int system) const;
    std::int32_t GetGlovesRK(int system) const;
    std::int32_t GetGlovesNLK(int system) const;
    std::int32_t GetGlovesNRK(int system) const;
    std::int32_t GetGlovesKLK(int system) const;
    std::int32_t GetGlovesKRK(int system) const;
    const tagMarkedPosition& LeftHook() const { return m_leftHook; }
    const tagMarkedPosition& RightHook() const { return m_rightHook; }

    std::vector<tagGlovesChainAction>& GlovesChain() { return m_glovesChain; }
    const std::vector<tagGlovesChainAction>& GlovesChain() const { return m_glovesChain; }

private:
    // One side's part of a gloves chain action on its hook; whether it set
    // the hook's state. Throws 57 for a move by the separator without one.
    bool ApplyHookPart(const tagGlovesChainPart& part, tagMarkedPosition& hook);
    // The configuration file the options name, else the plug-in's own.
    QString GlovesConfigurationFile() const;
    // The user row number of `system` on the current page.
    int GlovesSystemRow(int system) const;
    // 1 + the first or last needle of `cells` from `from` towards `to`
    // whose colour counts; nothing when none does.
    static std::optional<std::int32_t> GlovesKnittedNeedle(std::span<const std::uint8_t> cells,
                                                           std::int32_t from, std::int32_t to,
                                                           bool countColour16);
    // The system's knit row on the current page; none without a row.
    std::span<const std::uint8_t> GlovesRowCells(int system) const;
    // The cells the narrowed keywords search: the system's row, else the
    // current pass's colours.
    std::span<const std::uint8_t> GlovesSearchCells(int system) const;

    CoreState& m_state;
    PageList& m_pages;
    const std::vector<std::uint8_t>& m_passColours;
    std::vector<tagGlovesChainAction> m_glovesChain;
    std::uint32_t m_nSeparator = 0;
    tagMarkedPosition m_leftHook;
    tagMarkedPosition m_rightHook;
    // 1 compares the hook states, 0 the hook distance.
    std::uint32_t m_nHookCheck = 1;
};

}  // namespace compile
