/*
 * Drains the queues that the statement decoders fill and writes one knitting system of a page from
 * them. ApplyKnitRow reads the jacquard line pointer once and hands that line to both halves of
 * the work: ApplyKnitAct writes the actions and then moves the pointer, and ApplyYarnGroup
 * afterwards looks up the carriers' runs in the line read before the move. The pointer, the queues
 * and the carrier states outlive a call, so calls must come in knitting order.
 */
#include "compiler/convert/stoll/KnitRowApplication.h"

#include "compiler/convert/stoll/StollCarrierNumbers.h"
#include "compiler/convert/stoll/StollTicks.h"

#include <utility>

namespace compile::stoll {

namespace {

// The jacquard line pointer the rows read and advance.
const QString JacquardLinePointer = u"JA1"_qs;

// The bracket text of an item whose row knits without the yarn group.
constexpr QStringView NoYarnGroup = u"0";

constexpr char TakeOutOption = '!';
constexpr char HandOverOption = 'K';

// Bit 31, which marks an unknown character in a selection mask, falls away here; symbol codes 0 to
// 12 fit in the 16 bits kept.
std::uint16_t low16(std::int32_t value) {
    return static_cast<std::uint16_t>(value);
}

void setCamCode(tagCntDataPage2& page, int system, bool front, std::int32_t cam) {
    page.ClearCamCode(system, front);
    page.SetCamCode(system, front, low16(cam));
}

}  // namespace

KnitRowApplication::KnitRowApplication(StollRowLists& rows, StollCarrierTable& carriers,
                                       SintralVariables& variables,
                                       const StollJacquardFile& jacquard,
                                       const StollDiagnostics& diagnostics)
    : m_rows(rows),
      m_carriers(carriers),
      m_variables(variables),
      m_jacquard(jacquard),
      m_diagnostics(diagnostics) {}

void KnitRowApplication::ApplyKnitRow(tagCntDataPage2& page, int system, bool rightward) {
    const int jacquardLine = m_variables.GetVariable(JacquardLinePointer);
    // Counts calls, even those that find no item queued, so the first row is number 1. The page
    // holds 16 bits of it: call 65536 writes 0.
    ++m_rowCounter;
    page.SetRowNo(2, static_cast<std::uint16_t>(m_rowCounter), false);

    if (!m_rows.KnitActs.empty()) {
        const tagKnitActInfo2 act = m_rows.KnitActs.front();
        m_rows.KnitActs.pop_front();
        ApplyKnitAct(page, system, act, jacquardLine);
    }
    // Both queues must hold an entry before either is touched.
    if (m_rows.YarnGroups.empty() || m_rows.BracketTexts.empty()) {
        return;
    }
    const QString bracket = std::move(m_rows.BracketTexts.front());
    m_rows.BracketTexts.pop_front();
    // A "0" bracket uses up its own entry but leaves the yarn group queued. With brackets "0" and
    // "A" and one group waiting, the first call adds no carrier and the second takes the group.
    if (bracket == NoYarnGroup) {
        return;
    }
    const tagUseYarnInfo yarns = std::move(m_rows.YarnGroups.front());
    m_rows.YarnGroups.pop_front();
    ApplyYarnGroup(page, system, yarns, jacquardLine, rightward);
}

void KnitRowApplication::ApplyKnitAct(tagCntDataPage2& page, int system, const tagKnitActInfo2& act,
                                      int jacquardLine) {
    for (const bool front : {true, false}) {
        const std::size_t side = front ? 0 : 1;
        page.SetActionKind(system, front, low16(act.Kind[side]));
        setCamCode(page, system, front, act.Cam[side]);
        // Word 1 carries the first selection, the one BuildSystemPass reads back; word 0 carries
        // the second.
        page.SetSelectWord(system, front, 1, low16(act.Select[side]));
        page.SetSelectWord(system, front, 0, low16(act.Select2[side]));
        // 0 means that the item gave no density, so the page keeps the number it already has.
        if (act.Density[side] > 0) {
            page.SetDensityNo(system, front, low16(act.Density[side]));
        }
    }
    page.SetSystemPatLine(system, low16(m_jacquard.FindJacquardLineFromEnd(jacquardLine)));
    if (act.TransferRow == 1) {
        // Bits 4 to 7 of the racking word stay and the rest gives way to RackingQuarter, which
        // both words matched by RackingOffsetOf contain.
        page.SetWord(
            StollWord::Racking,
            static_cast<std::uint16_t>((page.GetWord(StollWord::Racking) & 0xF0) | RackingQuarter));
    }
    m_variables.SetVariable(JacquardLinePointer, WrappingSum(jacquardLine, act.JacquardStep));
}

void KnitRowApplication::ApplyYarnGroup(tagCntDataPage2& page, int system,
                                        const tagUseYarnInfo& yarns, int jacquardLine,
                                        bool rightward) {
    // Letters and Options run in parallel: option i belongs to letter i, so there must be an
    // option for each letter that names a carrier.
    for (qsizetype i = 0; i < yarns.Letters.size(); ++i) {
        const int number = m_carriers.FindCarrierByLetter(yarns.Letters[i]);
        if (number < 0) {
            continue;
        }
        const unsigned bit = CarrierBitOf(number);
        page.SetYarnMask(system, page.GetYarnMask(system) | bit);
        CarrierDef& carrier = *m_carriers.Carrier(number);
        if (carrier.IOption == 1 && carrier.IDirections != 0) {
            page.SetDword(StollWord::IYarnDword, page.GetDword(StollWord::IYarnDword) | bit);
        }
        AddCarrierTicks(page, system, number, jacquardLine, rightward);
        // Set before the option is applied, because the option may put the carrier back to idle.
        // It is also set when AddCarrierTicks found no run to walk.
        carrier.State = CarrierInWork;
        ApplyCarrierOption(page, system, number, yarns.Options[i]);
    }
}

void KnitRowApplication::AddCarrierTicks(tagCntDataPage2& page, int system, int number,
                                         int jacquardLine, bool rightward) {
    const char symbolCode = m_carriers.Carrier(number)->JacquardSymbol;
    if (symbolCode == 0) {
        m_diagnostics.Print(
            u"carrier %1 knits no jacquard symbol: it gets no needle positions"_qs.arg(number));
        return;
    }
    const QChar symbol(static_cast<uchar>(symbolCode));
    int first = 0;
    int last = 0;
    if (m_jacquard.FindJacquardRun(jacquardLine, symbol, first, last) != 0) {
        m_diagnostics.Print(
            u"no run of '%1' on jacquard line %2: carrier %3 gets no needle "
            u"positions"_qs.arg(symbol)
                .arg(jacquardLine)
                .arg(number));
        return;
    }
    const auto firstNeedle = static_cast<std::uint16_t>(first);
    const auto lastNeedle = static_cast<std::uint16_t>(last);
    // A run from needle 3 to 10 is passed as 3, 10 on a row to the right and as 10, 3 on one to
    // the left.
    AddCarrierStretch(page, system, number, rightward ? firstNeedle : lastNeedle,
                      rightward ? lastNeedle : firstNeedle);
}

// Both options leave the carrier idle after this row: '!' marks it in the page's yarn-out mask,
// 'K' adds it to the system through AddYarnToSystem. With another option it stays in work.
void KnitRowApplication::ApplyCarrierOption(tagCntDataPage2& page, int system, int number,
                                            QChar option) {
    CarrierDef& carrier = *m_carriers.Carrier(number);
    if (option == QChar(TakeOutOption)) {
        page.SetDword(StollWord::YarnOutDword,
                      page.GetDword(StollWord::YarnOutDword) | CarrierBitOf(number));
        carrier.State = CarrierIdle;
    } else if (option == QChar(HandOverOption)) {
        page.AddYarnToSystem(system, number, true);
        carrier.State = CarrierIdle;
    }
}

}  // namespace compile::stoll
