#pragma once

#include "platform/support/Export.h"

#include <QFont>
#include <QString>

#include <cstdint>

namespace sketchkit {

// Text heights are kept in twips, twenty to a point.
inline constexpr int kTwipsPerPoint = 20;

// The character format of new texts as the Text settings keep it: the
// rich-edit mask and effects words, the height in twips, the character set,
// the pitch and family byte and a face name of at most 31 characters.
struct TextCharFormat {
    static constexpr int kMaxFaceLength = 31;
    // The effects bits.
    static constexpr std::uint32_t kBold = 1;
    static constexpr std::uint32_t kItalic = 2;
    static constexpr std::uint32_t kUnderline = 4;
    static constexpr std::uint32_t kStrikeOut = 8;

    std::uint32_t mask = 0xE800000F;
    std::uint32_t effects = 0;
    int height = 240;
    std::uint8_t charSet = 0;
    std::uint8_t pitchAndFamily = 34;
    QString face = QStringLiteral("Arial");

    bool operator==(const TextCharFormat&) const = default;
};

// The format in the Text settings (keys 1 and 3 to 7), the face cut to its
// longest.
VEK_EXPORT TextCharFormat LoadTextCharFormat();
// Writes keys 1 and 3 to 7.
VEK_EXPORT void SaveTextCharFormat(const TextCharFormat& format);

// The font that shows `format` in the text edit: `height` / 20 pixels high,
// bold, italic, underlined and struck out by the effects bits.
VEK_EXPORT QFont EditFontOf(const TextCharFormat& format);
// `format` after the font dialog chose `font`: its face (cut to the longest
// face), its height and the four effects it sets; the mask, the character
// set, the pitch and the other effects bits stay.
VEK_EXPORT TextCharFormat WithChosenFont(TextCharFormat format, const QFont& font);

}  // namespace sketchkit
