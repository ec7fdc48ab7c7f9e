// The download grid's texts and the updater's command line.
#include "updater/DownloadFormat.h"
#include "updater/UpdaterCommandLine.h"

#include <gtest/gtest.h>

namespace zdupdate {
namespace {

// The tenth is cut, not rounded: 1048575 bytes are 1023.999 KB and show as 1023.9, so a size just
// below a unit never reads as 1024.0 of the smaller one. 3725 seconds are 1 hour, 2 minutes and 5
// seconds.
TEST(DownloadFormat, ByteSizesCutTheTenth) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "0 B"},          {1023, "1023 B"},         {1024, "1.0 KB"},
        {1536, "1.5 KB"},    {1048575, "1023.9 KB"},   {1048576, "1.0 MB"},
        {1572864, "1.5 MB"}, {0xFFFFFFFF, "4095.9 MB"}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(FormatByteSize(bytes), QString::fromLatin1(text)) << bytes;
    }
    EXPECT_EQ(FormatSeconds(3725), u"01:02:05"_qs);
    EXPECT_EQ(FormatSeconds(0), u"00:00:00"_qs);
}

// With equal ticks and no bytes there is nothing to divide by, so speeds and progress stay without
// a value and the rest time is dashes.
TEST(DownloadFormat, ARowBeforeItsFirstReport) {
    DownloadFileInfo rec;
    rec.dwStartTick = rec.dwLastTick = 5000;
    const DownloadRowTexts row = FormatDownloadRow(rec);
    EXPECT_EQ(row.size, u"Unknown"_qs);
    EXPECT_FALSE(row.currentSpeed.has_value());
    EXPECT_FALSE(row.averageSpeed.has_value());
    EXPECT_EQ(row.restTime, u"---"_qs);
    EXPECT_EQ(row.usedTime, u"00:00:00"_qs);
    EXPECT_FALSE(row.progress.has_value());
}

// Whole-number division comes first: 700 / 1000 is 0, so the current speed is 0 although 700 bytes
// came in one second. The average is 2 * 1000 = 2000 bytes a second, 1.95 KB cut to 1.9.
TEST(DownloadFormat, SpeedDividesBeforeItMultiplies) {
    DownloadFileInfo rec;
    rec.dwStartTick = 0;
    rec.dwLastTick = 2000;
    rec.dwLastSpan = 1000;
    rec.dwLastBytes = 700;
    rec.dwDone = 4000;
    rec.dwTotal = 10000;
    const DownloadRowTexts row = FormatDownloadRow(rec);
    EXPECT_EQ(row.currentSpeed, u"0 B/S"_qs);
    EXPECT_EQ(row.averageSpeed, u"1.9 KB/S"_qs);  // 4000 / 2000 * 1000
    EXPECT_EQ(row.restTime, u"00:00:03"_qs);      // 6000 * 2 / 4000
    EXPECT_EQ(row.usedTime, u"00:00:02"_qs);
    EXPECT_EQ(row.progress, 40);
}

// For size 0 a percentage would divide by zero, so the complete status alone must give 100. It
// also replaces the current speed by dashes, although dwLastSpan is set.
TEST(DownloadFormat, ACompleteDownloadShowsAHundredAlsoForNoBytes) {
    for (const std::uint32_t size : {0U, 4096U}) {
        DownloadFileInfo rec;
        rec.dwDone = rec.dwTotal = size;
        rec.dwLastSpan = 10;
        rec.strStatus = QString::fromUtf16(kStatusComplete);
        const DownloadRowTexts row = FormatDownloadRow(rec);
        EXPECT_EQ(row.progress, 100) << size;
        EXPECT_EQ(row.currentSpeed, u"---"_qs) << size;
    }
}

// The empty list pins the defaults. A word without "=", an empty key and an unknown key change
// nothing, while "LANGUAGE=" counts as English, its empty value not being "CHINESE".
TEST(UpdaterCommandLine, ReadsTheEditorsWords) {
    const std::pair<QStringList, UpdaterOptions> cases[] = {
        {{}, {.chinese = true, .updatePdf = false}},
        {{u"LANGUAGE=english"_qs, u"UPDATEPDF=1"_qs}, {.chinese = false, .updatePdf = true}},
        {{u"language=Chinese"_qs, u"updatepdf=0"_qs}, {.chinese = true, .updatePdf = false}},
        {{u"UPDATEPDF"_qs}, {.chinese = true, .updatePdf = false}},
        {{u"=1"_qs, u"OTHER=1"_qs}, {.chinese = true, .updatePdf = false}},
        {{u"LANGUAGE="_qs}, {.chinese = false, .updatePdf = false}}};
    for (const auto& [words, options] : cases) {
        EXPECT_EQ(ParseUpdaterCommandLine(words), options) << words.join(u' ').toStdString();
    }
}

}  // namespace
}  // namespace zdupdate
