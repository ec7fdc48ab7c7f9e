/*
 * Converts the character format of new texts between three forms: the stored Text settings, the
 * TextCharFormat struct and a QFont. Load and Save use the same keys, so they must change
 * together. EditFontOf makes the font for display, and WithChosenFont merges a chosen font into an
 * existing format.
 */
#include "drawing/properties/TextCharFormat.h"

#include "settings/groups/DrawingToolSettings.h"

namespace sketchkit {
namespace {

// The keys of the Text settings group.
enum TextKey : int {
    // These numbers address stored values, so renumbering one would lose touch with settings
    // already saved.
    kFontName = 1,
    kFontMask = 3,
    kFontEffect = 4,
    kFontHeight = 5,
    kFontCharSet = 6,
    kFontPitch = 7,
};

// At 96 pixels an inch.
constexpr int kTwipsPerPixel = 15;

std::uint32_t withBit(std::uint32_t word, std::uint32_t bit, bool set) {
    return set ? word | bit : word & ~bit;
}

}  // namespace

TextCharFormat LoadTextCharFormat() {
    TextCharFormat format;
    // The settings hold ints, so a mask with its top bit set is stored as a negative number:
    // 0xE800000F is saved as -402653169, and this cast restores the same bits.
    format.mask = static_cast<std::uint32_t>(GetTextParameters(kFontMask));
    format.effects = static_cast<std::uint32_t>(GetTextParameters(kFontEffect));
    format.height = GetTextParameters(kFontHeight);
    format.charSet = static_cast<std::uint8_t>(GetTextParameters(kFontCharSet));
    format.pitchAndFamily = static_cast<std::uint8_t>(GetTextParameters(kFontPitch));
    GetTextStringParameters(kFontName, format.face);
    format.face.truncate(TextCharFormat::kMaxFaceLength);
    return format;
}

void SaveTextCharFormat(const TextCharFormat& format) {
    SetTextStringParameters(kFontName, format.face);
    SetTextParameters(kFontMask, static_cast<int>(format.mask));
    SetTextParameters(kFontEffect, static_cast<int>(format.effects));
    SetTextParameters(kFontHeight, format.height);
    SetTextParameters(kFontCharSet, format.charSet);
    SetTextParameters(kFontPitch, format.pitchAndFamily);
}

QFont EditFontOf(const TextCharFormat& format) {
    QFont font(format.face);
    // The division drops the remainder: 240 gives 12, and 19 gives 0. Qt needs a positive pixel
    // size, so for zero or less the font keeps its default size.
    if (const int pixels = format.height / kTwipsPerPoint; pixels > 0) {
        font.setPixelSize(pixels);
    }
    font.setBold((format.effects & TextCharFormat::kBold) != 0);
    font.setItalic((format.effects & TextCharFormat::kItalic) != 0);
    font.setUnderline((format.effects & TextCharFormat::kUnderline) != 0);
    font.setStrikeOut((format.effects & TextCharFormat::kStrikeOut) != 0);
    return font;
}

TextCharFormat WithChosenFont(TextCharFormat format, const QFont& font) {
    format.face = font.family().left(TextCharFormat::kMaxFaceLength);
    // A QFont carries its size in points or in pixels and answers -1 for the other. 12 points give
    // 12 * 20 = 240 twips, and 16 pixels give 16 * 15 = 240.
    if (font.pointSize() > 0) {
        format.height = font.pointSize() * kTwipsPerPoint;
    } else if (font.pixelSize() > 0) {
        format.height = font.pixelSize() * kTwipsPerPixel;
    }
    // Qt's bold() is true for weights above medium, so a demi-bold choice also sets this bit.
    format.effects = withBit(format.effects, TextCharFormat::kBold, font.bold());
    format.effects = withBit(format.effects, TextCharFormat::kItalic, font.italic());
    format.effects = withBit(format.effects, TextCharFormat::kUnderline, font.underline());
    format.effects = withBit(format.effects, TextCharFormat::kStrikeOut, font.strikeOut());
    return format;
}

}  // namespace sketchkit
