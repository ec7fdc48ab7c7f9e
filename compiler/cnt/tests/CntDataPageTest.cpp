/*
 * Pins down the word layout of a CNT page and the rules its accessors keep, by writing through one
 * accessor and reading back through another or through raw words. Several tests start from a blank
 * page and compare whole pages, so that a stray write shows up. The checksum and swap tests fill a
 * page with pseudo-random words instead, so that mixed-up fields differ. No state is shared: each
 * test builds its own pages, and the helpers return them by value. Systems and carriers count from
 * 1, flag bits and tick entries from 0.
 */
#include "compiler/cnt/CntDataPage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace compile;

namespace {

// Adds modulo 2^32 with the checksum dword included, so a page whose checksum is up to date gives
// 0.
std::uint32_t dwordSum(const tagCntDataPage& page) {
    std::uint32_t sum = 0;
    for (std::size_t d = 0; d < CntPageDwords; ++d) {
        sum += page.GetDword(d);
    }
    return sum;
}

// A page as the core starts one.
tagCntDataPage newPage() {
    tagCntDataPage page;
    page.SetWord(CntWord::MachineValue78, 1);
    // 0x80 reads as racking direction 2 with code 0, the state the Racking test starts from.
    page.SetWord(CntWord::Racking, 0x80);
    return page;
}

// Every numbered word, every carrier record and a part of the stitch scope
// filled with values that differ from system to system.
tagCntDataPage scrambledPage(unsigned seed) {
    // The standard fixes this engine's output for a given seed, so the words of a failing page
    // come out the same on the next run.
    std::mt19937 random(seed);
    const auto word = [&] { return static_cast<std::uint16_t>(random()); };
    tagCntDataPage page;
    // The range also covers words outside the numbering. SetWord drops those writes, but each
    // still draws a number, so changing the bound shifts all values drawn later.
    for (std::size_t w = 0; w < 490; ++w) {
        page.SetWord(w, word());
    }
    for (int c = 1; c <= CntCarriers; ++c) {
        // The needles may be anything, but the system stays within 1 to 4 so that a swap has real
        // systems to rename: carrier 1 gets system 2, carrier 4 gets system 1.
        page.Carrier(c) = {.startNeedle = word(),
                           .endNeedle = word(),
                           .direction = word(),
                           .system = static_cast<std::uint16_t>(1 + c % 4)};
    }
    for (std::uint16_t k = 0; k < 10; ++k) {
        // C++ does not fix the order in which the three word() arguments are evaluated, so a
        // scrambled page is only good for comparing with itself or its copy, not with literal
        // values.
        page.StitchScope().Add(static_cast<std::uint16_t>(1 + k % 4), word(), word(), word());
    }
    return page;
}

}  // namespace

TEST(CntDataPage, SlotsAndTheCamCodeRule) {
    EXPECT_EQ(GetBedSlot(1, false), 0u);
    EXPECT_EQ(GetBedSlot(2, true), 3u);
    EXPECT_EQ(GetBedSlot(3, false), 4u);
    EXPECT_EQ(GetBedSlot(4, true), 7u);
    // System 9 falls back to slot 0, which is also the slot of system 1 back, so the result alone
    // cannot reveal a bad system. GetSelectSlot answers a bad system with a false value instead.
    EXPECT_EQ(GetBedSlot(9, true), 0u);
    EXPECT_EQ(GetSelectSlot(1, true, 1), 4u);
    EXPECT_EQ(GetSelectSlot(4, true, 0), 15u);
    EXPECT_FALSE(GetSelectSlot(0, true, 1));

    tagCntDataPage page;
    page.SetCamCode(2, true, 1);
    // Code 3 does not replace a code 1 that is already there. The same call works further down
    // because ClearCamCode has emptied the word first.
    page.SetCamCode(2, true, 3);
    EXPECT_EQ(page.GetCamCode(2, true), 1);
    // Cam codes are indexed by bed slot from word 47: system 2 front is slot 3, so word 50.
    EXPECT_EQ(page.GetWord(47 + 3), 1);
    page.ClearCamCode(2, true);
    page.SetCamCode(2, true, 3);
    EXPECT_EQ(page.GetCamCode(2, true), 3);
    page.SetCamCode(2, true, 1);  // 1 over 3 is written
    EXPECT_EQ(page.GetCamCode(2, true), 1);
    page.SetYarnMask(3, 0x81);
    EXPECT_EQ(page.image()[56], 0x81);
}

TEST(CntDataPage, EachAccessorWritesItsWord) {
    struct Case {
        std::string name;
        std::function<void(tagCntDataPage&)> set;
        std::size_t word;
    };
    // The false in the row cases stores the number as given; with true the word would hold 8
    // instead of 7.
    const std::vector<Case> cases = {
        {"PAT line s2 front", [](auto& p) { p.SetPatLine(2, true, 7); }, 3},
        {"select s3 back sel 0", [](auto& p) { p.SetSelectWord(3, false, 0, 7); }, 8 + 9},
        {"select s2 front sel 1", [](auto& p) { p.SetSelectWord(2, true, 1, 7); }, 8 + 6},
        {"action kind s4 back", [](auto& p) { p.SetActionKind(4, false, 7); }, 39 + 5},
        {"density s1 front", [](auto& p) { p.SetDensityNo(1, true, 7); }, 55 + 2},
        {"bed word s4 front", [](auto& p) { p.SetBedWord(4, true, 7); }, 137},
        {"row number s1", [](auto& p) { p.SetRowNo(1, 7, false); }, 80},
        {"row number s4", [](auto& p) { p.SetRowNo(4, 7, false); }, 83},
        {"word 236+s", [](auto& p) { p.SetSystemWord236(1, 7); }, 237},
        {"word 240+s", [](auto& p) { p.SetSystemWord240(4, 7); }, 244},
        {"word 249+s", [](auto& p) { p.SetSystemWord249(4, 7); }, 253},
        {"aux A", [](auto& p) { p.SetSystemAuxA(1, 7); }, 291},
        {"aux B", [](auto& p) { p.SetSystemAuxB(2, 7); }, 296},
        {"aux C", [](auto& p) { p.SetSystemAuxC(4, 7); }, 302},
        {"source row s1", [](auto& p) { p.SetSourceRow(1, 7, false); }, 303},
        {"source row s4", [](auto& p) { p.SetSourceRow(4, 7, false); }, 306},
        {"aux D", [](auto& p) { p.SetSystemAuxD(1, 7); }, 308},
        {"aux E", [](auto& p) { p.SetSystemAuxE(3, 7); }, 314},
        {"aux F", [](auto& p) { p.SetSystemAuxF(4, 7); }, 319},
        {"aux G", [](auto& p) { p.SetSystemAuxG(1, 7); }, 482},
        {"aux H", [](auto& p) { p.SetSystemAuxH(4, 7); }, 489},
    };
    for (const Case& c : cases) {
        tagCntDataPage page;
        c.set(page);
        tagCntDataPage expected;
        expected.SetWord(c.word, 7);
        // Comparing whole pages catches an accessor that writes a second word as well. It would
        // also pass if both writes were dropped, so the next check makes sure that the 7 really
        // arrived.
        EXPECT_EQ(page, expected) << c.name;
        EXPECT_EQ(page.GetWord(c.word), 7) << c.name;
    }
}

TEST(CntDataPage, BitsAndWordsOutsideTheNumbering) {
    tagCntDataPage page;
    page.SetSystemFlag(3, true);
    page.SetFlagBit(15, true);
    page.MarkYarnUsed(5);
    page.MarkYarnUsed(5);
    // System s owns bit s - 1 here, so system 3 gives 0b100. SetFlagBit counts from 0 but
    // MarkYarnUsed from 1, so yarn 5 is bit 4, and marking it twice leaves it set.
    EXPECT_EQ(page.GetWord(138), 0b100);
    EXPECT_EQ(page.GetWord(143), 0x8000);
    EXPECT_EQ(page.GetDword(CntWord::YarnsUsedDword), 0b10000u);
    EXPECT_TRUE(page.GetSystemFlag(3));
    EXPECT_FALSE(page.GetSystemFlag(2));
    page.SetSystemFlag(3, false);
    EXPECT_EQ(page.GetWord(138), 0);

    // Words between and behind the numbered ranges, and systems outside 1-4,
    // neither write nor read anything.
    const tagCntDataPage untouched = page;
    for (const std::size_t word : std::vector<std::size_t>{320, 400, 479, 490}) {
        page.SetWord(word, 9);
        EXPECT_EQ(page.GetWord(word), 0) << word;
    }
    // The dword count used as an index is one past the last dword.
    page.SetDword(CntPageDwords, 9);
    page.SetRowNo(5, 9, false);
    page.SetSystemAuxA(0, 9);
    page.SetSystemFlag(5, true);
    page.MarkYarnUsed(0);
    // Yarns 1 to 32 fill the dword. Yarns 0 and 33 would need a shift by -1 or 32, which C++
    // leaves undefined, so they have to be ignored.
    page.MarkYarnUsed(33);
    // The page still holds flag bit 15 and yarn 5, so a call that cleared something would be
    // noticed too.
    EXPECT_EQ(page, untouched);
    EXPECT_EQ(page.GetSystemAuxH(5), 0);
}

// The last argument chooses between the row number and the stored word. A stored 0 means no row,
// which is why row 0 is kept as 1 and reads back as 1 - 1 = 0.
TEST(CntDataPage, RowsAreStoredPlusOne) {
    tagCntDataPage page;
    page.SetRowNo(2, 9, true);
    page.SetSourceRow(3, 0, true);
    EXPECT_EQ(page.GetRowNo(2, false), 10);
    EXPECT_EQ(page.GetRowNo(2, true), 9);
    EXPECT_EQ(page.GetSourceRow(3, false), 1);
    EXPECT_EQ(page.GetSourceRow(3, true), 0);
    EXPECT_EQ(page.GetSourceRow(1, true), 0xFFFF);  // none
}

// An unset source row reads as 0 - 1 = 0xFFFF and would win any maximum, so systems without a row
// have to be left out before comparing.
TEST(CntDataPage, MaxSourceRowSkipsSystemsWithoutOne) {
    tagCntDataPage page;
    EXPECT_EQ(page.GetMaxSourceRow(), 0);
    page.SetSourceRow(1, 4, true);
    page.SetSourceRow(3, 11, true);
    EXPECT_EQ(page.GetMaxSourceRow(), 11);
    // Row 0 replaces 11 in system 3, so the maximum falls back to the 4 of system 1; it follows
    // the present rows and is not a running peak.
    page.SetSourceRow(3, 0, true);
    EXPECT_EQ(page.GetMaxSourceRow(), 4);
}

TEST(CntDataPage, CheckSumMakesTheImageSumToZero) {
    tagCntDataPage zero;
    zero.UpdateCheckSum();
    EXPECT_EQ(zero.GetDword(CntWord::CheckSumDword), 0u);

    tagCntDataPage page = scrambledPage(7);
    page.UpdateCheckSum();
    EXPECT_EQ(dwordSum(page), 0u);
    for (const std::size_t word : std::vector<std::size_t>{0, 100, 282, 283, 289}) {
        // The cast may wrap at 16 bits, but adding 0x1234 still changes the word, so the old
        // checksum can no longer fit.
        page.SetWord(word, static_cast<std::uint16_t>(page.GetWord(word) + 0x1234));
        EXPECT_NE(dwordSum(page), 0u) << word;
        // SetWord leaves the checksum as it was, so UpdateCheckSum has to be called again after a
        // change.
        page.UpdateCheckSum();
        EXPECT_EQ(dwordSum(page), 0u) << word;
    }
    // The compile-side words never reach the sum.
    const std::uint32_t sum = page.GetDword(CntWord::CheckSumDword);
    // Aux H of system 4 is word 489, which makes this word 487, behind the dwords that are summed.
    page.SetSystemAuxH(2, 0x4321);
    page.UpdateCheckSum();
    EXPECT_EQ(page.GetDword(CntWord::CheckSumDword), sum);
}

TEST(CntDataPage, Racking) {
    tagCntDataPage page = newPage();
    EXPECT_EQ(page.GetRackingDirection(), 2);
    EXPECT_EQ(page.GetRackingCode(), 0);
    page.SetWord(CntWord::Racking, 0xC0);
    EXPECT_EQ(page.GetRackingDirection(), 1);
    // Starting from 0x80, adding bit 6 turns direction 2 into 1, and adding bit 8 as well turns it
    // into 0.
    page.SetWord(CntWord::Racking, 0x1C0);
    EXPECT_EQ(page.GetRackingDirection(), 0);

    page.SetWord(CntWord::Racking, 0x80);
    // Each code is set over the one before, so the setter has to remove the old code and keep the
    // direction.
    for (const int code : {1, 2, 3}) {
        page.SetRackingCode(code);
        EXPECT_EQ(page.GetRackingCode(), code);
        EXPECT_EQ(page.GetRackingDirection(), 2);
    }
    // Code 3 is stored as 4 on top of the direction: 0x80 + 4 = 0x84.
    EXPECT_EQ(page.GetWord(CntWord::Racking), 0x84);
    // 4 is none of the three codes and takes the code away again, leaving the bare direction.
    page.SetRackingCode(4);
    EXPECT_EQ(page.GetWord(CntWord::Racking), 0x80);
}

TEST(CntDataPage, SystemTests) {
    struct Case {
        std::string name;
        std::function<void(tagCntDataPage&)> set;
        bool empty, selectEmpty, yarnOnly, noYarnAction;
    };
    // Bit 15 of a select word makes a system not empty but is not a selected needle; that
    // separates IsSystemEmpty from IsSystemSelectEmpty. Action without yarn needs an action kind
    // other than 3 and a needle in selector 1, with no cam code and nothing in selector 0. The
    // rows named with "..." break these conditions one at a time.
    const std::vector<Case> cases = {
        {"nothing", [](auto&) {}, true, true, false, false},
        {"bit 15 only, no yarn", [](auto& p) { p.SetSelectWord(2, true, 1, 0x8000); }, false, true,
         false, false},
        {"yarn and bit 15",
         [](auto& p) {
             p.SetYarnMask(2, 1);
             p.SetSelectWord(2, false, 0, 0x8000);
         },
         false, true, true, false},
        {"yarn and a needle",
         [](auto& p) {
             p.SetYarnMask(2, 1);
             // Bit 0 next to bit 15 is a real needle, so the system is no longer yarn-only.
             p.SetSelectWord(2, false, 0, 0x8001);
         },
         false, false, false, false},
        {"knits a needle without yarn",
         [](auto& p) {
             p.SetActionKind(2, false, 4);
             p.SetSelectWord(2, false, 1, 0x0002);
         },
         false, false, false, true},
        {"... with a cam code",
         [](auto& p) {
             p.SetActionKind(2, false, 4);
             p.SetSelectWord(2, false, 1, 0x0002);
             p.SetCamCode(2, true, 100);
         },
         false, false, false, false},
        {"... with selector 0",
         [](auto& p) {
             p.SetActionKind(2, true, 1);
             p.SetSelectWord(2, true, 1, 0x0002);
             // The entry is on the other bed and holds only bit 15, yet it is enough to rule out
             // action without yarn.
             p.SetSelectWord(2, false, 0, 0x8000);
         },
         false, false, false, false},
        {"... on bit 15 alone",
         [](auto& p) {
             p.SetActionKind(2, true, 1);
             p.SetSelectWord(2, true, 1, 0x8000);
         },
         false, true, false, false},
        {"... with action kind 3",
         [](auto& p) {
             p.SetActionKind(2, true, 3);
             p.SetSelectWord(2, true, 1, 0x0002);
         },
         false, false, false, false},
    };
    for (const Case& c : cases) {
        tagCntDataPage page;
        c.set(page);
        EXPECT_EQ(page.IsSystemEmpty(2), c.empty) << c.name;
        // Only system 2 is ever filled, so the page-wide answer has to follow that one system.
        EXPECT_EQ(page.IsPageEmpty(), c.empty) << c.name;
        EXPECT_EQ(page.IsSystemSelectEmpty(2), c.selectEmpty) << c.name;
        EXPECT_EQ(page.IsSystemYarnOnly(2), c.yarnOnly) << c.name;
        // Empty systems do not stand in the way of a yarn-only page. A blank page therefore passes
        // here, although IsSystemYarnOnly is false for each of its systems.
        EXPECT_EQ(page.IsPageYarnOnly(), c.empty || c.yarnOnly) << c.name;
        EXPECT_EQ(page.IsSystemNoYarnAction(2), c.noYarnAction) << c.name;
        EXPECT_EQ(page.HasNoYarnAction(), c.noYarnAction) << c.name;
    }
}

// Each field that makes a system work, on each bed of each system, makes
// that system and no other one not empty.
TEST(CntDataPage, EachWorkingFieldMakesItsSystemNotEmpty) {
    // Yarn belongs to no bed, so its entry ignores that argument. Its mask sets only bit 31 and
    // selector 1 only bit 15, so a check that dropped the top bit would take the system for empty.
    const std::vector<std::pair<std::string, std::function<void(tagCntDataPage&, int, bool)>>>
        fields{
            {"action kind", [](auto& p, int s, bool f) { p.SetActionKind(s, f, 1); }},
            {"cam code", [](auto& p, int s, bool f) { p.SetCamCode(s, f, 2); }},
            {"selector 1", [](auto& p, int s, bool f) { p.SetSelectWord(s, f, 1, 0x8000); }},
            {"selector 0", [](auto& p, int s, bool f) { p.SetSelectWord(s, f, 0, 0x0001); }},
            {"yarn", [](auto& p, int s, bool) { p.SetYarnMask(s, 0x80000000); }},
        };
    for (const auto& [name, set] : fields) {
        for (int system = 1; system <= CntMaxSystems; ++system) {
            for (const bool front : {false, true}) {
                tagCntDataPage page;
                set(page, system, front);
                // The range goes one past each end because systems 0 and CntMaxSystems + 1 must
                // read as empty whichever system is filled.
                for (int other = 0; other <= CntMaxSystems + 1; ++other) {
                    EXPECT_EQ(page.IsSystemEmpty(other), other != system)
                        << name << " of system " << system << (front ? " front" : " back")
                        << ", asked of system " << other;
                }
            }
        }
    }
}

TEST(CntDataPage, PageTests) {
    tagCntDataPage page;
    EXPECT_FALSE(page.HasActionKind2());
    EXPECT_FALSE(page.HasActionKind3());
    page.SetActionKind(4, false, 2);
    // Cam code 4 counts as action kind 3: system 3 passes IsSystemActionKind3 below although its
    // action kind is never set.
    page.SetCamCode(3, true, 4);
    EXPECT_TRUE(page.IsSystemActionKind2(4));
    EXPECT_TRUE(page.HasActionKind2());
    EXPECT_FALSE(page.IsSystemActionKind3(4));
    EXPECT_TRUE(page.IsSystemActionKind3(3));
    EXPECT_TRUE(page.HasActionKind3());
    EXPECT_TRUE(page.HasCamCode(3, true));
    EXPECT_FALSE(page.HasCamCode(3, false));

    // Each system has two neighbouring bits, starting at 2 * (s - 1): system 4 starts at bit 6,
    // and the second bit of system 2 is bit 3.
    page.SetWord(CntWord::SystemMarks, 0b0100'0000);  // system 4, first bit
    EXPECT_TRUE(page.HasSystemFlagBit0());
    EXPECT_FALSE(page.HasSystemFlagBit1());
    page.SetWord(CntWord::SystemMarks, 0b0000'1000);  // system 2, second bit
    EXPECT_FALSE(page.HasSystemFlagBit0());
    EXPECT_TRUE(page.HasSystemFlagBit1());
}

TEST(CntDataPage, ApplyDefaults) {
    tagCntDataPage page;
    page.SetWord(CntWord::MachineValue72, 5);
    page.SetYarnMask(1, 1);
    page.SetDensityNo(1, true, 8);
    page.SetYarnMask(3, 1);  // beyond the systems of the machine
    // Defaults only fill zeros. Word 72 keeps its 5 and the front density of system 1 its 8, while
    // the other words listed below go from 0 to 1.
    page.ApplyDefaults(2);

    for (const std::size_t word : std::vector<std::size_t>{69, 70, 71, 73, 74, 75, 78, 79, 84}) {
        EXPECT_EQ(page.GetWord(word), 1) << word;
    }
    EXPECT_EQ(page.GetWord(CntWord::MachineValue72), 5);
    // Word 76 has neighbours that are filled but gets no default itself.
    EXPECT_EQ(page.GetWord(76), 0);
    EXPECT_EQ(page.GetDensityNo(1, true), 8);
    // Beds are filled one by one: the back gets 1 although the front already had a value.
    EXPECT_EQ(page.GetDensityNo(1, false), 1);
    EXPECT_EQ(page.GetDensityNo(2, false), 0);  // an empty system
    EXPECT_EQ(page.GetDensityNo(3, false), 0);
}

TEST(CntDataPage, ClearIdleActionKind) {
    struct Case {
        std::uint16_t select1, cam, kindAfter;
    };
    // The action kind goes when selector 1 holds bit 15 alone and a cam code such as 1 or 5 is
    // set. Cam code 4, no cam code, or a needle as in 0x8001 keeps it.
    const Case cases[] = {
        {0x8000, 1, 0}, {0x8000, 5, 0}, {0x8000, 4, 1}, {0x8000, 0, 1}, {0x8001, 2, 1},
    };
    for (const Case& c : cases) {
        tagCntDataPage page;
        page.SetActionKind(3, false, 1);
        page.SetSelectWord(3, false, 1, c.select1);
        page.SetCamCode(3, false, c.cam);
        page.ClearIdleActionKind(3, false);
        EXPECT_EQ(page.GetActionKind(3, false), c.kindAfter) << c.select1 << ' ' << c.cam;
    }
}

TEST(CntDataPage, SystemSummary) {
    tagCntDataPage page;
    // The values all differ, so a summary field filled from the wrong word shows up.
    page.SetYarnMask(1, 0x12);
    page.SetDensityNo(1, true, 3);
    page.SetDensityNo(1, false, 4);
    page.SetSystemWord236(1, 5);
    page.SetRowNo(1, 6, true);
    page.SetPatLine(1, true, 8);
    page.SetActionKind(1, true, 1);
    page.SetCamCode(1, false, 2);
    page.SetSelectWord(1, true, 1, 0x11);
    page.SetSelectWord(1, false, 0, 0x22);

    const tagSystemSummary summary = page.GetSystemSummary(0);  // taken as system 1
    EXPECT_EQ(summary.yarnMask, 0x12u);
    EXPECT_EQ(summary.densityFront, 3);
    EXPECT_EQ(summary.densityBack, 4);
    EXPECT_EQ(summary.word236, 5);
    // The summary carries the stored word, row 6 plus one, and not the row number.
    EXPECT_EQ(summary.rowWord, 7);
    EXPECT_EQ(summary.front.patLine, 8);
    EXPECT_EQ(summary.front.actionKind, 1);
    EXPECT_EQ(summary.front.select1, 0x11);
    EXPECT_EQ(summary.back.camCode, 2);
    EXPECT_EQ(summary.back.select0, 0x22);
    EXPECT_EQ(summary.back.patLine, 0);
}

TEST(CntDataPage, SwappingASystemWithItselfChangesNothing) {
    for (const int system : {1, 2, 3, 4}) {
        tagCntDataPage page = scrambledPage(static_cast<unsigned>(system));
        const tagCntDataPage before = page;
        // Catches an exchange that destroys a value when both sides are the same word, as an XOR
        // swap would.
        page.SwapSystems(system, system);
        EXPECT_EQ(page, before) << system;
    }
    // A system outside 1-4 swaps nothing either.
    tagCntDataPage page = scrambledPage(5);
    const tagCntDataPage before = page;
    // One valid system is not enough: system 2 must stay as it is too.
    page.SwapSystems(0, 2);
    EXPECT_EQ(page, before);
}

TEST(CntDataPage, SwapExchangesEveryPerSystemField) {
    using Field = std::function<std::uint32_t(const tagCntDataPage&, int)>;
    // A per-system field added to the page needs a row here. If SwapSystems left it out, the swap
    // back at the end would not notice, since the field would be unchanged both times.
    const std::vector<std::pair<std::string, Field>> fields = {
        {"PAT front", [](auto& p, int s) { return p.GetPatLine(s, true); }},
        {"PAT back", [](auto& p, int s) { return p.GetPatLine(s, false); }},
        {"select front 1", [](auto& p, int s) { return p.GetSelectWord(s, true, 1); }},
        {"select front 0", [](auto& p, int s) { return p.GetSelectWord(s, true, 0); }},
        {"select back 1", [](auto& p, int s) { return p.GetSelectWord(s, false, 1); }},
        {"select back 0", [](auto& p, int s) { return p.GetSelectWord(s, false, 0); }},
        {"yarns", [](auto& p, int s) { return p.GetYarnMask(s); }},
        {"kind front", [](auto& p, int s) { return p.GetActionKind(s, true); }},
        {"kind back", [](auto& p, int s) { return p.GetActionKind(s, false); }},
        {"cam front", [](auto& p, int s) { return p.GetCamCode(s, true); }},
        {"cam back", [](auto& p, int s) { return p.GetCamCode(s, false); }},
        {"density front", [](auto& p, int s) { return p.GetDensityNo(s, true); }},
        {"density back", [](auto& p, int s) { return p.GetDensityNo(s, false); }},
        {"bed word front", [](auto& p, int s) { return p.GetBedWord(s, true); }},
        {"bed word back", [](auto& p, int s) { return p.GetBedWord(s, false); }},
        {"row", [](auto& p, int s) { return p.GetRowNo(s, false); }},
        {"source row", [](auto& p, int s) { return p.GetSourceRow(s, false); }},
        {"flag 138", [](auto& p, int s) { return p.GetSystemFlag(s); }},
        {"bit 145", [](auto& p, int s) { return (p.GetWord(145) >> (s + 3)) & 1U; }},
        {"236", [](auto& p, int s) { return p.GetSystemWord236(s); }},
        {"240", [](auto& p, int s) { return p.GetSystemWord240(s); }},
        {"249", [](auto& p, int s) { return p.GetSystemWord249(s); }},
        {"A", [](auto& p, int s) { return p.GetSystemAuxA(s); }},
        {"B", [](auto& p, int s) { return p.GetSystemAuxB(s); }},
        {"C", [](auto& p, int s) { return p.GetSystemAuxC(s); }},
        {"D", [](auto& p, int s) { return p.GetSystemAuxD(s); }},
        {"E", [](auto& p, int s) { return p.GetSystemAuxE(s); }},
        {"F", [](auto& p, int s) { return p.GetSystemAuxF(s); }},
        {"G", [](auto& p, int s) { return p.GetSystemAuxG(s); }},
        {"H", [](auto& p, int s) { return p.GetSystemAuxH(s); }},
    };
    const tagCntDataPage before = scrambledPage(11);
    tagCntDataPage page = before;
    page.SwapSystems(1, 3);
    for (const auto& [name, get] : fields) {
        EXPECT_EQ(get(page, 1), get(before, 3)) << name;
        EXPECT_EQ(get(page, 3), get(before, 1)) << name;
        // Systems 2 and 4 take no part in the swap and show that it does not reach past the two it
        // was given.
        EXPECT_EQ(get(page, 2), get(before, 2)) << name;
        EXPECT_EQ(get(page, 4), get(before, 4)) << name;
    }
    // Page-wide words and the other bits of the flag words stay.
    EXPECT_EQ(page.GetWord(CntWord::SystemMarks), before.GetWord(CntWord::SystemMarks));
    // 0xFF0F leaves out bits 4 to 7, one for each system. 0xFFFA on the next line leaves out bits
    // 0 and 2, the flags of systems 1 and 3.
    EXPECT_EQ(page.GetWord(145) & 0xFF0F, before.GetWord(145) & 0xFF0F);
    EXPECT_EQ(page.GetWord(138) & 0xFFFA, before.GetWord(138) & 0xFFFA);
    EXPECT_EQ(page.GetWord(CntWord::FollowUpCode), before.GetWord(CntWord::FollowUpCode));
    EXPECT_EQ(page.GetWord(CntWord::Overlap), before.GetWord(CntWord::Overlap));

    // The arguments are reversed on purpose: their order must not matter, and a second swap has to
    // undo the first for the whole page.
    page.SwapSystems(3, 1);
    EXPECT_EQ(page, before);
}

TEST(CntDataPage, SwapRenamesTicksCarriersAndScopes) {
    tagCntDataPage page;
    // The system goes in from bit 8 and the carrier in the low bits, both less one: system 4 with
    // carrier 8 gives 0xC000 | 0x300 | 7 = 0xC307.
    const auto tick = [](int system, int carrier) {
        return tagIntarsiaTick{
            .Code = static_cast<std::uint16_t>(0xC000 | (system - 1) << 8 | (carrier - 1)),
            .Needle = 40};
    };
    page.SetTick(TickTable::First, 0, tick(2, 1));
    page.SetTick(TickTable::First, 1, tick(3, 5));
    page.SetTick(TickTable::First, 2, tick(4, 2));
    // 0x5555 in both words is the end mark, which a swap must not mistake for a tick with a system
    // to rename.
    page.SetTick(TickTable::First, 3, {.Code = 0x5555, .Needle = 0x5555});
    page.SetTick(TickTable::Second, 11, tick(4, 8));
    page.Carrier(1).system = 2;
    page.Carrier(8).system = 4;
    page.Carrier(5).system = 1;
    // This refers to the block inside the page, so the checks after the swap see the renamed
    // entries.
    tagStitchScopeBlock& scope = page.StitchScope();
    // The first argument is the system and the last is the value GetValue returns for it.
    scope.Add(2, 1, 10, 3);
    scope.Add(4, 1, 10, 5);
    scope.Add(1, 1, 10, 6);

    page.SwapSystems(4, 2);

    // Only the system part changes, from 0xC100 to 0xC300; carrier 1 and needle 40 stay with the
    // tick.
    EXPECT_EQ(page.GetTick(TickTable::First, 0), tick(4, 1));
    EXPECT_EQ(page.GetTick(TickTable::First, 1), tick(3, 5));
    EXPECT_EQ(page.GetTick(TickTable::First, 2), tick(2, 2));
    EXPECT_TRUE(page.GetTick(TickTable::First, 3).IsEndMark());
    // Entry 4 was never written and must not become a tick through the swap.
    EXPECT_TRUE(page.GetTick(TickTable::First, 4).IsUnused());
    EXPECT_EQ(page.GetTick(TickTable::Second, 11), tick(2, 8));
    // The Second table starts at word 146 with two words per entry, so the code of entry 11 is at
    // 146 + 2 * 11 = 168.
    EXPECT_EQ(page.GetWord(146 + 22), tick(2, 8).Code);
    EXPECT_EQ(page.Carrier(1).system, 4);
    EXPECT_EQ(page.Carrier(8).system, 2);
    EXPECT_EQ(page.Carrier(5).system, 1);
    // A carrier without a system holds 0 and keeps it.
    EXPECT_EQ(page.Carrier(2).system, 0);
    EXPECT_EQ(scope.GetValue(4), 3);
    EXPECT_EQ(scope.GetValue(2), 5);
    EXPECT_EQ(scope.GetValue(1), 6);
}

TEST(CntDataPage, TicksAndCarriersOutsideTheirLists) {
    tagCntDataPage page;
    // The Second table has entries 0 to 11, so 12 is one past its end and the write is dropped.
    page.SetTick(TickTable::Second, 12, {.Code = 1, .Needle = 1});
    EXPECT_EQ(page, tagCntDataPage{});
    EXPECT_TRUE(page.GetTick(TickTable::First, 20).IsUnused());
    EXPECT_EQ(tagCntDataPage::TickCount(TickTable::First), 20u);
    EXPECT_EQ(tagCntDataPage::TickCount(TickTable::Second), 12u);
    EXPECT_EQ(page.Carrier(1), tagCarrierPair{});
    // A blank carrier record is not all zero: 0xFFFF sets an unset start needle apart from needle
    // 0.
    EXPECT_EQ(page.Carrier(1).startNeedle, 0xFFFF);
    // Carrier returns a reference, and number 9 falls back to carrier 1, so writing through it
    // would change the record of carrier 1.
    EXPECT_EQ(&page.Carrier(9), &page.Carrier(1));
}
