/*
 * Takes a design file's bytes through reading, the program pass and the three part builders, and
 * stops with a status at the first step that fails. The reader yields tables and row records, the
 * pass turns the records into pages, and the builders work from the design and those pages. The
 * order matters because the pages are changed in place: the margins are taken before they are
 * finished, the CNT, log and PRM afterwards. The path version adds the file access and the writing
 * of the log around this.
 */
#include "compiler/convert/knitcad/KnitcadConverter.h"

#include "compiler/hcd/HcdWholeFile.h"
#include "compiler/convert/knitcad/KnitcadCntPart.h"
#include "compiler/convert/knitcad/KnitcadCombStart.h"
#include "compiler/convert/knitcad/KnitcadExpansion.h"
#include "compiler/convert/knitcad/KnitcadPatPart.h"
#include "compiler/convert/knitcad/KnitcadPrmPart.h"
#include "compiler/convert/knitcad/KnitcadProgramPass.h"
#include "compiler/convert/knitcad/KnitcadReader.h"
#include "compiler/convert/knitcad/KnitcadYarnLog.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <new>

namespace compile {

namespace {

// The yarn log numbers the pages behind the comb pages from 33.
constexpr std::uint32_t CombLogFirstPage = 33;

// A step that cannot get the memory it needs fails with its own code.
template <typename Step>
KnitcadStatus withMemory(KnitcadStatus failure, Step&& step) {
    // Only a failed allocation becomes `failure`; a status that the step returns passes through
    // unchanged, and so does any other exception.
    try {
        return step();
    } catch (const std::bad_alloc&) {
        return failure;
    }
}

}  // namespace

// The number of systems is taken as given here; Convert checks it on each run.
KnitcadConverter::KnitcadConverter(int systems, const ShimaControlParams& params,
                                   KnitcadDiagnostics diagnostics)
    : m_systems(systems),
      m_params(params),
      m_report{.progress = params.ProgressCallback, .diagnostics = std::move(diagnostics)} {}

KnitcadStatus KnitcadConverter::Convert(std::span<const std::uint8_t> file, KnitcadParts& parts) {
    // Cleared before anything can fail, so a run that fails or writes no log does not leave the
    // log of the run before.
    m_yarnLog.clear();
    if (m_systems < 1 || m_systems > KnitcadSystems) {
        return KnitcadStatus::SystemNumberError;
    }
    KnitcadDesignFile read;
    if (const KnitcadStatus status = withMemory(
            KnitcadStatus::FileTypeError, [&] { return ReadKnitcadFile(file, read, m_report); });
        status != KnitcadStatus::Converted) {
        return status;
    }
    const KnitcadTables& tables = read.tables;
    KnitcadCarrierPositions positions = KnitcadCarrierPositions::AtStart();
    // The first yarn start entry is applied on top of the default positions, and the pass begins
    // from the result.
    tables.yarnStart.front().ApplyTo(positions);

    const KnitcadConversionContext context{tables, m_params, m_systems, m_report};
    KnitcadProgramPass pass(context);
    if (const KnitcadStatus status = withMemory(KnitcadStatus::CntPagesError,
                                                [&] { return pass.Run(read.records, positions); });
        status != KnitcadStatus::Converted) {
        return status;
    }

    const bool comb = m_params.BoardType == ShimaBoard::System;
    // Stays empty without the comb, which makes the start page count handed to the PRM builder 0.
    std::vector<KnitcadWorkPage> startPages;
    KnitcadParts built;
    if (comb) {
        const KnitcadStatus status = withMemory(KnitcadStatus::CombCntError, [&] {
            startPages = KnitcadCombStartPages(tables.design);
            return KnitcadStatus::Converted;
        });
        if (status != KnitcadStatus::Converted) {
            return status;
        }
    }
    // A reference to the pass's own pages: `pass` has to live as long as they are used, and
    // changes made by finishing are seen by each later step.
    std::vector<KnitcadWorkPage>& pages = pass.Pages();
    // Measured once and given to both the PAT builder and FinishKnitcadPages, so that both parts
    // use the same margins.
    const KnitcadMargins margins = KnitcadMarginsOf(pages);
    if (const KnitcadStatus status =
            withMemory(KnitcadStatus::PatBodyError,
                       [&] { return BuildKnitcadPat(tables.design, margins, comb, built.pat); });
        status != KnitcadStatus::Converted) {
        return status;
    }
    const bool anyYarn18Start =
        std::any_of(read.records.begin(), read.records.end(),
                    [](const KnitcadRowRecord& r) { return r.StartsYarn18(); });
    const KnitcadStatus cntBuilt = withMemory(KnitcadStatus::CntPagesError, [&] {
        // The initialisers run from top to bottom, so the totals are fetched before the pages are
        // finished, and the pages are final once the summary exists. BuildKnitcadCnt and the yarn
        // log must therefore stay below it.
        const KnitcadCntSummary summary{
            .systems = m_systems,
            .totals = pass.Totals(),
            .startPageIndex =
                FinishKnitcadPages(pages, m_params.BoardType, m_systems, margins, anyYarn18Start),
            .firstUsedNeedle = tables.design.FirstUsedNeedle(),
            .lastUsedNeedle = tables.design.LastUsedNeedle(),
        };
        built.cnt = BuildKnitcadCnt(summary, startPages, pages);
        if (m_params.PrintYarnInfo != 0) {
            m_yarnLog = KnitcadYarnLog(pages, comb ? CombLogFirstPage : 1);
        }
        return KnitcadStatus::Converted;
    });
    if (cntBuilt != KnitcadStatus::Converted) {
        return cntBuilt;
    }
    if (const KnitcadStatus status = withMemory(
            KnitcadStatus::PrmRangesError,
            [&] {
                // `pages` does not include the comb pages, so their number is passed separately:
                // 26 with the comb, 0 without.
                return BuildKnitcadPrm(pass.RepeatRanges(), pages,
                                       static_cast<std::uint32_t>(startPages.size()), built.prm);
            });
        status != KnitcadStatus::Converted) {
        return status;
    }
    // The parts are handed over together at the end; a failure further up leaves the caller's old
    // contents in place.
    parts = std::move(built);
    return KnitcadStatus::Converted;
}

KnitcadStatus ConvertShimaKnitcadToCnt(const QString& path, int systems,
                                       const ShimaControlParams& params, KnitcadParts& parts,
                                       KnitcadDiagnostics diagnostics) {
    const QFileInfo info(path);
    // The size is tested before the file is loaded, so an oversized one is not read into memory.
    // An empty file is a type error, while a path that is no file skips this test and fails as an
    // open error when it cannot be read.
    if (info.isFile() &&
        (info.size() == 0 || info.size() > static_cast<qint64>(KnitcadMaxWorkingCopyBytes))) {
        return KnitcadStatus::FileTypeError;
    }
    const std::optional<std::vector<std::uint8_t>> file = ReadWholeFile(path);
    if (!file) {
        return KnitcadStatus::OpenFileError;
    }
    KnitcadConverter converter(systems, params, std::move(diagnostics));
    const KnitcadStatus status = converter.Convert(*file, parts);
    if (status == KnitcadStatus::Converted && params.PrintYarnInfo != 0) {
        // Only the last suffix is dropped: a name such as front.v2.abc gives front.v2.log.
        const QString log = info.dir().filePath(info.completeBaseName() + u".log"_qs);
        WriteWholeFile(
            log, std::span(reinterpret_cast<const std::uint8_t*>(converter.YarnLog().constData()),
                           static_cast<std::size_t>(converter.YarnLog().size())));
    }
    return status;
}

}  // namespace compile
