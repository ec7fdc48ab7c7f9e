/*
 * Turns a jacquard and a program, read from files or given as texts, into the CNT and PAT parts.
 * Both inputs are loaded into members first; then the program is interpreted into pages, the
 * pattern image is built, and the carriers are marked, placed and checked over all pages before
 * they are written out. The steps share the member pages, variables and carriers, so their order
 * matters. Conversion errors thrown along the way end in one handler that reports the reason and
 * returns a status.
 */
#include "compiler/convert/stoll/StollConverter.h"

#include "compiler/convert/stoll/CarrierPlacement.h"
#include "compiler/convert/stoll/CarrierPositionCheck.h"
#include "compiler/convert/stoll/JacquardMap.h"
#include "compiler/convert/stoll/KnitRowApplication.h"
#include "compiler/convert/stoll/PatImage.h"
#include "compiler/convert/stoll/SintralInterpreter.h"
#include "compiler/convert/stoll/SintralLineWalk.h"
#include "compiler/convert/stoll/StollCarrierMarking.h"
#include "compiler/convert/stoll/StollCntPart.h"

#include <optional>
#include <utility>

namespace compile::stoll {

namespace {

constexpr int StollConverterVersion = 100002;
constexpr int OneSystem = 1;

}  // namespace

StollConverter::StollConverter(int systems, const StollControlParmTag& params,
                               const StollDiagnostics& diagnostics)
    : m_systems(systems), m_params(params), m_diagnostics(diagnostics) {}

QString StollConverter::ProgramPathOf(const QString& name, int systems) {
    // Without a "/" the search gives -1, so the prefix goes to the front. For one system
    // "dir/shirt" becomes "dir/CMS301.shirt.sin".
    const qsizetype fileName = name.lastIndexOf(u'/') + 1;
    const QStringView prefix = systems == OneSystem ? u"CMS301." : u"CMS320TC.";
    return QString(name).insert(fileName, prefix) + u".sin"_qs;
}

StollStatus StollConverter::Convert(const QString& name, StollParts& parts) {
    switch (m_jacquard.ReadJacquardFile(name + u".jac"_qs)) {
        // Only -1 is reported as a file that could not be opened; any other nonzero result counts
        // as bad data.
        case 0:
            break;
        case -1:
            return StollStatus::OpenFileError;
        default:
            return StollStatus::CompressData;
    }
    if (!m_lines.LoadProgramLines(ProgramPathOf(name, m_systems))) {
        m_diagnostics.Print(u"Sin文件打开失败"_qs);
        return StollStatus::UnknownData;
    }
    return ConvertRead(parts);
}

StollStatus StollConverter::ConvertTexts(QByteArrayView jacquard, QByteArrayView program,
                                         StollParts& parts) {
    if (m_jacquard.ReadJacquardText(jacquard) != 0) {
        return StollStatus::CompressData;
    }
    if (!m_lines.AppendProgramText(program)) {
        return StollStatus::UnknownData;
    }
    return ConvertRead(parts);
}

StollStatus StollConverter::ConvertRead(StollParts& parts) {
    try {
        InterpretProgram();
        // Runs after the whole program is interpreted and before padding, so the page that
        // PadToEvenPages adds keeps its racking unmirrored.
        for (tagCntDataPage2& page : m_pages.Pages()) {
            page.MirrorRacking();
        }
        std::optional<std::vector<std::uint8_t>> pat = m_jacquard.BuildPatImage();
        if (!pat) {
            return StollStatus::CompressData;
        }
        const JacquardMap map = JacquardMap::UnpackJacquardMap(*pat);
        // A conversion error thrown in here leaves `parts` untouched, as both of its members are
        // set afterwards.
        std::vector<tagCntDataPage2> pages = OutputPages(map);
        parts.cnt = BuildStollCntPart(pages, m_systems);
        // The trim waits until the map has been unpacked and used, so carrier placement and the
        // position check work with the untrimmed width.
        TrimPatWidth(*pat);
        parts.pat = std::move(*pat);
        return StollStatus::Converted;
    } catch (const StollConversionError& error) {
        // Catches this one type only; other exceptions pass on to the caller.
        m_diagnostics.Print(error.Reason());
        return error.Status();
    }
}

void StollConverter::InterpretProgram() {
    SintralLineWalk walk(m_lines, m_variables, m_params.ProgressCallback, m_diagnostics);
    KnitRowApplication knitRows(m_rows, m_carriers, m_variables, m_jacquard, m_diagnostics);
    // The interpreter lives just for this call, and its result stays behind in m_pages.
    SintralInterpreter(walk, m_variables, m_pages, m_carriers, m_rows, knitRows).RunProgram();
}

std::vector<tagCntDataPage2> StollConverter::OutputPages(const JacquardMap& map) {
    // Comes before the marking, or a masked carrier would still be brought in and taken out. This
    // changes the member pages, while MarkCarriersIn returns copies that the later steps work on.
    ApplyYarnMask(m_pages.Pages(), m_params.YarnMask);
    std::vector<tagCntDataPage2> pages = MarkCarriersIn(m_pages.Pages());
    MarkCarriersOut(pages);
    if (m_params.AutoYarn != 0) {
        PlaceYarnCarriers(pages, map, m_diagnostics);
    }
    if (m_params.YarnPos != 0) {
        CheckCarrierPositions(pages, map.Width());
    }
    PadToEvenPages(pages);
    // Checked after padding, so the added page counts toward the limit. The error is caught in
    // ConvertRead and becomes its status.
    if (pages.size() > MaxStollPages) {
        throw StollConversionError(StollStatus::CntNum,
                                   u"the program makes more than %1 pages"_qs.arg(MaxStollPages));
    }
    return pages;
}

StollStatus ConvertStollProgramToCnt(const QString& name, int systems,
                                     const StollControlParmTag& params, StollParts& parts,
                                     const StollDiagnostics& diagnostics) {
    return StollConverter(systems, params, diagnostics).Convert(name, parts);
}

int GetStollConverterVersion() {
    return StollConverterVersion;
}

}  // namespace compile::stoll
