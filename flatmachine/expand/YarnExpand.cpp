// The yarn-expand table: which yarn colours the pattern's rows knit with,
// found from each row's weave mode, and which yarn each expands into.

#include "flatmachine/VelmarType.h"

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/canvases/CanvasCells.h"

#include <algorithm>

namespace velmar {
namespace {

using compile::CCompileAssist;

// A yarn-setting record: 64 entries of 16 bytes, four bytes per knitting
// system: a flag, then the two yarns the system knits with.
constexpr std::size_t kYarnEntries = 64;
constexpr std::size_t kYarnEntryBytes = 16;
constexpr std::size_t kSystemBytes = 4;
constexpr int kMaxEntrySystems = static_cast<int>(kYarnEntryBytes / kSystemBytes);
constexpr std::uint8_t kSettingCarriers = 32;
constexpr std::uint8_t kPlainYarns = 8;

// The weave modes by where a row's yarns come from.
enum class YarnSource {
    Carriers,                // the row's carrier A and carrier B
    Settings,                // both yarns of the row's yarn-setting record
    IntarsiaAndSettings,     // the intarsia row's colours and the first yarns of the record
    IntarsiaBesideJacquard,  // the intarsia colours where the jacquard is empty, and the record
};

YarnSource SourceOf(std::uint8_t mode) {
    const auto inDecades = [mode](int first, int last) {
        return mode % 10 == 1 && mode >= first && mode <= last;
    };
    if (inDecades(21, 71)) {
        return YarnSource::Settings;
    }
    if (mode == 81 || mode == 91) {
        return YarnSource::IntarsiaAndSettings;
    }
    if (inDecades(121, 171)) {
        return YarnSource::IntarsiaBesideJacquard;
    }
    return YarnSource::Carriers;
}

// The function-line columns a row's yarns are read from.
struct YarnColumns {
    std::uint32_t mode = CCompileAssist::GetFuncOffset(funcline::kWeaveMode);
    std::uint32_t setting = CCompileAssist::GetFuncOffset(funcline::kWeaveMode3);
    std::uint32_t skip = CCompileAssist::GetFuncOffset(funcline::kMicroEndRow);
    std::uint32_t carrierA = CCompileAssist::GetFuncOffset(funcline::kCarrier);
    std::uint32_t carrierB = CCompileAssist::GetFuncOffset(funcline::kCarrierB);
};

// Marks yarn colours used in the table and keeps which carriers they are.
class UsedYarns {
public:
    explicit UsedYarns(compile::tagYarnExpand& table) : m_table(table) {}

    void Mark(std::uint8_t colour) {
        if (colour == 0) {
            return;
        }
        const std::uint8_t carrier = CCompileAssist::Color2YarnNo(colour);
        if (carrier >= 1 && carrier <= kSettingCarriers) {
            m_carriers |= 1u << (carrier - 1u);
        }
        m_table.MarkYarn(colour);
    }

    // The yarns of setting record `index` (from 1) that the machine's
    // systems knit with: of every entry flagged, the first yarn, and with
    // `bothYarns` the second. An index that names no record has none.
    void MarkSettings(std::span<const CVelmarType::YarnRecord> records, std::uint8_t index,
                      int systems, bool bothYarns) {
        if (index < 1 || index > records.size()) {
            return;
        }
        const CVelmarType::YarnRecord& record = records[std::size_t{index} - 1];
        const auto entrySystems =
            static_cast<std::size_t>(std::clamp(systems, 0, kMaxEntrySystems));
        for (std::size_t entry = 0; entry < kYarnEntries; ++entry) {
            for (std::size_t system = 0; system < entrySystems; ++system) {
                const std::size_t at = entry * kYarnEntryBytes + system * kSystemBytes;
                if (record[at] == 0) {
                    continue;
                }
                Mark(record[at + 1]);
                if (bothYarns) {
                    Mark(record[at + 2]);
                }
            }
        }
    }

    // Carriers 1 to 8 that no row knits with lose their entries.
    void ClearUnusedPlainYarns() {
        for (std::uint8_t carrier = 1; carrier <= kPlainYarns; ++carrier) {
            if ((m_carriers & (1u << (carrier - 1u))) == 0) {
                m_table.ClearYarn(CCompileAssist::Yarn2ColorNo(carrier));
            }
        }
    }

private:
    compile::tagYarnExpand& m_table;
    std::uint32_t m_carriers = 0;
};

}  // namespace

// Row i counts from the first knitted row of each canvas, so canvases of
// other heights line up at their first knitted rows.
bool CVelmarType::GetYarnExpand() {
    std::array<const stitchbed::CanvasInfoTag*, 4> canvases{};
    if (FindReadableCanvases(
            *this,
            {stitchbed::kViewTypeFuncLine, kViewTypeKnit, kViewTypeIntarsia, kViewTypeJacquard},
            canvases) != CanvasLookup::Readable) {
        return false;
    }
    const QImage& funcLine = *canvases[0]->pBitmap;
    const QImage& intarsia = *canvases[2]->pBitmap;
    const QImage& jacquard = *canvases[3]->pBitmap;
    const YarnColumns columns;
    const int systems = m_flatInfo[tagFlatMachineInfo::KnittingSystems];
    UsedYarns yarns(m_yarns.m_yarnExpand);
    for (int i = 0; i < funcLine.height(); ++i) {
        const std::span<const std::uint8_t> controls = CellRow(funcLine, funcLine.height() - 1 - i);
        if (CellAt(controls, columns.skip) != 0) {
            continue;
        }
        const std::span<const std::uint8_t> colours = CellRow(intarsia, intarsia.height() - 1 - i);
        const std::span<const std::uint8_t> backing = CellRow(jacquard, jacquard.height() - 1 - i);
        const std::uint8_t setting = CellAt(controls, columns.setting);
        switch (SourceOf(CellAt(controls, columns.mode))) {
            case YarnSource::Carriers:
                yarns.Mark(CellAt(controls, columns.carrierA));
                yarns.Mark(CellAt(controls, columns.carrierB));
                break;
            case YarnSource::Settings:
                yarns.MarkSettings(m_yarns.m_yarnSettings, setting, systems, true);
                break;
            case YarnSource::IntarsiaAndSettings:
                std::ranges::for_each(colours, [&](std::uint8_t colour) { yarns.Mark(colour); });
                yarns.MarkSettings(m_yarns.m_yarnSettings, setting, systems, false);
                break;
            case YarnSource::IntarsiaBesideJacquard:
                for (std::size_t x = 0; x < colours.size(); ++x) {
                    if (CellAt(backing, x) == 0) {
                        yarns.Mark(colours[x]);
                    }
                }
                yarns.MarkSettings(m_yarns.m_yarnSettings, setting, systems, true);
                break;
        }
    }
    yarns.ClearUnusedPlainYarns();
    m_yarns.m_bYarnExpandPlain =
        std::none_of(m_yarns.m_yarnExpand.used.begin() + kPlainYarns + 1,
                     m_yarns.m_yarnExpand.used.end(), [](std::uint8_t used) { return used != 0; });
    return true;
}

}  // namespace velmar
