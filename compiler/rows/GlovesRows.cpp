// The gloves chain of each page: the steps of the gloves configuration file
// that the page's rows name, evaluated for the page and run on the hooks.
#include "compiler/rows/GlovesRows.h"
#include "compiler/assist/CompileAssist.h"
#include "compiler/core/ConvertingRows.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "utility/calc/Calcurate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace compile {
namespace {

// Code 54 covers four cases: a second step on one page, a step with no used action, an expression
// that does not evaluate, and a value whose tenths do not fit 16 bits.
constexpr std::uint32_t kErrorGlovesData = 54;
constexpr std::uint32_t kErrorGlovesSeparator = 57;
constexpr std::uint32_t kErrorGlovesCombine = 58;
constexpr std::uint32_t kErrorGlovesHookStatus = 59;

constexpr std::uint8_t kGlovesSeparatorColour = 255;
constexpr std::uint8_t kNarrowedOutColour = 16;
// A zero-based cell index, so the narrowed searches from the left begin at the eleventh needle.
constexpr std::int32_t kNarrowedLeftStart = 10;

// The page numbers its chain actions in 16-bit words.
constexpr std::size_t kMaxChainActions = 0xFFFF;

// The hook actions by part code.
enum HookCode : std::uint8_t {
    ClearState = 1,
    StateTwo = 2,
    StateOne = 3,
    MoveTo = 4,
    Release = 5,
    Park40 = 6,
    CompareStates = 7,
    Park70 = 10,
    StateThree = 11,
};

// A needle knits when its colour is 1 to 254; the narrowed keywords of
// the K_ kind leave colour 16 out too.
bool Counts(std::uint8_t colour, bool countColour16) {
    return colour != 0 && colour != kGlovesSeparatorColour &&
           (countColour16 || colour != kNarrowedOutColour);
}

}  // namespace

// Scans the bottom row of the knit image for colour 255 and keeps its one-based needle: a first
// hit in cell 40 gives 41. That leaves 0 free to mean no separator, which MoveTo relies on. A miss
// returns 0 and leaves m_nSeparator as it was.
std::uint32_t GlovesRows::FindGlovesSeparator() {
    if (m_state.m_pMachineInfo->glovesMachine == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> bottom = m_state.Slot(KnitImageSlot).GetRowPtr(0);
    const auto separator = std::find(bottom.begin(), bottom.end(), kGlovesSeparatorColour);
    if (separator == bottom.end()) {
        return 0;
    }
    m_nSeparator = static_cast<std::uint32_t>(separator - bottom.begin()) + 1;
    return m_nSeparator;
}

QString GlovesRows::GlovesConfigurationFile() const {
    const QString& named = m_state.m_pParameter->glovesConfigPath;
    return named.isEmpty() ? CCompileAssist::GetDefaultGlovesConfigurationFile() : named;
}

// The row number used in error arguments, one above what the page reports for the system.
int GlovesRows::GlovesSystemRow(int system) const {
    return m_pages.m_CurPage.GetRowNo(system, true) + 1;
}

// Appends the actions of the current page's step to the chain shared by all pages, records their
// range on the page and then runs them on the hooks. A step that moves hooks relative to the
// separator needs FindGlovesSeparator to have found one before this runs, or MoveTo throws 57.
void GlovesRows::BuildGlovesChain() {
    if (m_state.m_pMachineInfo->glovesMachine == 0) {
        return;
    }
    for (int system = 1; system <= m_state.KnitSystemCount(); ++system) {
        // Every system of a page holds the page's row; only one that works
        // on the page takes part, or an idle one would repeat the step.
        if (!m_pages.IsWorkingSystem(m_pages.m_CurPage, system) ||
            m_pages.m_CurPage.GetActionKind(system, true) == 2 ||
            m_pages.m_CurPage.GetActionKind(system, false) == 2) {
            continue;
        }
        // The kRollerDelay function line of the system's row holds the step number; 0 means the
        // row names no step.
        const std::uint8_t step = m_state.GetFuncLineAt(
            funcline::kRollerDelay, *m_pages.SystemRow(m_pages.m_CurPage, system));
        if (step == 0) {
            continue;
        }
        // One step a page: the page numbers a single run of actions.
        if (m_pages.m_CurPage.GetWord(CntWord::GlovesFirst) != 0) {
            throw CCompileException(kErrorGlovesData, {m_state.CurrentUserRow()});
        }
        tagGlovesConfigurationChainStep configured;
        CCompileAssist::GetGlovesConfigurationChainStep(GlovesConfigurationFile(), step,
                                                        configured);
        const std::size_t used = configured.CountUsed();
        if (used == 0) {
            throw CCompileException(kErrorGlovesData, {m_state.CurrentUserRow()});
        }
        // Checked before anything is appended, so both page words below fit 16 bits. With 65530
        // actions held, 5 more are accepted and 6 throw.
        if (used > kMaxChainActions - m_glovesChain.size()) {
            throw CCompileException(kErrorLimit, {static_cast<int>(kMaxChainActions)});
        }
        // Action numbers are one-based because 0 in this word means the page has no step. With 4
        // actions in the chain and 3 to add, the page gets first 5 and last 7.
        m_pages.m_CurPage.SetWord(CntWord::GlovesFirst,
                                  static_cast<std::uint16_t>(m_glovesChain.size() + 1));
        for (const tagGlovesConfigurationChainAction& action : configured.actions) {
            if (!action.IsEmpty()) {
                // The new chain entry is filled in place through a reference; MakeGlovesAction
                // must not grow the chain, since that could move the entry while it is being
                // written.
                MakeGlovesAction(system, action, m_glovesChain.emplace_back());
            }
        }
        m_pages.m_CurPage.SetWord(CntWord::GlovesLast,
                                  static_cast<std::uint16_t>(m_glovesChain.size()));
        // Must follow the appending directly: the hooks are run from the page's first action to
        // the end of the chain, not to GlovesLast.
        ApplyGlovesHooks(system);
    }
}

// Turns one configured action into a chain action by evaluating its expressions for the page.
// Parts 0 and 1 later drive the left and right hook; part 2 is the only one whose second
// expression is evaluated.
void GlovesRows::MakeGlovesAction(int system, const tagGlovesConfigurationChainAction& configured,
                                  tagGlovesChainAction& action) const {
    // The chain keeps tenths in 16 bits: a value that does not fit is the
    // configuration's fault, not a number to wrap.
    const auto evaluate = [&](const QString& text) {
        const double value = EvaluateGlovesExpression(system, text);
        const double tenths = std::trunc(value * 10.0);
        // Written as a negated range test so that a NaN result, for which every comparison is
        // false, is rejected as well. Truncation comes first: 3276.79 becomes 32767 and fits,
        // 3276.8 becomes 32768 and throws.
        if (!(tenths >= std::numeric_limits<std::int16_t>::min() &&
              tenths <= std::numeric_limits<std::int16_t>::max())) {
            throw CCompileException(kErrorGlovesData, {GlovesSystemRow(system)});
        }
        return value;
    };
    for (std::size_t index = 0; index < action.parts.size(); ++index) {
        const tagGlovesConfigurationChainPart& from = configured.parts[index];
        tagGlovesChainPart& to = action.parts[index];
        to.Reset();
        to.bytes = from.bytes;
        to.SetValue1(evaluate(from.GetExpression1()));
    }
    action.parts[2].SetValue2(evaluate(configured.parts[2].GetExpression2()));
}

// Works by text substitution: each bracketed keyword is replaced by its number and the result is
// handed to the calculator. With LK at 12, "[LK]+2" becomes "12+2" and gives 14. An empty
// expression counts as 0.
double GlovesRows::EvaluateGlovesExpression(int system, const QString& text) const {
    if (text.isEmpty()) {
        return 0;
    }
    using Keyword = std::int32_t (GlovesRows::*)(int) const;
    const std::array<std::pair<const char*, Keyword>, 9> keywords{{
        {"LM", &GlovesRows::GetGlovesLM},
        {"RM", &GlovesRows::GetGlovesRM},
        {"LK", &GlovesRows::GetGlovesLK},
        {"RK", &GlovesRows::GetGlovesRK},
        {"N_LK", &GlovesRows::GetGlovesNLK},
        {"N_RK", &GlovesRows::GetGlovesNRK},
        {"INCH", nullptr},
        {"K_LK", &GlovesRows::GetGlovesKLK},
        {"K_RK", &GlovesRows::GetGlovesKRK},
    }};
    QString expression = text;
    for (const auto& [name, value] : keywords) {
        // The brackets belong to the token, so "[LK]" does not match inside "[N_LK]" and the order
        // of the table does not matter.
        const QString token = QString::asprintf("[%s]", name);
        if (expression.contains(token)) {
            const std::int32_t number =
                value != nullptr ? (this->*value)(system)
                                 : static_cast<std::int32_t>(m_state.m_pMachineInfo->inch);
            expression.replace(token, QString::asprintf("%d", number));
        }
    }
    double result = 0;
    if (!handykit::TCalcurate(expression).Calcurate(result)) {
        throw CCompileException(kErrorGlovesData, {GlovesSystemRow(system)});
    }
    return result;
}

// Runs the page's actions in order on the two hooks, whose positions and states carry over from
// earlier pages, and checks the pair after each action.
void GlovesRows::ApplyGlovesHooks(int system) {
    const std::uint16_t first = m_pages.m_CurPage.GetWord(CntWord::GlovesFirst);
    if (first == 0) {
        return;
    }
    const auto row = GlovesSystemRow(system);
    for (std::size_t number = first; number <= m_glovesChain.size(); ++number) {
        const tagGlovesChainAction& action = m_glovesChain[number - 1];
        // Both parts are applied before the results are combined; calling them inside the || would
        // skip the right hook whenever the left one changed.
        const bool leftChanged = ApplyHookPart(action.parts[0], m_leftHook);
        const bool rightChanged = ApplyHookPart(action.parts[1], m_rightHook);
        const bool changed = leftChanged || rightChanged;
        // Set after both parts have run, so a compare on one hook wins over a move on the other in
        // the same action. The check stays on for later actions and pages until a move, release or
        // park clears it.
        if (action.parts[0].bytes[0] == CompareStates ||
            action.parts[1].bytes[0] == CompareStates) {
            m_nHookCheck = 1;
        }
        // Hooks that change state stay one and a half gauge steps apart.
        const auto closest = static_cast<std::int64_t>(m_state.m_pMachineInfo->inch) * 15 / 10;
        // With inch 15 the limit is 225 / 10 = 22, so hooks 22 apart pass and 21 apart throw. A
        // move alone does not count as a change, so closeness is tested only once an action sets a
        // state. Parked hooks are exempt.
        if (m_nHookCheck == 0 && changed && !m_leftHook.IsMarker() && !m_rightHook.IsMarker() &&
            std::abs(std::int64_t{m_leftHook.position} - m_rightHook.position) < closest) {
            throw CCompileException(kErrorGlovesHookStatus, {row});
        }
        if (m_nHookCheck == 1 && m_leftHook.state != m_rightHook.state) {
            throw CCompileException(kErrorGlovesCombine, {row});
        }
    }
}

// Returns true only for the codes that set state 1, 2 or 3, even if the hook already had that
// state. Clearing, moving and parking return false and so do not trigger the distance check.
bool GlovesRows::ApplyHookPart(const tagGlovesChainPart& part, tagMarkedPosition& hook) {
    switch (part.bytes[0]) {
        case ClearState:
            hook.state = 0;
            return false;
        case StateTwo:
            hook.state = 2;
            return true;
        case StateOne:
            hook.state = 1;
            return true;
        case StateThree:
            hook.state = 3;
            return true;
        case MoveTo:
            // The stored value is in tenths and the position is whole, so 125 gives 12. With flag
            // 0 set it counts from the separator: for a separator at 41 the hook goes to 53.
            hook.position = part.value1 / 10;
            if (part.TestFlag(0)) {
                if (m_nSeparator == 0) {
                    throw CCompileException(kErrorGlovesSeparator);
                }
                hook.position += static_cast<std::int32_t>(m_nSeparator);
            }
            m_nHookCheck = 0;
            return false;
        case Release:
            hook.Reset();
            m_nHookCheck = 0;
            return false;
        case Park40:
            hook.SetMarker40();
            m_nHookCheck = 0;
            return false;
        case Park70:
            hook.SetMarker70();
            m_nHookCheck = 0;
            return false;
        // CompareStates ends up here too: it leaves the hook alone and is handled by
        // ApplyGlovesHooks.
        default:
            return false;
    }
}

// Walks from `from` to `to`, both included, in whichever direction that takes, and returns the
// first knitting needle as a one-based number. Indices outside the row are skipped: from 10 to 7
// over 8 cells, only cell 7 is tested.
std::optional<std::int32_t> GlovesRows::GlovesKnittedNeedle(std::span<const std::uint8_t> cells,
                                                            std::int32_t from, std::int32_t to,
                                                            bool countColour16) {
    const std::int32_t step = from <= to ? 1 : -1;
    const auto size = static_cast<std::int32_t>(cells.size());
    for (std::int32_t needle = from; needle != to + step; needle += step) {
        if (needle >= 0 && needle < size &&
            Counts(cells[static_cast<std::size_t>(needle)], countColour16)) {
            return needle + 1;
        }
    }
    return std::nullopt;
}

// A system without a row gives an empty span, so searches over it find nothing and the callers use
// their edge value.
std::span<const std::uint8_t> GlovesRows::GlovesRowCells(int system) const {
    const std::optional<std::uint32_t> row = m_pages.SystemRow(m_pages.m_CurPage, system);
    return row ? RowCells(m_state.Slot(KnitImageSlot), *row, m_state.m_nWidth)
               : std::span<const std::uint8_t>{};
}

// Falls back to the pass colours, cut to the knit width, when the system has no row on the page.
std::span<const std::uint8_t> GlovesRows::GlovesSearchCells(int system) const {
    if (m_pages.SystemRow(m_pages.m_CurPage, system)) {
        return GlovesRowCells(system);
    }
    return std::span<const std::uint8_t>(m_passColours)
        .first(std::min<std::size_t>(m_passColours.size(), m_state.m_nWidth));
}

std::int32_t GlovesRows::GetGlovesLM(int /*system*/) const {
    return 0;
}

std::int32_t GlovesRows::GetGlovesRM(int /*system*/) const {
    return static_cast<std::int32_t>(m_state.m_nWidth) - 1;
}

// A hit is one-based while the fallback is the edge value. Cells 0, 0, 5, 5, 0 give LK 3 and RK 4;
// a blank row of that width gives LK 0 and RK 4.
std::int32_t GlovesRows::GetGlovesLK(int system) const {
    return GlovesKnittedNeedle(GlovesRowCells(system), 0, GetGlovesRM(system), true)
        .value_or(GetGlovesLM(system));
}

std::int32_t GlovesRows::GetGlovesRK(int system) const {
    return GlovesKnittedNeedle(GlovesRowCells(system), GetGlovesRM(system), 0, true)
        .value_or(GetGlovesRM(system));
}

std::int32_t GlovesRows::GetGlovesNLK(int system) const {
    return GlovesKnittedNeedle(GlovesSearchCells(system), kNarrowedLeftStart, GetGlovesRM(system),
                               true)
        .value_or(GetGlovesLM(system));
}

// Starts one cell inside the right edge: at width 100 the search begins at index 98, so a hit is
// at most needle 99.
std::int32_t GlovesRows::GetGlovesNRK(int system) const {
    return GlovesKnittedNeedle(GlovesSearchCells(system), GetGlovesRM(system) - 1, 0, true)
        .value_or(GetGlovesRM(system));
}

// Same search as N_LK, but colour 16 is passed over, so the result is the first needle of another
// knitting colour.
std::int32_t GlovesRows::GetGlovesKLK(int system) const {
    return GlovesKnittedNeedle(GlovesSearchCells(system), kNarrowedLeftStart, GetGlovesRM(system),
                               false)
        .value_or(GetGlovesLM(system));
}

std::int32_t GlovesRows::GetGlovesKRK(int system) const {
    return GlovesKnittedNeedle(GlovesSearchCells(system), GetGlovesRM(system) - 1, 0, false)
        .value_or(GetGlovesRM(system));
}

}  // namespace compile
