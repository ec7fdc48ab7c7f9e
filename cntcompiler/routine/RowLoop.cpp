/*
 * Compiles the pattern row by row, each row as one or more sub-rows. For each sub-row it fills the
 * shared engine state, prepares the colours, runs the checks and then hands over to the plain,
 * jacquard or intarsia path. The order matters: the engine's builders work on the same state
 * object, and later steps use the colour rows that PrepareColours leaves behind. The bed plan and
 * needle state are cleared only when Run starts, so they carry over from one sub-row to the next.
 * A false from any step ends the run.
 */
#include "cntcompiler/routine/RowLoop.h"

#include "cntcompiler/engine/OptionColumns.h"
#include "cntcompiler/routine/CompileMessages.h"

#include <algorithm>

namespace pellok {
namespace {

// An option column and the user-micro byte that stands in for it.
struct Item {
    int column;
    int overrideByte;
};

constexpr Item MoveClear{12, 0};
constexpr Item NoConnect{15, 1};
constexpr Item StampRow{18, 2};
constexpr Item KnitMode{optioncolumn::KnitMode, 20};
constexpr Item SubKind{optioncolumn::SubKind, 21};
constexpr Item Arrangement{optioncolumn::Arrangement, 27};
// One entry for each knitting system, the first carrier's column before the second's; system 1
// reads columns 59 and 67.
constexpr std::array<std::array<Item, 2>, 3> SystemCarriers{{
    {{{59, 22}, {67, 28}}},
    {{{60, 23}, {68, 29}}},
    {{{61, 24}, {69, 30}}},
}};

// This column and the next are read straight from the option bitmap, with no user-micro byte to
// stand in for them.
constexpr int OneByOne = 101;
constexpr int ColourSubstitution = 102;

// Colours a row may hold without naming a carrier.
constexpr std::array<std::uint8_t, 10> CarrierFreeColours{0,   15,  16,  17,  188,
                                                          189, 190, 249, 250, 251};

bool IsCarrierFree(std::uint8_t colour) {
    return std::find(CarrierFreeColours.begin(), CarrierFreeColours.end(), colour) !=
           CarrierFreeColours.end();
}

}  // namespace

// The engine, economy loops, progress sink, messages and failures are held by reference and must
// outlive this object. m_state is the engine's own state, so whatever is set through it here is
// what the engine sees.
RowLoop::RowLoop(CCntEngine& engine, QIODevice* userMicros, const JacquardInputs& jacquardInputs,
                 EconomyLoops& economy, ProgressSink& progress, const ProgramMessages& messages,
                 const WriteFailures& failures)
    : m_engine(engine),
      m_state(engine.State()),
      m_userMicros(userMicros),
      m_economy(economy),
      m_progress(progress),
      m_messages(messages),
      m_failures(failures),
      m_jacquard(engine, jacquardInputs, messages, failures),
      m_intarsia(engine, jacquardInputs, messages, failures) {}

// Modes 21 to 61 ignore the sub-kind, while 81 and 91 need a valid one. A mode or sub-kind outside
// the cases gives nothing, and the caller then treats the row as plain.
std::optional<int> RowLoop::KnitModeOf(int mode, int subKind) {
    switch (mode) {
        case 21:
        case 31:
        case 41:
        case 51:
        case 61:
            return mode;
        case 91:
            if (subKind == 1 || subKind == 2) {
                return subKind == 1 ? 91 : 191;
            }
            return std::nullopt;
        case 81:
            if (subKind >= 1 && subKind <= 3) {
                // Sub-kinds count from 1 and the array from 0: mode 81 with sub-kind 2 takes entry
                // 1, which is 181.
                return std::array{81, 181, 182}[static_cast<std::size_t>(subKind - 1)];
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

int RowLoop::CarrierOfColumnValue(int value) {
    // 11 becomes 9 and 18 becomes 16. Other values pass unchanged, so 9 and 11 both give carrier
    // 9.
    return value >= 11 && value <= 18 ? value - 2 : value;
}

bool RowLoop::Run(int rowCount) {
    m_rowCount = rowCount;
    m_width = static_cast<int>(m_state.usedWidth);
    const auto width = static_cast<std::size_t>(m_width);
    // All working rows get the same width, one entry for each needle, and start as zeros.
    for (Row* row : {&m_rowColours, &m_current, &m_unsubstituted, &m_substituted, &m_full, &m_next,
                     &m_bedPlan, &m_needleState}) {
        row->assign(width, 0);
    }
    // Every row of the option bitmap but row 0 may still give its row events.
    m_state.rowEventFlags.assign(m_state.optionBitmap->Height(), 0xFF);
    // Needs an option bitmap of at least one row, as front() on an empty vector is undefined.
    m_state.rowEventFlags.front() = 0;

    for (int row = 0; row < rowCount; ++row) {
        if (!CompileRow(row)) {
            m_rowsDone = row - m_state.hiddenRows;
            return false;
        }
    }
    m_rowsDone = rowCount - m_state.hiddenRows;
    return true;
}

void RowLoop::ReadPatternRow(int row, std::span<std::uint8_t> colours) const {
    const auto pixels = m_state.knitBitmap->Row(static_cast<std::uint32_t>(row));
    // A bitmap row wider than the target is cut, and a narrower one is filled up with 0: 90 pixels
    // in a row of 100 leave the last 10 needles at 0.
    const std::size_t count = std::min(pixels.size(), colours.size());
    std::copy_n(pixels.begin(), count, colours.begin());
    std::fill(colours.begin() + static_cast<std::ptrdiff_t>(count), colours.end(), 0);
}

bool RowLoop::CompileRow(int row) {
    // Progress is told in rows from 1 and in whole percent: row index 49 of 200 rows is told as 50
    // and 25.
    m_progress.SetProgress(row + 1, (row + 1) * 100 / m_rowCount, 0);
    ReadPatternRow(row, m_rowColours);
    // The row after the next, which the next row reads as its next.
    m_state.knitBitmap->PrefetchRow(static_cast<std::uint32_t>(row + 2));
    // A marked row counts as hidden only with the exp setting. It is still compiled, but Run
    // leaves it out of m_rowsDone.
    if (m_state.settings.exp && m_engine.Lookups().Pixel(optioncolumn::ExpandedRow, row) != 0) {
        ++m_state.hiddenRows;
    }
    // Needs m_rowColours of this row, since the number of sub-rows is counted from the colours.
    const Micros& micros = ReadMicros(row);
    for (int subRow = 0; subRow < micros.SubRowCount(); ++subRow) {
        if (!CompileSubRow(row, micros, subRow)) {
            return false;
        }
    }
    return true;
}

// A row without a micro number reads record 0 as well. Without a file the
// record stays all zero from row to row.
const RowLoop::Micros& RowLoop::ReadMicros(int row) {
    if (m_userMicros != nullptr) {
        const int number = m_engine.Lookups().Pixel(optioncolumn::UserMicro, row);
        // Micro numbers count from 1 and records from 0, so number 3 reads record 2.
        m_micros.record = UserMicroRecord::Read(m_userMicros, number != 0 ? number - 1 : 0);
        m_micros.subRows = m_micros.record.CountSubRows(m_rowColours);
    }
    return m_micros;
}

bool RowLoop::CompileSubRow(int row, const Micros& micros, int subRow) {
    const bool lastSubRow = subRow + 1 == micros.SubRowCount();
    // The row, override switch and override record are set before the first call of Value, which
    // is given an override byte along with the column.
    m_state.currentRow = row;
    m_state.overrideSwitch = static_cast<std::uint8_t>(micros.subRows.lines);
    const auto line = micros.record.LineAt(static_cast<std::size_t>(subRow));
    std::copy(line.begin(), line.end(), m_state.overrideRecord.begin());
    m_state.arrangementFlag = Value(Arrangement.column, row, Arrangement.overrideByte);

    // Must come before the cable conversion, which works on m_current. The copies taken here keep
    // the colours as they were before it.
    PrepareColours(row, micros, subRow);

    // 0 means that the line could be converted; another value is the column shown in the message.
    if (const int column = m_engine.Cables().ConvertCableLine(m_current, m_width); column != 0) {
        m_messages.Show(message::CableCrossing, {m_state.ShownRow(row), column});
        return false;
    }
    if (!m_economy.Check(row)) {
        return false;
    }
    const OptionLookups& lookups = m_engine.Lookups();

    SubRowValues values;
    values.moveClear = Value(MoveClear.column, row, MoveClear.overrideByte);
    // The option bitmap may reach beyond the pattern's last row.
    values.nextMoveClear = static_cast<std::uint32_t>(row + 1) < m_state.optionBitmap->Height()
                               ? Value(MoveClear.column, row + 1, MoveClear.overrideByte)
                               : 0;
    const int subKind = Value(SubKind.column, row, SubKind.overrideByte);
    const int mode = Value(KnitMode.column, row, KnitMode.overrideByte);
    // Nothing here means a plain row, which EnterKind knows as kind 1.
    const std::optional<int> knitMode = KnitModeOf(mode, subKind);
    if (!EnterKind(knitMode.value_or(1))) {
        return false;
    }
    // Only plain rows take their carriers from the option columns. For the others the pairs stay
    // zero, and the check for a missing carrier is skipped.
    if (!knitMode) {
        values.carriers = CarriersOf(row);
        if (values.carriers == CarrierPairs{} && KnitsWithoutCarrier(values.moveClear)) {
            return RowWithoutCarrierError(row);
        }
    }
    values.moreRows = lookups.Pixel(optioncolumn::EndRow, row) != optioncolumn::EndRowMark;
    values.oneByOne = lookups.Pixel(OneByOne, row);

    // Only the value 1 asks for this. The idle systems are filled before any line of this sub-row
    // is built.
    if (Value(StampRow.column, row, StampRow.overrideByte) == 1 &&
        !m_engine.Arrangement().FillIdleSystems(m_state.patLineCount)) {
        return m_failures.Page();
    }

    // True only on the last sub-row of a row with micros whose sub-rows carry no end mark. With
    // three such sub-rows, the first two get false and the third true.
    const bool connectionCleared =
        lastSubRow && micros.subRows.lines != 0 && !micros.subRows.endMarked;
    // Runs for each kind of row, ahead of its own builder, and tells whether anything is left to
    // build.
    const auto noYarn = m_engine.KnitLines().BuildNoYarnLines(m_needleState, m_unsubstituted,
                                                              m_current, m_full, m_width);
    if (noYarn.knitLine == ArrangeResult::YarnError) {
        return KnitLineYarnError(row);
    }
    if (noYarn.knitLine == ArrangeResult::PageWriteFailed) {
        return m_failures.AnyOutput();
    }
    // Nothing is left for the builders, so the sub-row goes straight to the connecting pass, with
    // m_full in place of m_current.
    if (noYarn.onlyNoYarn) {
        return Connect(row, values, m_full, connectionCleared);
    }
    // Must be asked before the jacquard branch, which takes every knit mode that is left.
    if (knitMode && IntarsiaRows::IsIntarsia(*knitMode)) {
        return BuildIntarsiaRow(row, values, *knitMode, connectionCleared);
    }
    if (knitMode) {
        return BuildJacquardRow(row, values, *knitMode, subKind, connectionCleared);
    }
    return BuildPlainRow(row, values, connectionCleared);
}

void RowLoop::PrepareColours(int row, const Micros& micros, int subRow) {
    const bool withMicros = micros.subRows.lines != 0;
    // After the last sub-row of the last row nothing follows, and m_next stays at zero.
    std::fill(m_next.begin(), m_next.end(), 0);
    if (subRow + 1 < micros.SubRowCount()) {
        micros.record.ColoursOnLine(m_rowColours, static_cast<std::size_t>(subRow + 1), false,
                                    m_next);
    } else if (row + 1 < m_rowCount) {
        ReadPatternRow(row + 1, m_next);
        if (m_userMicros != nullptr) {
            // The next row has its own micro number. Its record is read into a temporary, so
            // m_micros still belongs to the row being compiled.
            const int number = m_engine.Lookups().Pixel(optioncolumn::UserMicro, row + 1);
            UserMicroRecord::Read(m_userMicros, number != 0 ? number - 1 : 0)
                .ColoursOnLine(m_next, 0, true, m_next);
        }
    }

    if (withMicros) {
        micros.record.ColoursOnLine(m_rowColours, static_cast<std::size_t>(subRow), subRow == 0,
                                    m_current);
    } else {
        m_current = m_rowColours;
    }
    // Taken before the substitution, and m_substituted after it, because later steps need both
    // forms.
    m_unsubstituted = m_current;
    SubstituteColours(row);
    m_substituted = m_current;
}

void RowLoop::SubstituteColours(int row) {
    // The value 1 turns colour 1 into 60, and 2 turns colour 2 into 80; other values change
    // nothing. Only m_current is rewritten, so m_next keeps its unsubstituted colours.
    const std::uint8_t substitution = m_engine.Lookups().Pixel(ColourSubstitution, row);
    const auto replace = [this](std::uint8_t from, std::uint8_t to) {
        std::replace(m_current.begin(), m_current.end(), from, to);
    };
    if (substitution == 1) {
        replace(1, 60);
    } else if (substitution == 2) {
        replace(2, 80);
    }
}

RowLoop::CarrierPairs RowLoop::CarriersOf(int row) const {
    CarrierPairs pairs{};
    for (std::size_t system = 0; system < pairs.size(); ++system) {
        const auto& [first, second] = SystemCarriers[system];
        const int high = CarrierOfColumnValue(Value(first.column, row, first.overrideByte));
        const int low = CarrierOfColumnValue(Value(second.column, row, second.overrideByte));
        // The first carrier goes in the high byte: column values 11 and 3 give carriers 9 and 3,
        // and so 9 x 256 + 3 = 2307. A pair of 0 names no carrier.
        pairs[system] = high << 8 | low;
    }
    return pairs;
}

// Whether a needle of the pattern row knits with yarn although the row
// names no carrier; a racked colour is exempt while the row clears its moves.
bool RowLoop::KnitsWithoutCarrier(int moveClear) const {
    // Looks at the whole pattern row, not at the colours of the sub-row.
    const Row& colours = m_rowColours;
    // A row made up of carrier-free colours alone passes, whatever actions those colours have.
    if (std::all_of(colours.begin(), colours.end(), IsCarrierFree)) {
        return false;
    }
    return std::any_of(colours.begin(), colours.end(), [&](std::uint8_t colour) {
        const tagCntColorAction& action = m_state.colourActions[colour];
        // A colour knits when it acts on at least one bed and its action is a stitch.
        const bool knits =
            (action.frontAction != 0 || action.backAction != 0) && action.isStitch == 1;
        return knits && !(moveClear == 1 && action.rackCode != 0);
    });
}

// Every named carrier is in use, and both carriers of a pair stand on one side.
bool RowLoop::CarriersUsable(const CarrierPairs& carriers) const {
    // A number outside 1 to CarrierCount gets side 0, the same as a carrier not in use, and so
    // fails the check below.
    const auto sideOf = [this](int carrier) -> std::uint8_t {
        return carrier >= 1 && carrier <= static_cast<int>(CarrierCount)
                   ? m_state.carrierSide[static_cast<std::size_t>(carrier - 1)]
                   : 0;
    };
    return std::all_of(carriers.begin(), carriers.end(), [&](int pair) {
        // Takes apart what CarriersOf packed: 2307 gives 9 and 3.
        const int first = pair >> 8;
        const int second = pair & 0xFF;
        for (const int carrier : {first, second}) {
            if (carrier != 0 && sideOf(carrier) == 0) {
                return false;
            }
        }
        // A single carrier has no partner to match, so being in use is enough.
        if (first == 0 || second == 0) {
            return true;
        }
        const std::uint8_t side = sideOf(first);
        // Two carriers must both stand at 'L' or both at 'R'; another equal value is refused.
        return side == sideOf(second) && (side == 'L' || side == 'R');
    });
}

// Builds the coded bed line, the knit line, any transfer lines and the rack kind line in that
// order, then connects to the next sub-row. The first step that fails ends the row.
bool RowLoop::BuildPlainRow(int row, const SubRowValues& values, bool connectionCleared) {
    KnitLineBuilders& knit = m_engine.KnitLines();
    TransferLineBuilders& transfers = m_engine.TransferLines();
    if (!knit.BuildCodedBedLine(m_current, m_width, values.oneByOne)) {
        return m_failures.AnyOutput();
    }
    if (!CarriersUsable(values.carriers)) {
        return YarnError(row);
    }
    // Recorded only after the carriers have passed the check, so a refused set does not enter the
    // history.
    m_state.carrierHistory = values.carriers;
    const auto stitches = knit.BuildKnitLine(m_unsubstituted, values.moveClear, m_current, m_width,
                                             values.oneByOne, 0, 0, 0);
    if (stitches.result == ArrangeResult::YarnError) {
        return KnitLineYarnError(row);
    }
    // The order of the conditions is the order of building: transfer lines only when the knit line
    // reports an overflow, then the rack kind line in either case.
    if (stitches.result == ArrangeResult::PageWriteFailed ||
        (stitches.overflow &&
         !transfers.BuildTransferLines(m_unsubstituted, m_current, m_width, values.oneByOne)) ||
        !transfers.BuildRackKindLine(m_current, m_width, values.oneByOne)) {
        return m_failures.AnyOutput();
    }
    return Connect(row, values, m_current, connectionCleared);
}

// A jacquard row connects to the next one only with JACQUARDCONNECT.
bool RowLoop::BuildJacquardRow(int row, const SubRowValues& values, int kind, int modifier,
                               bool connectionCleared) {
    const JacquardSubRow subRow{.row = row,
                                .kind = kind,
                                .modifier = modifier,
                                .moveClear = values.moveClear,
                                .oneByOne = values.oneByOne,
                                .colours = m_current,
                                .unsubstituted = m_unsubstituted};
    if (!m_jacquard.Build(subRow)) {
        return false;
    }
    // A cleared connection still goes through Connect without the setting, so that the pass
    // receives the cleared flag.
    if (!connectionCleared && !m_state.settings.jacquardConnect) {
        return true;
    }
    return Connect(row, values, m_current, connectionCleared);
}

// There is no call of Connect here: the builder gets the connection inputs and the next colours
// along with the row. lastRow speaks of the pattern row, so it holds for each of its sub-rows.
bool RowLoop::BuildIntarsiaRow(int row, const SubRowValues& values, int kind,
                               bool connectionCleared) {
    const IntarsiaSubRow subRow{.row = row,
                                .kind = kind,
                                .moveClear = values.moveClear,
                                .nextMoveClear = values.nextMoveClear,
                                .lastRow = row + 1 == m_rowCount,
                                .colours = m_current,
                                .raw = m_unsubstituted,
                                .substituted = m_substituted,
                                .next = m_next,
                                .connect = ConnectionOf(row, values, connectionCleared)};
    return m_intarsia.Build(subRow);
}

bool RowLoop::EnterKind(int kind) {
    // Only a change into kind 81 or 191 flushes. Kinds 81, 81, 1, 81 flush at the first and the
    // last, as the loop starts out with kind 1.
    const bool entering = (kind == 81 || kind == 191) && m_rowKind != kind;
    m_rowKind = kind;
    return !entering || m_engine.Arrangement().FlushPendingPages() || m_failures.Page();
}

// Bundles the carried bed plan and needle state with the values of this sub-row. Any no-connect
// value other than 0 suppresses the connection.
ConnectInputs RowLoop::ConnectionOf(int row, const SubRowValues& values, bool connectionCleared) {
    return {.bedPlan = m_bedPlan,
            .needleState = m_needleState,
            .cleared = connectionCleared,
            .suppressed = Value(NoConnect.column, row, NoConnect.overrideByte) != 0,
            .moreRows = values.moreRows,
            .nextMoveClear = values.nextMoveClear,
            .oneByOne = values.oneByOne};
}

bool RowLoop::Connect(int row, const SubRowValues& values, std::span<const std::uint8_t> colours,
                      bool connectionCleared) {
    // m_next must still hold the colours that PrepareColours left for this sub-row, since the pass
    // works towards them.
    return BuildConnectingPass(m_engine.TransferLines(),
                               ConnectionOf(row, values, connectionCleared), m_next, colours) ||
           m_failures.AnyOutput();
}

// The error helpers all return false, so a caller can show the message and fail in one return.
bool RowLoop::YarnError(int row) const {
    m_messages.Show(message::YarnError, {m_state.ShownRow(row)});
    return false;
}

bool RowLoop::RowWithoutCarrierError(int row) const {
    const int shown = m_state.ShownRow(row);
    m_messages.Show(message::RowWithoutCarrier, {shown, shown});
    return false;
}

bool RowLoop::KnitLineYarnError(int row) const {
    m_messages.Show(message::KnitLineCarriers, {});
    return YarnError(row);
}

}  // namespace pellok
