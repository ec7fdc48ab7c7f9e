#pragma once

#include "cntcompiler/ProgressSink.h"
#include "cntcompiler/ProgramMessages.h"
#include "cntcompiler/engine/CntEngine.h"
#include "cntcompiler/routine/EconomyLoops.h"
#include "cntcompiler/routine/OutputFiles.h"
#include "cntcompiler/routine/WriteFailures.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// What a compile does after its last row: it finishes the CNT machine file
// set (SET, PAT, PRM, the last CNT pages, YTX, the CNT header), warns about
// what the machine's operator should look at and, when all went well, fills
// the row-direction file. The summary is shown once the file set is in place.
namespace pellok {

class ClosingStages {
public:
    // `rowCount` is the number of pattern rows the loop compiled;
    // `rowDirectionFile` is the routine's AVAIL.YND, open for writing;
    // `economy` holds the loops the rows opened and closed; `progress`
    // shows how far the page checks are.
    ClosingStages(CCntEngine& engine, OutputFiles& outputs, QFile& rowDirectionFile,
                  const ProgramMessages& messages, EconomyLoops& economy, ProgressSink& progress,
                  int rowCount);
    ClosingStages(const ClosingStages&) = delete;
    ClosingStages& operator=(const ClosingStages&) = delete;

    // Every stage in order. False at the first stage that fails, after its
    // message; the routine then takes the failure end.
    bool Run();

    // Names the first intarsia row that left stitches unknitted for want of
    // a carrier.
    void WarnStitchesWithoutCarrier() const;
    bool WriteSetFile();
    // The two closing lines and the final header; the width is even from
    // here on.
    bool WritePatClosingLines();
    void WarnYarnPosition() const;
    // Closes the economy loops still open and writes every record, padded
    // to the file's 64.
    bool CompletePrm();
    // The pending pass, an extra empty page for an even page count, the end
    // mark; a YTX file without records leaves the set.
    bool WriteLastPages();
    // Rows that gave no page knit nothing: such a file set is no success.
    bool CheckPagesWritten() const;
    void WarnNipHeight() const;
    // The needle-collision check and the PAT line-number check over the
    // written pages.
    bool CheckPages();
    // With 1X1NEWCONVERSION the .PAH file becomes the PAT file at twice the
    // needles; otherwise the PAT file is padded to an even length.
    bool FinishPatFile();
    // Racking doubled under 1X1NEWCONVERSION, then the checksum and the
    // plain-page flag.
    bool CompleteCntHeader();
    void WarnYarnOut() const;
    void ShowSummary() const;
    bool FillRowDirections();

    // (3 pages - idle system slots) x 100 / (3 pages), rounded down; 0
    // without pages.
    static int KnitEfficiency(int pages, int idleSlots);

private:
    using Bytes = std::vector<std::uint8_t>;

    bool ConvertPatFile();
    bool PadPatFile();
    bool WritePage(int mode);
    std::optional<QByteArray> ReadAll(QFile& file) const;
    static std::span<const std::uint8_t> BytesOf(const QByteArray& bytes);
    bool WriteAt(QFile& file, qint64 at, std::span<const std::uint8_t> bytes) const;
    bool Flush(QFile& file) const;

    CCntEngine& m_engine;
    CompileState& m_state;
    OutputFiles& m_outputs;
    QFile& m_rowDirectionFile;
    const ProgramMessages& m_messages;
    EconomyLoops& m_economy;
    ProgressSink& m_progress;
    WriteFailures m_failures;
    int m_rowCount;
};

}  // namespace pellok
