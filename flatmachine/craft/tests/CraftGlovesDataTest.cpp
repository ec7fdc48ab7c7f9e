// The glove record's byte layout, its settings record and the rules that
// guard the glove generator.
#include "flatmachine/craft/gloves/CraftGlovesData.h"
#include "flatmachine/craft/gloves/CraftGlovesSettings.h"
#include "flatmachine/craft/gloves/CraftGlovesShape.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace {

using velmar::CraftGlovesShapeCheck;
using velmar::GlovesPart;
using velmar::tagCraftGlovesData;

// Reads a number in little-endian order whatever the host's order is. The offset is not checked
// against the length, so callers assert the size of the record first.
template <typename T>
T At(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

tagCraftGlovesData FilledData() {
    tagCraftGlovesData data;
    // Widths count up from 0x1000 and heights from 0x2000, so a part read at the wrong index, or a
    // width taken for a height, gives a wrong number. Part 5 has yarn 1 + 5 % 6 = 6, and part 7
    // has overlap 7 % 4 = 3.
    for (int i = 0; i < velmar::kGlovesParts; ++i) {
        auto& part = data.parts[static_cast<std::size_t>(i)];
        part = {.Width = static_cast<std::uint16_t>(0x1000 + i),
                .Height = static_cast<std::uint16_t>(0x2000 + i),
                .Yarn = static_cast<std::uint8_t>(1 + i % 6),
                .Overlap = static_cast<std::uint8_t>(i % 4)};
    }
    // Four different bytes, so a wrong byte order or a shifted offset cannot give the same number.
    data.BlockLength = 0x01020304;
    data.PatternWidth = 0xA1B2;
    data.StartNeedle = 0x0304;
    data.Type = velmar::FlatFinger;
    data.CircleStartNeedle = 3;
    data.CircleAddNeedle = 4;
    data.RibbingType = velmar::Ribbing2x2;
    data.ClipType = 5;
    data.ClipTransition = 6;
    data.NarrowTotalNeedle = 7;
    data.NarrowNeedle = 8;
    data.OutMode = 1;
    return data;
}

TEST(CraftGlovesData, TheRecordLaysItsFieldsOutAtTheirOffsetsAndReadsThemBack) {
    const tagCraftGlovesData data = FilledData();
    const QByteArray bytes = data.ToBytes();
    // The reads below go by offset and need the full length. Ten parts of 16 bytes take 160, and
    // the remaining 80 hold the count, the general fields and the reserved tail.
    ASSERT_EQ(bytes.size(), 240);
    // Within a part's 16 bytes the width is at 0, the height at 2, the yarn at 4 and the overlap
    // at 5. Part 5 therefore starts at 80.
    EXPECT_EQ(At<std::uint16_t>(bytes, 16 * 5), 0x1005) << "thumb width";
    EXPECT_EQ(At<std::uint16_t>(bytes, 16 * 5 + 2), 0x2005) << "thumb height";
    EXPECT_EQ(bytes[16 * 5 + 4], 6) << "thumb yarn";
    EXPECT_EQ(bytes[16 * 7 + 5], 3) << "ribbing overlap";
    EXPECT_EQ(bytes.mid(16 * 8, 32), QByteArray(32, '\0')) << "parts 8 and 9 are reserved";
    EXPECT_EQ(At<std::uint32_t>(bytes, 160), 8u) << "part count";
    EXPECT_EQ(At<std::uint32_t>(bytes, 164), 0x01020304u) << "block length";
    EXPECT_EQ(At<std::uint16_t>(bytes, 168), 0xA1B2);
    EXPECT_EQ(At<std::uint16_t>(bytes, 170), 0x0304);
    // The fields of one byte each, from the type at 172 to the out mode at 180, in the order in
    // which FilledData sets them.
    EXPECT_EQ(bytes.mid(172, 9), QByteArray("\x01\x03\x04\x02\x05\x06\x07\x08\x01", 9));
    EXPECT_EQ(bytes.mid(181), QByteArray(59, '\0'));

    EXPECT_EQ(tagCraftGlovesData::FromBytes(bytes), data);
    // The length must match exactly: one byte less and one byte more are both refused.
    EXPECT_FALSE(tagCraftGlovesData::FromBytes(bytes.left(239)));
    EXPECT_FALSE(tagCraftGlovesData::FromBytes(bytes + '\0'));
}

TEST(CraftGlovesData, ReservedBytesAreNotKept) {
    QByteArray bytes = FilledData().ToBytes();
    // Byte 6 follows the first part's overlap and byte 200 lies in the tail that begins at 181.
    // Neither belongs to a field, so reading drops them and writing puts zeros back.
    bytes[6] = 'x';
    bytes[200] = 'y';
    EXPECT_EQ(tagCraftGlovesData::FromBytes(bytes)->ToBytes(), FilledData().ToBytes());
}

using CraftGlovesSettings = StartedStore;

TEST_F(CraftGlovesSettings, TheRecordHoldsEveryKeyAndGivesItsLowByte) {
    SetCraftGlovesParameters(CraftGlovesStitchStart, 300);
    SetCraftGlovesParameters(CraftGlovesSinkTransfer, 41);
    const velmar::tagCraftGlovesSettings block = velmar::LoadCraftGlovesSettings();
    EXPECT_EQ(block[CraftGlovesStitchStart], 300);
    // 300 is 256 + 44, so its low byte is 44, while the index operator still gives the whole
    // value.
    EXPECT_EQ(block.Byte(CraftGlovesStitchStart), 44);
    EXPECT_EQ(block[CraftGlovesSpeedTransfer], 23) << "a default";
    EXPECT_EQ(block[CraftGlovesSinkTransfer], 41);
    std::size_t keys = 0;
    for (const auto page : {velmar::CraftGlovesPage::Stitch, velmar::CraftGlovesPage::Speed,
                            velmar::CraftGlovesPage::Sink}) {
        // The sum over the three pages catches a key that is added to or dropped from a page
        // without this count being changed.
        keys += velmar::CraftGlovesPageKeys(page).size();
    }
    EXPECT_EQ(keys, 26u);
}

// Every finger 10 wide and 8 high, the palms 1 high: a flat glove that passes.
tagCraftGlovesData ShapedGlove(std::uint8_t type) {
    tagCraftGlovesData data;
    data.Type = type;
    // Starting at 2 and adding 2, a round tip reaches the width of 10 in 5 steps. A height of 8
    // leaves room for that, so the same glove also passes with circle fingers.
    data.CircleStartNeedle = 2;
    data.CircleAddNeedle = 2;
    for (auto& part : data.parts) {
        part.Width = 10;
        part.Height = 8;
    }
    data.Part(GlovesPart::FourFingerPalm).Height = 1;
    data.Part(GlovesPart::FiveFingerPalm).Height = 1;
    return data;
}

TEST(CraftGlovesShape, TipStepsCountTheWideningsAndEndWithoutAnAddition) {
    tagCraftGlovesData data = ShapedGlove(velmar::CircleFinger);
    EXPECT_EQ(velmar::CountTipSteps(data, GlovesPart::RingFinger), 5) << "2, 4, 6, 8, 10";
    // A start already wider than the finger needs no widening and still counts as one step.
    data.CircleStartNeedle = 12;
    EXPECT_EQ(velmar::CountTipSteps(data, GlovesPart::RingFinger), 1);
    // Without an addition the width of 10 is never reached. The count stops at 11, one more than
    // the width, instead of looping forever.
    data.CircleStartNeedle = 0;
    data.CircleAddNeedle = 0;
    EXPECT_EQ(velmar::CountTipSteps(data, GlovesPart::RingFinger), 11) << "bounded by the width";
}

TEST(CraftGlovesShape, TheGuardsOfTheGeneratorRefuseWhatWouldWrapOrNeverEnd) {
    struct Case {
        const char* name;
        std::uint8_t type;
        GlovesPart part;
        std::uint16_t height;
        std::uint8_t add;
        CraftGlovesShapeCheck expected;
    };
    // A flat finger needs a height of 2. A circle finger needs its 5 tip steps and 2 more, so 7
    // passes and 6 does not. An addition of 0 matters only to circle fingers, and a ribbing may
    // have no height.
    const Case cases[] = {
        {"flat finger of 2", velmar::FlatFinger, GlovesPart::Thumb, 2, 2,
         CraftGlovesShapeCheck::Passed},
        {"flat finger of 1", velmar::FlatFinger, GlovesPart::Thumb, 1, 2,
         CraftGlovesShapeCheck::FingerHeight},
        {"flat finger ignores add 0", velmar::FlatFinger, GlovesPart::Thumb, 8, 0,
         CraftGlovesShapeCheck::Passed},
        {"circle finger of tips + 2", velmar::CircleFinger, GlovesPart::LittleFinger, 7, 2,
         CraftGlovesShapeCheck::Passed},
        {"circle finger of tips + 1", velmar::CircleFinger, GlovesPart::IndexFinger, 6, 2,
         CraftGlovesShapeCheck::FingerHeight},
        {"circle add 0", velmar::CircleFinger, GlovesPart::LittleFinger, 8, 0,
         CraftGlovesShapeCheck::CircleAddNeedle},
        {"palm of 0", velmar::FlatFinger, GlovesPart::FiveFingerPalm, 0, 2,
         CraftGlovesShapeCheck::PalmHeight},
        {"ribbing of 0", velmar::FlatFinger, GlovesPart::Ribbing, 0, 2,
         CraftGlovesShapeCheck::Passed},
    };
    for (const Case& test : cases) {
        tagCraftGlovesData data = ShapedGlove(test.type);
        // Only this part's height and the addition differ from a glove that passes, so the
        // expected result comes from these two values.
        data.Part(test.part).Height = test.height;
        data.CircleAddNeedle = test.add;
        EXPECT_EQ(velmar::CheckCraftGlovesShape(data), test.expected) << test.name;
    }
    EXPECT_STREQ(velmar::CraftGlovesShapeMessage(CraftGlovesShapeCheck::FingerHeight),
                 "finger height err.");
}

}  // namespace
