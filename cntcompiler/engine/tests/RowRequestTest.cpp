/*
 * Pins down what survives when pending pass state is started over. NextRowRequest gets a request
 * with fields already set, or a fresh one with an oversized row, and the tests read back what was
 * cleared, set or carried along. ResetPageImage gets a page filled with one byte value, so that a
 * kept byte can be told from a cleared one.
 */
#include "cntcompiler/engine/RowRequest.h"

#include <gtest/gtest.h>

namespace pellok {
namespace {

TEST(RowRequest, NextRowRequestNamesTheRowAndKeepsTheYarnStops) {
    tagCntRowRequest request;
    request.systems[0].frontLine = 7;
    request.systems[2].carrierMask = 3;
    request.systems[3].shownRow = 41;
    request.systems[3].sourceRow = 42;
    request.systems[3].frontLine = 9;
    request.passRack = 15;
    request.intarsiaMark = PassMarkSet;
    request.bothBedsMark = PassMarkSet;
    request.cycleFirstPage = 12;
    request.noRacking[1] = 1;
    request.yarnStops[0] = 0x85;

    // Row 10 with 2 hidden rows gives shownRow 10 - 2 = 8, while sourceRow stays 10.
    NextRowRequest(request, 10, 2);

    for (int system = 1; system <= 3; ++system) {
        const auto& entry = request.System(system);
        EXPECT_EQ(entry.shownRow, 8);
        EXPECT_EQ(entry.sourceRow, 10);
        EXPECT_EQ(entry.frontLine, 0);
        EXPECT_EQ(entry.carrierMask, 0);
    }
    // System counts from 1, so System(3) is entry 2 and this entry lies behind it: its row numbers
    // are carried over, but its line is cleared.
    EXPECT_EQ(request.systems[3].shownRow, 41);
    EXPECT_EQ(request.systems[3].sourceRow, 42);
    EXPECT_EQ(request.systems[3].frontLine, 0);
    EXPECT_EQ(request.passRack, 0);
    EXPECT_EQ(request.intarsiaMark, PassMarkNone);
    EXPECT_EQ(request.bothBedsMark, PassMarkNone);
    EXPECT_EQ(request.cycleFirstPage, 0);
    EXPECT_EQ(request.noRacking[1], 0);
    EXPECT_EQ(request.yarnStops[0], 0x85);
}

TEST(RowRequest, NextRowRequestSaturatesRowsBeyondTheWord) {
    tagCntRowRequest request;
    // 70000 - 1 = 69999 is still above 65535, so both fields are clamped; a plain cut to 16 bits
    // would give 4463 and 4464.
    NextRowRequest(request, 70000, 1);

    EXPECT_EQ(request.System(1).shownRow, 65535);
    EXPECT_EQ(request.System(1).sourceRow, 65535);
}

TEST(RowRequest, ResetPageImageKeepsTheCarriedBytes) {
    cntfile::CntRecord filled;
    filled.fill(0x33);
    cntfile::tagPellokCntPage image = cntfile::tagPellokCntPage::FromBytes(filled);

    ResetPageImage(image);

    const cntfile::CntRecord page = image.ToBytes();
    // The whole record is walked, so a byte that starts to be kept or set fails the zero check
    // until it is listed.
    for (std::size_t at = 0; at < page.size(); ++at) {
        SCOPED_TRACE(at);
        switch (at) {
            case 97:
            case 102:
            case 103:
            case 104:
            case 125:
                EXPECT_EQ(page[at], 0x33);
                break;
            case 113:
            case 126:
                EXPECT_EQ(page[at], PassMarkNone);
                break;
            case 127:
                EXPECT_EQ(page[at], 1);
                break;
            default:
                EXPECT_EQ(page[at], 0);
        }
    }
}

}  // namespace
}  // namespace pellok
