#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <optional>

// The description of one glove that the gloves craft dialog, its files and
// the glove generator share: eight parts and the values of the whole glove.
namespace velmar {

// The glove's parts in the order the dialog lists them and the generator
// knits them.
enum class GlovesPart : int {
    LittleFinger = 0,
    RingFinger,
    MiddleFinger,
    IndexFinger,
    FourFingerPalm,
    Thumb,
    FiveFingerPalm,
    Ribbing,
};
inline constexpr int kGlovesParts = 8;

// The finger kinds of the Type field and the ribbing kinds of Ribbing Type,
// by list position.
enum GlovesFinger : std::uint8_t { CircleFinger = 0, FlatFinger = 1 };
enum GlovesRibbing : std::uint8_t { Ribbing1x1 = 0, Ribbing2x1 = 1, Ribbing2x2 = 2 };

// The widest values the record keeps; larger ones would lose their high bits.
inline constexpr int kGlovesMost16 = 0xFFFF;
inline constexpr int kGlovesMost8 = 0xFF;

// One part: 16 bytes, of which the last 10 are reserved (written 0).
struct tagCraftGlovesPart {
    static constexpr int kBytes = 16;

    std::uint16_t Width = 0;   // needles
    std::uint16_t Height = 0;  // the part's length
    std::uint8_t Yarn = 0;     // 1 to 6
    std::uint8_t Overlap = 0;  // needles shared with the part before

    friend bool operator==(const tagCraftGlovesPart&, const tagCraftGlovesPart&) = default;
};

// The 240-byte record: ten part slots (the last two reserved), the part
// count, the length of the parameter block that follows it in a craft file,
// then the whole-glove values. Reserved bytes are written 0 and not read.
struct tagCraftGlovesData {
    static constexpr int kBytes = 240;
    static constexpr int kPartSlots = 10;
    static constexpr int kPartCountAt = 160;
    static constexpr int kBlockLengthAt = 164;

    std::array<tagCraftGlovesPart, kPartSlots> parts{};
    std::uint32_t PartCount = kGlovesParts;
    std::uint32_t BlockLength = 0;
    std::uint16_t PatternWidth = 0;
    std::uint16_t StartNeedle = 0;
    std::uint8_t Type = CircleFinger;
    std::uint8_t CircleStartNeedle = 0;
    std::uint8_t CircleAddNeedle = 0;
    std::uint8_t RibbingType = Ribbing1x1;
    std::uint8_t ClipType = 0;
    std::uint8_t ClipTransition = 0;
    std::uint8_t NarrowTotalNeedle = 0;
    std::uint8_t NarrowNeedle = 0;
    std::uint8_t OutMode = 0;  // 0 normal, 1 immediately

    tagCraftGlovesPart& Part(GlovesPart part) { return parts[static_cast<std::size_t>(part)]; }
    const tagCraftGlovesPart& Part(GlovesPart part) const {
        return parts[static_cast<std::size_t>(part)];
    }

    QByteArray ToBytes() const;
    // Exactly 240 bytes; any other size gives nothing.
    static std::optional<tagCraftGlovesData> FromBytes(QByteArrayView bytes);

    friend bool operator==(const tagCraftGlovesData&, const tagCraftGlovesData&) = default;
};

}  // namespace velmar
