/*
 * Checks the signature test, the page conversion and the unpacking of packs against bytes worked
 * out by hand. RaynenSet builds the input in memory, where a yarn block belongs to the page added
 * just before it, and FilesOf hands the result to ChangeToCNT_RN. Layout tests compare whole
 * 128-byte pages, so a byte changed by mistake shows up as well as one left out. The refusal tests
 * spoil one thing at a time in otherwise good input.
 */
#include "flatmachine/convert/RaynenConversion.h"
#include "flatmachine/convert/RaynenFiles.h"
#include "flatmachine/tests/RaynenFiles.h"

#include "cntformat/CntFile.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using cntfile::Bytes;
using raynentest::RaynenSet;
using raynentest::YarnEntry;
using velmar::ChangeToCNT_RN;
using velmar::RaynenFileSet;

// The PRM bytes are arbitrary; they serve to show that the file comes through unchanged.
RaynenFileSet FilesOf(const RaynenSet& set) {
    return {.cnt = set.Cnt(), .pat = RaynenSet::Pat(), .yar = set.Yar(), .prm = {1, 2, 3}};
}

// Page 0 is the header record, so the pages added to a set start at 1. The result is a view, so
// `cnt` must outlive it.
std::span<const std::uint8_t> PageOf(const Bytes& cnt, std::size_t page) {
    return std::span(cnt).subspan(page * cntfile::CntRecordBytes, cntfile::CntRecordBytes);
}

Bytes BytesOf(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

// A page by value, for whole-page comparisons.
using Page = std::array<std::uint8_t, cntfile::CntRecordBytes>;

// std::span has no operator==, whereas std::array compares by value.
Page CopyOf(std::span<const std::uint8_t> page) {
    Page copy{};
    std::copy(page.begin(), page.end(), copy.begin());
    return copy;
}

TEST(RaynenSignature, IsFoundInAnyCaseWithinTheFirst128Bytes) {
    struct Case {
        const char* name;
        std::size_t at;
        const char* word;
        std::size_t size;
        bool found;
    };
    // Offset 121 is the last one accepted. At 122 the word would still end inside the 128-byte
    // window, at byte 127, and yet must not be found.
    for (const Case& c :
         {Case{.name = "lower case at 0", .at = 0, .word = "raynen", .size = 6, .found = true},
          Case{.name = "last place", .at = 122 - 1, .word = "RAYNEN", .size = 200, .found = true},
          Case{.name = "too far", .at = 122, .word = "Raynen", .size = 200, .found = false},
          Case{.name = "cut short", .at = 0, .word = "Rayne", .size = 5, .found = false}}) {
        // The filler must not contain the maker's name, and `size` must leave room for the word at
        // `at`.
        Bytes head(c.size, 'x');
        std::copy_n(c.word, std::strlen(c.word), head.begin() + static_cast<long>(c.at));
        EXPECT_EQ(velmar::HasRaynenSignature(head), c.found) << c.name;
        const QString path = vektest::scratchFolder() + u"/signed.CNT"_qs;
        // The same bytes go through a file, so the test on a path and the test on a buffer must
        // agree.
        vektest::writeFile(path, QByteArray(reinterpret_cast<const char*>(head.data()),
                                            static_cast<qsizetype>(head.size())));
        EXPECT_EQ(velmar::IsRaynenCntFile(path), c.found) << c.name;
    }
    EXPECT_FALSE(velmar::IsRaynenCntFile(vektest::scratchFolder() + u"/missing.CNT"_qs));
    // A folder exists but is no regular file, so it is refused like a missing one.
    EXPECT_FALSE(velmar::IsRaynenCntFile(vektest::scratchFolder()));
}

TEST(RaynenConversion, WritesOurHeaderWithAChecksumThatSumsToZero) {
    RaynenSet set;
    set.AddPage(0x5A);
    set.AddPage(0xA7);
    const auto converted = ChangeToCNT_RN(FilesOf(set), 2);
    ASSERT_TRUE(converted);
    Page header{};
    header[0] = 'Z';
    header[1] = 'D';
    header[4] = 1;
    header[16] = 2;
    const Page written = CopyOf(PageOf(converted->cnt, 0));
    // The four checksum bytes are taken from the result, as they depend on the rest of the file.
    // HasValidCntChecksum below judges them instead.
    std::copy_n(written.begin() + 8, 4, header.begin() + 8);
    EXPECT_EQ(written, header);
    EXPECT_TRUE(cntfile::HasValidCntChecksum(converted->cnt));
    // The header is replaced in place and no page is added or dropped: three records of 128 bytes,
    // 384 in all.
    EXPECT_EQ(converted->cnt.size(), set.Cnt().size());
    EXPECT_EQ(converted->prm, (Bytes{1, 2, 3}));
}

TEST(RaynenConversion, RewritesEachPageByTheTableForTheSystems) {
    RaynenSet set;
    // The page is filled with 0x11 and then given distinct values at the offsets the conversion
    // reads, so an expected 0x11 below means a byte left alone.
    const std::span<std::uint8_t> source = set.AddPage(0x11);
    source[119] = 0xC3;  // 5 and 127: & 0x7F
    source[117] = 0x42;  // 9, then 29 and 49 by the systems
    source[121] = 0x85;
    source[122] = 0x86;
    source[114] = 0x77;  // 108 with three systems
    source[108] = 0x66;
    // With 0x02 in byte 82, that byte takes the 0x10 of byte 81. With 0x01 in byte 85, nothing
    // comes over from byte 84, and 85 ends as 0x04 | 0x80 = 0x84 from bytes 104 and 105.
    source[80 + 1] = 0x10;  // flagged triple: its high byte
    source[80 + 2] = 0x02;
    source[83 + 1] = 0x20;  // unflagged
    source[83 + 2] = 0x01;
    source[104] = 0x02;  // bit 2 of 85
    source[105] = 0x14;  // k = 4: bit 7 of 85
    source[120] = 0x83;  // k = 3: bit 4 of 99
    source[99] = 0x99;   // to 125
    // Each byte holds its own offset, so the result shows where it came from: byte 109 must
    // receive 123, and byte 112 must receive 126.
    for (std::size_t at = 123; at < 127; ++at) {
        source[at] = static_cast<std::uint8_t>(at);
    }
    // The word at 109 is the offset of the page's yarn block, and 0 means none. Left at the fill
    // value it would point past the yarn file and the set would be refused.
    platform::storeLe16(source, 109, 0);
    const Page original = CopyOf(source);

    for (const int systems : {1, 2, 3}) {
        const auto converted = ChangeToCNT_RN(FilesOf(set), systems);
        ASSERT_TRUE(converted);
        const Page page = CopyOf(PageOf(converted->cnt, 1));
        // Starts as the source page, so every byte not named below has to come through unchanged.
        Page expected = original;
        expected[5] = 0x43;
        expected[9] = 0x42;
        // Byte 117 is copied once per system: to 9, with two systems also to 29, with three also
        // to 49.
        expected[29] = systems >= 2 ? 0x42 : 0x11;
        expected[49] = systems >= 3 ? 0x42 : 0x11;
        expected[15] = 0x05;
        expected[19] = 0x06;
        expected[82] = 0x10;
        expected[85] = 0x04 | 0x80;
        expected[88] = expected[91] = expected[98] = 0;
        expected[99] = 0x10;
        expected[104] = expected[105] = expected[106] = 0;
        // Byte 114 replaces 108 for three systems only; otherwise 108 keeps its own 0x66.
        expected[108] = systems == 3 ? 0x77 : 0x66;
        for (std::size_t at = 109; at < 113; ++at) {
            expected[at] = static_cast<std::uint8_t>(at + 14);
        }
        // 0x80 marks a page without yarn entries; the yarn test below expects 0x81 for one that
        // has them.
        expected[113] = 0x80;
        expected[114] = expected[115] = 0;
        std::fill(expected.begin() + 117, expected.begin() + 125, 0);
        expected[125] = 0x99;
        expected[126] = 0x80;
        expected[127] = 0x43;
        EXPECT_EQ(page, expected) << systems << " systems";
    }
}

TEST(RaynenConversion, TurnsYarnBlocksIntoYtxRecordsAndPagePairs) {
    RaynenSet set;
    set.AddPage();
    // Odd page: carriers 0 and 2 from position 5 to position 300.
    set.AddYarnBlock({{.group = 1, .carriers = 0b101, .first = 5, .second = 300}});
    set.AddPage();
    // Even page, another group: the positions swap, and the group change
    // leaves an empty entry; a position of 0 stays 0.
    set.AddYarnBlock({{.group = 2, .carriers = 0b10, .first = 0, .second = 2}});
    set.AddPage();  // no yarn block

    const auto converted = ChangeToCNT_RN(FilesOf(set), 2);
    ASSERT_TRUE(converted);
    // Three pages but two records: a page without a yarn block gets none.
    ASSERT_EQ(converted->ytx.size(), 2U * 80);
    // Two carriers with two positions each give four entries of 4 bytes, followed by a closing
    // 0x55 entry. Carrier 2 adds 2 * 4 = 8 to the first byte, so 0xC4 becomes 0xCC.
    const Bytes first{0xC4, 0, 4,    0, 0x85, 0, 43,   0, 0xCC, 0,
                      4,    0, 0x8D, 0, 43,   0, 0x55, 0, 0x55, 0};
    // The empty entry comes first, then carrier 1 at 2 - 1 = 1, then the same carrier at 0, which
    // is not lowered, then the closing entry.
    const Bytes second{0, 0, 0, 0, 0xC8, 0, 1, 0, 0x88, 0, 0, 0, 0x55, 0, 0x55, 0};
    EXPECT_EQ(BytesOf(std::span(converted->ytx).first(first.size())), first);
    EXPECT_EQ(BytesOf(std::span(converted->ytx).subspan(80, second.size())), second);

    const auto page = [&](std::size_t number) { return PageOf(converted->cnt, number); };
    // The page holds the same entries in 2 bytes each, without the zero bytes between them: five
    // entries fill bytes 40 to 49.
    EXPECT_EQ(BytesOf(page(1).subspan(40, 10)),
              (Bytes{0xC4, 4, 0x85, 43, 0xCC, 4, 0x8D, 43, 0x55, 0x55}));
    EXPECT_EQ(page(1)[113], 0x81);
    EXPECT_EQ(platform::loadLe16(page(1), 114), 0);
    EXPECT_EQ(BytesOf(page(2).subspan(40, 8)), (Bytes{0, 0, 0xC8, 1, 0x88, 0, 0x55, 0x55}));
    // The word at 114 is the byte offset of the page's YTX record, so the second record starts at
    // 80.
    EXPECT_EQ(platform::loadLe16(page(2), 114), 80);
    EXPECT_EQ(page(3)[113], 0x80);

    // Three systems: the entries go to the YTX file alone.
    const auto three = ChangeToCNT_RN(FilesOf(set), 3);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->ytx, converted->ytx);
    // Bytes 40 to 79, room for 20 entries of 2 bytes, stay empty here although the page has yarn.
    EXPECT_EQ(BytesOf(PageOf(three->cnt, 1).subspan(40, 40)), Bytes(40, 0));
}

TEST(RaynenConversion, ClearsThePatHeadRowBeyondItsSizeWords) {
    RaynenSet set;
    const auto converted = ChangeToCNT_RN(FilesOf(set), 1);
    ASSERT_TRUE(converted);
    Bytes expected = RaynenSet::Pat();
    // The size words take bytes 0 to 3 and must stay, so byte 4 is the only one of the row left to
    // clear.
    expected[4] = 0;  // a 10-needle row is 5 bytes
    EXPECT_EQ(converted->pat, expected);
}

TEST(RaynenConversion, RefusesSetsItCannotConvertWhole) {
    struct Case {
        const char* name;
        std::function<void(RaynenFileSet&)> spoil;
        int systems = 2;
    };
    RaynenSet set;
    set.AddPage();
    set.AddYarnBlock({{.group = 1, .carriers = 1, .first = 1, .second = 2}});
    const std::vector<Case> cases{
        {.name = "no systems", .spoil = [](RaynenFileSet&) {}, .systems = 0},
        {.name = "five systems", .spoil = [](RaynenFileSet&) {}, .systems = 5},
        {.name = "a broken page", .spoil = [](RaynenFileSet& s) { s.cnt.pop_back(); }},
        {.name = "no header", .spoil = [](RaynenFileSet& s) { s.cnt.clear(); }},
        {.name = "no PAT size", .spoil = [](RaynenFileSet& s) { s.pat.resize(3); }},
        {.name = "no yarn count", .spoil = [](RaynenFileSet& s) { s.yar.resize(1); }},
        {.name = "yarn block past the file",
         .spoil = [](RaynenFileSet& s) { s.yar.resize(s.yar.size() - 1); }},
        {.name = "yarn offset past the file",
         .spoil =
             [](RaynenFileSet& s) {
                 // Written into page 1, which starts after the 128-byte header. 0xF000 is 61440,
                 // far beyond the small yarn file.
                 platform::storeLe16(std::span(s.cnt).subspan(128), 109, 0xF000);
             }},
        {.name = "no yarn record counted",
         .spoil = [](RaynenFileSet& s) { platform::storeLe16(s.yar, 0, 0); }},
    };
    // The unspoiled set must convert, or the refusals below would prove nothing about the single
    // change.
    ASSERT_TRUE(ChangeToCNT_RN(FilesOf(set), 2));
    for (const Case& c : cases) {
        // A fresh copy for each case, so one spoiled part does not carry over to the next.
        RaynenFileSet files = FilesOf(set);
        c.spoil(files);
        EXPECT_FALSE(ChangeToCNT_RN(files, c.systems)) << c.name;
    }

    // Two yarn entries of eight carriers each need 32 entries of a record's 20.
    RaynenSet crowded;
    crowded.AddPage();
    crowded.AddYarnBlock({{.group = 1, .carriers = 0xFF, .first = 1, .second = 2},
                          {.group = 1, .carriers = 0xFF, .first = 3, .second = 4}});
    EXPECT_FALSE(ChangeToCNT_RN(FilesOf(crowded), 2));
}

TEST(RaynenArchive, UnpacksTheMembersOfAGzippedTar) {
    RaynenSet set;
    set.AddPage();
    // The names cover the matching rules: an unused member, a suffix in lower case, and a name
    // with a trailing blank.
    const Bytes tar = raynentest::Tar({{"readme.txt", {'h', 'i'}},
                                       {"PIECE.cnt", set.Cnt()},
                                       {"PIECE.PAT", RaynenSet::Pat()},
                                       {"PIECE.YAR ", set.Yar()},
                                       {"PIECE.PRM", {9}}});
    const auto files = velmar::UnpackRaynenArchive(raynentest::Gzip(tar));
    ASSERT_TRUE(files);
    EXPECT_EQ(files->cnt, set.Cnt());
    EXPECT_EQ(files->pat, RaynenSet::Pat());
    EXPECT_EQ(files->yar, set.Yar());
    EXPECT_EQ(files->prm, Bytes{9});
}

TEST(RaynenArchive, RefusesDamagedOrIncompletePacks) {
    RaynenSet set;
    set.AddPage();
    const auto pack = [&](std::vector<std::pair<std::string, Bytes>> members) {
        return raynentest::Gzip(raynentest::Tar(members));
    };
    const std::pair<std::string, Bytes> cnt{"A.CNT", set.Cnt()};
    const std::pair<std::string, Bytes> pat{"A.PAT", RaynenSet::Pat()};
    const std::pair<std::string, Bytes> yar{"A.YAR", set.Yar()};

    Bytes runsPast = raynentest::Tar({cnt, pat, yar});
    // Keeps the CNT header whole but 64 of its 256 data bytes, so the size in the header runs past
    // the end.
    runsPast.resize(512 + 64);  // the CNT member's data cut short
    Bytes hugeSize = pack({cnt, pat, yar});
    // Overwrites the unpacked size at the end of the gzip data with one byte above the cap, which
    // must be refused before anything is inflated.
    platform::storeLe32(hugeSize, hugeSize.size() - 4, velmar::kLargestUnpackedRaynenSet + 1);
    Bytes damaged = pack({cnt, pat, yar});
    // A flipped byte in the middle leaves the size field at the end intact, so the damage has to
    // be noticed while inflating.
    damaged[damaged.size() / 2] ^= 0xFF;
    Bytes brokenCnt = set.Cnt();
    // One byte less gives 255, which is no multiple of 128. The tar around it is sound, so the
    // record check has to refuse it.
    brokenCnt.pop_back();

    const std::vector<std::pair<const char*, Bytes>> cases{
        {"member past the data", raynentest::Gzip(runsPast)},
        {"size above the cap", hugeSize},
        {"damaged", damaged},
        {"empty", {}},
        {"no YAR", pack({cnt, pat})},
        {"no PAT", pack({cnt, yar})},
        {"CNT of broken records", pack({{"A.CNT", brokenCnt}, pat, yar})},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_FALSE(velmar::UnpackRaynenArchive(bytes)) << name;
    }
}

}  // namespace
