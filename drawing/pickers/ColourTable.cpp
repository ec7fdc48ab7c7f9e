/*
 * Holds the pop-up's fixed colours and hands them out as a read-only view. An entry's index is
 * also its cell number in the pop-up, so moving a line moves the cell: Orange, at index 9, stands
 * in row 1, column 1, both counted from 0.
 */
#include "drawing/pickers/ColourTable.h"

#include "settings/controls/ColorRef.h"

#include <array>

namespace sketchkit {
namespace {

using prefsmith::colorRef;

// The names go to CLanguageHelper::GetLangString() exactly as written, so a changed spelling
// changes the text looked up. Of two entries with the same value only the first could be marked as
// chosen. Fewer entries than the array's size would leave black cells with a null name.
constexpr std::array<NamedColour, 40> kColours = {{
    {colorRef(0, 0, 0), u"Black"},
    {colorRef(165, 42, 0), u"Brown"},
    {colorRef(0, 64, 64), u"Dark Olive Green"},
    {colorRef(0, 85, 0), u"Dark Green"},
    {colorRef(0, 0, 94), u"Dark Teal"},
    {colorRef(0, 0, 139), u"Dark blue"},
    {colorRef(75, 0, 130), u"Indigo"},
    {colorRef(40, 40, 40), u"Dark grey"},
    {colorRef(139, 0, 0), u"Dark red"},
    {colorRef(255, 104, 32), u"Orange"},
    {colorRef(139, 139, 0), u"Dark yellow"},
    {colorRef(0, 147, 0), u"Green"},
    {colorRef(56, 142, 142), u"Teal"},
    {colorRef(0, 0, 255), u"Blue"},
    {colorRef(123, 123, 192), u"Blue-grey"},
    {colorRef(102, 102, 102), u"Grey - 40"},
    {colorRef(255, 0, 0), u"Red"},
    {colorRef(255, 173, 91), u"Light orange"},
    {colorRef(50, 205, 50), u"Lime"},
    {colorRef(60, 179, 113), u"Sea green"},
    {colorRef(127, 255, 212), u"Aqua"},
    {colorRef(125, 158, 192), u"Light blue"},
    {colorRef(128, 0, 128), u"Violet"},
    {colorRef(127, 127, 127), u"Grey - 50"},
    {colorRef(255, 192, 203), u"Pink"},
    {colorRef(255, 215, 0), u"Gold"},
    {colorRef(255, 255, 0), u"Yellow"},
    {colorRef(0, 255, 0), u"Bright green"},
    {colorRef(64, 224, 208), u"Turquoise"},
    {colorRef(192, 255, 255), u"Skyblue"},
    {colorRef(72, 0, 72), u"Plum"},
    {colorRef(192, 192, 192), u"Light grey"},
    {colorRef(255, 228, 225), u"Rose"},
    {colorRef(210, 180, 140), u"Tan"},
    {colorRef(255, 255, 224), u"Light yellow"},
    {colorRef(152, 251, 152), u"Pale green "},
    {colorRef(175, 238, 238), u"Pale turquoise"},
    {colorRef(104, 131, 139), u"Pale blue"},
    {colorRef(230, 230, 250), u"Lavender"},
    {colorRef(255, 255, 255), u"White"},
}};

}  // namespace

// The span points at static storage and stays valid for the whole run.
std::span<const NamedColour> ColourTable() {
    return kColours;
}

}  // namespace sketchkit
