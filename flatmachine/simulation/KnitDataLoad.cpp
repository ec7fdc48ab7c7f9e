/*
 * Turns the pages of a machine file into simulated knit lines, one for each system of a page that
 * holds anything. LoadKnitData checks its input, resets the replay's state through SetUp and hands
 * the pages in order to ReplayPage, which fills the shared work line, lets ReplayPass knit it and
 * commits it. Two values travel from page to page: the last page whose loops may still be carried
 * over by racking, and the last system that selected a PAT row. Pages therefore have to be
 * replayed in sequence, from the first. The YTX bytes are read beforehand by OpenYtxBeside, and a
 * failed load becomes user text in KnitLoadFailureText.
 */
#include "flatmachine/simulation/KnitReplay.h"

#include "language/LanguageHelper.h"

#include <QFile>

#include <algorithm>

// The loop around the knitting rules: every page, every non-empty system.
namespace velmar {

namespace {

// Record numbers are 16-bit: nothing beyond this part of a YTX file is read.
constexpr qint64 kYtxReadLimit = qint64{65536} * cntfile::YtxRecordBytes;

// 0 when neither bed selects a row, which ReplayPage also uses as the value for no remembered
// system.
std::uint16_t HigherRow(const cntfile::tagPellokSysPage& sys) {
    return std::max(sys.frontPatLine, sys.backPatLine);
}

bool SelectsRow(const cntfile::tagPellokSysPage& sys) {
    return sys.frontPatLine != 0 || sys.backPatLine != 0;
}

// The racking of a page, negative to the left.
std::int16_t SignedRacking(const cntfile::tagPellokCntPage& page) {
    const auto distance = static_cast<std::int16_t>(page.racking);
    // The sign lies in the upper bits of rockingBoard: 0xC2 with a racking of 3 gives -3, 0x12
    // with 3 gives 3.
    return page.rockingBoard >> 4 == 0xC ? static_cast<std::int16_t>(-distance) : distance;
}

// Each pair is merged first, so a bit in a0 also matches the same bit in b1: a0 = 4 and b1 = 6
// share bit 2.
bool ShareBits(std::uint16_t a0, std::uint16_t a1, std::uint16_t b0, std::uint16_t b1) {
    return ((a0 | a1) & (b0 | b1)) != 0;
}

void CopyPageValues(const cntfile::tagPellokCntPage& page, tagSimulateKnitLine& line) {
    line.SetRacking(page.rockingBoard >> 4 == 0xC ? 1 : 0,
                    cntfile::rackQuarterOf(page.rockingBoard), page.racking);
    line.Speed = page.speed;
    line.Roll = page.roll;
    // These bytes are stored offset by 128 and wrap modulo 256: 129 becomes 1, 127 becomes 255.
    line.SubRoll = static_cast<std::uint8_t>(page.subRoll - 128);
    line.RollSwitch = static_cast<std::uint8_t>(page.rollSwitch - 128);
    line.Intarsia = static_cast<std::uint8_t>(page.intarsia - 128);
    line.StopGrade = page.yarnStop;
    line.TransferExempt = page.funcLine21Item1;
    line.NoStartStop = 0;
    line.NoEndStop = page.yarnOut;
    line.Byte85 = page.clampExpand;
    line.Byte99 = page.scissor;
}

}  // namespace

YtxFile OpenYtxBeside(const QString& cntPath) {
    // Five characters are the least that leave a name before the extension; otherwise the path
    // stays empty too.
    if (cntPath.size() < 5 || !cntPath.endsWith(u".CNT"_qs, Qt::CaseInsensitive)) {
        return {};
    }
    // The path is kept even when reading fails, so that the failure text can name the file.
    YtxFile ytx{.path = cntPath.left(cntPath.size() - 4) + u".YTX"_qs, .bytes = std::nullopt};
    QFile file(ytx.path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.read(kYtxReadLimit);
        // A read that fails can still return some bytes, so the error state decides whether they
        // count.
        if (file.error() == QFileDevice::NoError) {
            ytx.bytes = cntfile::Bytes(bytes.begin(), bytes.end());
        }
    }
    return ytx;
}

QString KnitLoadFailureText(const KnitLoadResult& result, const YtxFile& ytx, int systems) {
    switch (result.status) {
        case KnitLoadStatus::Loaded:
            return {};
        case KnitLoadStatus::NoPages:
            return CLanguageHelper::GetLangString(u"The machine file has no pages to simulate."_qs);
        case KnitLoadStatus::NoPatCanvas:
            return CLanguageHelper::GetLangString(u"The pattern has no PAT canvas to simulate."_qs);
        case KnitLoadStatus::PatTooWide:
            return CLanguageHelper::GetLangString(
                       u"The PAT canvas is too wide to simulate (at most %1 needles)."_qs)
                .arg(KnitReplay::MaxWidth);
        case KnitLoadStatus::SystemCount:
            return CLanguageHelper::GetLangString(
                       u"A machine with %1 knitting systems cannot be simulated (1 to 4)."_qs)
                .arg(systems);
        case KnitLoadStatus::YtxUnreadable:
            // The path is empty when the machine file's name did not end in .CNT; the bare
            // extension then stands in.
            return CLanguageHelper::GetLangString(
                       u"Page %1 needs the yarn stop file %2, which is missing or cannot be read."_qs)
                .arg(result.page)
                .arg(ytx.path.isEmpty() ? u".YTX"_qs : ytx.path);
    }
    return {};
}

// All checks come before the first change to a member, so a refused source leaves an earlier
// replay's lines in place. A failure inside a page instead keeps the lines committed up to then.
KnitLoadResult KnitReplay::LoadKnitData(const KnitDataSource& source,
                                        const ReplayProgress& progress) {
    if (source.pages.empty()) {
        return {KnitLoadStatus::NoPages};
    }
    if (source.pat == nullptr || source.pat->format() != QImage::Format_Indexed8) {
        return {KnitLoadStatus::NoPatCanvas};
    }
    // Checked before SetUp narrows the width to 16 bits.
    if (source.pat->width() > MaxWidth) {
        return {KnitLoadStatus::PatTooWide};
    }
    if (m_machine.systems < 1 || m_machine.systems > 4) {
        return {KnitLoadStatus::SystemCount};
    }
    // A machine with one system still has system 2 of each page looked at.
    m_systems = std::max(m_machine.systems, 2);
    SetUp(*source.pat);
    m_ytx = &source.ytx;
    const QString doing = CLanguageHelper::GetLangString(u"Doing...%d"_qs);

    KnitLoadResult result;
    std::optional<cntfile::tagPellokCntPage> previous;
    std::optional<cntfile::tagPellokSysPage> remembered;
    for (std::size_t i = 0; i < source.pages.size() && result.status == KnitLoadStatus::Loaded;
         ++i) {
        const int n = static_cast<int>(i + 1);
        if (progress) {
            // The replacement works in place, so it is done on a copy that leaves the template for
            // the next page.
            progress(n, QString(doing).replace(u"%d"_qs, QString::number(n)));
        }
        ReplayPage(source.pages[i], n, previous, remembered, result);
    }
    // Both point at the caller's data, which need not outlive this call; a failed page ends the
    // loop rather than returning, so they are cleared then too.
    m_pat = nullptr;
    m_ytx = nullptr;
    return result;
}

void KnitReplay::SetUp(const QImage& pat) {
    m_pat = &pat;
    m_width = static_cast<std::uint16_t>(pat.width());
    m_needleCount = static_cast<std::uint16_t>(m_width + 2 * Margin);
    m_frontSelection.assign(m_needleCount, 0);
    m_backSelection.assign(m_needleCount, 0);
    m_needles.Reset(m_needleCount);
    m_links.Reset(m_needleCount);
    m_startStops.fill(NoPosition);
    m_endStops.fill(NoPosition);
    m_previousEndStops.fill(NoPosition);
    m_rangeCount = 0;
    m_conflictFound = false;
    m_errorFound = false;
    m_stitchCounter = 0;
    m_lines.clear();
    m_workLine.Init(0);
}

// Page n: a line for each non-empty system. A page whose systems knit
// other PAT rows than the previous page's may carry that page's loops over
// by its racking; `previous` is the last page that may.
void KnitReplay::ReplayPage(const cntfile::tagPellokCntPage& page, int n,
                            std::optional<cntfile::tagPellokCntPage>& previous,
                            std::optional<cntfile::tagPellokSysPage>& remembered,
                            KnitLoadResult& result) {
    tagSimulateKnitLine& line = m_workLine;
    line.Init(static_cast<std::uint16_t>(n));
    bool mayBePrevious = true;
    CopyPageValues(page, line);
    for (int s = 1; s <= m_systems; ++s) {
        cntfile::tagPellokSysPage sys;
        page.GetSysPage(s, sys);
        if (sys.IsEmpty()) {
            continue;
        }
        // Starting at system 1 forgets the earlier row. If system 1 is empty, the row from the
        // previous page remains and later systems are compared with that.
        if (s == 1) {
            remembered.reset();
        } else if (SelectsRow(sys) && HigherRow(sys) != (remembered ? HigherRow(*remembered) : 0)) {
            mayBePrevious = false;
            previous.reset();
        }
        if (SelectsRow(sys)) {
            remembered = sys;
        }
        // The line is shared by all systems of the page, and DeriveShifts sets only shifts that
        // are still 0.
        line.SetShift(0, 0);
        line.SetShift(1, 0);
        if (previous) {
            DeriveShifts(line, sys, *previous, mayBePrevious);
        }
        line.Stitch.fill(static_cast<std::uint8_t>(sys.stitch));
        line.SetSystem(s, sys.knitRow, sys.frontPatLine, sys.backPatLine);
        // On failure the line is not committed, and the page number goes into the result for the
        // message.
        if (!ReplayPass(n % 2 == 1, line, page, sys, s)) {
            result = {KnitLoadStatus::YtxUnreadable, n};
            return;
        }
        CommitLine(line);
    }
    // A page that merely repeats a row leaves the older `previous` standing, while a page with no
    // filled systems replaces it.
    if (mayBePrevious) {
        previous = page;
    }
}

// A bed whose row the previous page knitted on the other bed, with masks in
// common, takes that page's loops where its racking left them.
void KnitReplay::DeriveShifts(tagSimulateKnitLine& line, const cntfile::tagPellokSysPage& sys,
                              const cntfile::tagPellokCntPage& previous,
                              bool& mayBePrevious) const {
    // Every match yields the same racking, so the order of the systems does not affect the shifts.
    for (int s = m_systems; s >= 1; --s) {
        cntfile::tagPellokSysPage earlier;
        previous.GetSysPage(s, earlier);
        if (earlier.IsEmpty()) {
            continue;
        }
        const auto repeats = [&earlier](std::uint16_t row) {
            return row != 0 && (row == earlier.frontPatLine || row == earlier.backPatLine);
        };
        // A repeated row on either bed is enough here, even without common masks or a change of
        // bed.
        if (repeats(sys.frontPatLine) || repeats(sys.backPatLine)) {
            mayBePrevious = false;
        }
        // If the previous page knitted row 7 in front with racking 2 to the left, and this back
        // bed selects row 7 with a shared mask bit, the back shift becomes -2.
        if (line.BackShift == 0 && sys.backPatLine != 0 &&
            sys.backPatLine == earlier.frontPatLine &&
            ShareBits(sys.backSelectWord0, sys.backSelectWord1, earlier.frontSelectWord0,
                      earlier.frontSelectWord1)) {
            line.SetShift(0, SignedRacking(previous));
        }
        if (line.FrontShift == 0 && sys.frontPatLine != 0 &&
            sys.frontPatLine == earlier.backPatLine &&
            ShareBits(sys.frontSelectWord0, sys.frontSelectWord1, earlier.backSelectWord0,
                      earlier.backSelectWord1)) {
            line.SetShift(1, SignedRacking(previous));
        }
    }
}

}  // namespace velmar
