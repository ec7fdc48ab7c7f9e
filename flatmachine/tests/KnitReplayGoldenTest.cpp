#include "flatmachine/tests/ReplayHash.h"
#include "flatmachine/tests/ReplayPages.h"
#include "fuzz/KnitReplayInput.h"

#include <gtest/gtest.h>

#include <QFile>

#include <random>

// The replay of the fuzz target's seeds, of inputs made from them by
// changing a few bytes, and of pages of random actions, hashed against the hashes of a replay that
// was checked: a change to the knitting rules' code must not change what they do.
namespace {

using velmartest::ReplayHash;

std::vector<std::uint8_t> SeedBytes(const char* name) {
    QFile file(QStringLiteral(VEK_FUZZ_SEEDS_FOLDER) + u"/knit_replay/"_qs + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

void AddReplay(ReplayHash& hash, std::span<const std::uint8_t> bytes) {
    const std::optional<vekfuzz::KnitReplayInput> input = vekfuzz::ReadKnitReplayInput(bytes);
    ASSERT_TRUE(input.has_value());
    velmar::KnitReplay replay(input->machine);
    hash.Add(replay, replay.LoadKnitData({input->pages, &input->pat, input->ytx}, {}));
}

// Mutant m of `seed`: up to eight bytes past the machine and canvas size
// bytes replaced, as a seeded engine picks them.
std::vector<std::uint8_t> Mutant(std::vector<std::uint8_t> bytes, unsigned m) {
    std::mt19937 engine(m + 1);
    const std::size_t changes = 1 + engine() % 8;
    for (std::size_t i = 0; i < changes; ++i) {
        const std::size_t at = 3 + engine() % (bytes.size() - 3);
        bytes[at] = static_cast<std::uint8_t>(engine());
    }
    return bytes;
}

TEST(KnitReplayGolden, SeedsAndTheirMutantsReplayAsChecked) {
    constexpr unsigned kMutants = 300;
    struct Case {
        const char* seed;
        std::uint64_t replay;
        std::uint64_t mutants;
    };
    for (const Case& c : {Case{"jersey-cable", 0x60A4DD41AD9114EA, 0x8C9A901C8D386F78},
                          Case{"jersey-racked", 0xCFF6C79A4CD23B23, 0x0054924B47825380},
                          Case{"page-ranges", 0xB8123F189FBD9C5E, 0xF869DD6339136D2A},
                          Case{"ytx-intarsia", 0x868AC8321AE65692, 0x08846D5B87B81040}}) {
        SCOPED_TRACE(c.seed);
        const std::vector<std::uint8_t> bytes = SeedBytes(c.seed);
        ReplayHash replay;
        AddReplay(replay, bytes);
        ReplayHash mutants;
        for (unsigned m = 0; m < kMutants; ++m) {
            AddReplay(mutants, Mutant(bytes, m));
        }
        EXPECT_EQ(replay.Value(), c.replay) << std::hex << replay.Value();
        EXPECT_EQ(mutants.Value(), c.mutants) << std::hex << mutants.Value();
    }
}

// Set n: a few pages over a small canvas of codes 0 to 3 and 15, each system
// with random cams (any the replay knows), masks, carriers and racking, on
// machines of one to four systems.
velmartest::PageSet RandomPages(unsigned n) {
    std::mt19937 engine(n + 1);
    const auto pick = [&engine](std::uint32_t count) { return engine() % count; };
    constexpr std::array<std::uint8_t, 5> kCodes{0, 1, 2, 3, 15};
    constexpr std::array<std::uint8_t, 6> kRocking{0x80, 0x81, 0x82, 0xC0, 0xC1, 0xC4};
    constexpr int kWidth = 12;
    constexpr int kRows = 6;
    velmartest::PageSet set(kWidth, kRows);
    for (int row = 1; row <= kRows; ++row) {
        for (int x = 0; x < kWidth; ++x) {
            set.Paint(row, {x}, kCodes[pick(kCodes.size())]);
        }
    }
    set.machine = {.systems = static_cast<int>(1 + pick(4)),
                   .machineNeedle = static_cast<int>(pick(12)),
                   .yarnStopMode = static_cast<int>(pick(2)),
                   .yarnStopFix = static_cast<int>(pick(6))};
    for (std::size_t i = 0; i < set.machine.yarnStopTable.size(); ++i) {
        set.machine.yarnStopTable[i] = static_cast<std::uint8_t>(pick(5));
    }
    const std::size_t pages = 2 + pick(10);
    for (std::size_t p = 0; p < pages; ++p) {
        // Picked one by one: the order in which a call's arguments are worked
        // out differs between compilers, and with it the pages.
        const auto racking = static_cast<std::uint8_t>(pick(4));
        const std::uint8_t rocking = kRocking[pick(kRocking.size())];
        cntfile::tagPellokCntPage& page = set.AddPage(rocking, racking);
        page.funcLine21Item1 = static_cast<std::uint8_t>(pick(2));
        page.yarnStop = static_cast<std::uint8_t>(pick(9));
        page.yarnOut = static_cast<std::uint8_t>(pick(2));
        for (int system = 1; system <= 4; ++system) {
            if (pick(3) == 0) {
                continue;
            }
            const auto carriers = static_cast<std::uint8_t>(pick(4) == 0 ? 0 : 1u << pick(3));
            for (const int bed : {velmartest::kFront, velmartest::kBack}) {
                if (pick(3) == 0) {
                    continue;
                }
                const auto mask = static_cast<std::uint16_t>(engine());
                const auto cam = static_cast<std::uint8_t>(pick(19));
                const auto row = static_cast<std::uint16_t>(pick(kRows + 2));
                velmartest::PageSet::Work(page, system, bed, carriers, row, cam, mask);
                cntfile::tagPellokCntSystemArea& area =
                    page.systems[static_cast<std::size_t>(system - 1)];
                (bed == velmartest::kFront ? area.front : area.back).selectWord1 =
                    pick(2) == 0 ? 0 : static_cast<std::uint16_t>(engine());
            }
        }
    }
    return set;
}

TEST(KnitReplayGolden, RandomPagesReplayAsChecked) {
    constexpr unsigned kSets = 2000;
    ReplayHash hash;
    for (unsigned n = 0; n < kSets; ++n) {
        velmartest::PageSet set = RandomPages(n);
        const velmar::KnitLoadStatus status = set.Load();
        hash.Add(set.Replay(), {status});
    }
    EXPECT_EQ(hash.Value(), 0xC0F97979EDFE12ACu) << std::hex << hash.Value();
}

}  // namespace
