/*
 * Gives the undo list its readable names for edits, looked up by the numeric command id that an
 * action carries. ActionText is the entry point and reads a table that is built once and then
 * shared by later calls. An id without an entry is no error: it yields an empty string, and the
 * caller decides what to show instead.
 */
#include "drawing/undo/Action.h"
#include "drawing/undo/UndoManager.h"

#include <QHash>

namespace sketchkit {
namespace {

// The table is a function-local static, so it is built on the first call rather than at program
// start, and C++ guarantees that this happens once even with several threads. The returned
// reference stays valid until static destruction.
const QHash<int, QString>& actionTexts() {
    // Keep the ids unique, because a QHash built from a list keeps just one text for a repeated
    // key. Texts may repeat: 61469 and 61480 both read "Change text color".
    static const QHash<int, QString> texts = {
        {103, u"Do modify canvas size"_qs},
        {104, u"Do stretch"_qs},
        {kPairedActionType, u"Embed all ojbect."_qs},
        {61450, u"Add an object"_qs},
        {61453, u"Resize"_qs},
        {61454, u"Move"_qs},
        {61462, u"Editing"_qs},
        {61464, u"Move position"_qs},
        {61465, u"Change left arrow"_qs},
        {61466, u"Change right arrow"_qs},
        {61467, u"Change line color"_qs},
        {61468, u"Change fill color"_qs},
        {61469, u"Change text color"_qs},
        {61470, u"Change line width"_qs},
        {61471, u"Change line style"_qs},
        {61472, u"Change font name or size"_qs},
        {61473, u"Delete the selections"_qs},
        {61474, u"Do paste"_qs},
        {61479, u"Move a object by arrows"_qs},
        {61480, u"Change text color"_qs},
        {61486, u"Do fill"_qs},
        {61490, u"Do clear color block"_qs},
        {61491, u"Do shadow"_qs},
        {61492, u"Expand Knit"_qs},
        {61493, u"Draw selection"_qs},
        {61494, u"Draw pencil"_qs},
        {61495, u"Draw scribble"_qs},
        {61496, u"Draw line"_qs},
        {61497, u"Draw curve"_qs},
        {61498, u"Draw filled rectangle"_qs},
        {61499, u"Draw rectangle"_qs},
        {61500, u"Draw filled round rectangle"_qs},
        {61501, u"Draw round rectangle"_qs},
        {61502, u"Draw filled ellipse"_qs},
        {61503, u"Draw ellipse"_qs},
        {61504, u"Draw filled diamond"_qs},
        {61505, u"Draw diamond"_qs},
        {61506, u"Draw filled polyline"_qs},
        {61507, u"Draw polyline"_qs},
        {61508, u"Draw filled closed curve"_qs},
        {61509, u"Draw closed curve"_qs},
        {61510, u"Write text"_qs},
        {61511, u"Do line copy"_qs},
        {61512, u"Do matrix copy"_qs},
        {61513, u"Do batch copy"_qs},
        {61514, u"Do horizontal mirror"_qs},
        {61515, u"Do vertical mirror"_qs},
        {61516, u"Do mirror copy"_qs},
        {61517, u"Do fill copied"_qs},
        {61518, u"Do change color"_qs},
        {61519, u"Do fill row"_qs},
        {61520, u"Do insert row"_qs},
        {61521, u"Do insert blank row"_qs},
        {61522, u"Do insert col"_qs},
        {61523, u"Do insert blank col"_qs},
        {61524, u"Do delete row"_qs},
        {61525, u"Do delete col"_qs},
        {61526, u"Draw top border"_qs},
        {61527, u"Draw bottom border"_qs},
        {61528, u"Draw left border"_qs},
        {61529, u"Draw right border"_qs},
        {61530, u"Draw border"_qs},
        {61531, u"Do erase"_qs},
        {61532, u"Do rotate"_qs},
        {61533, u"Do single copy"_qs},
        {61534, u"Do air brush"_qs},
        {61535, u"Do magic wand"_qs},
        {61536, u"Do rubber"_qs},
    };
    return texts;
}

}  // namespace

// value() returns a default-constructed QString for an id that is not in the table and inserts
// nothing. For example, 61496 gives "Draw line", while 61463 has no entry and gives an empty
// string.
QString ActionText(int type) {
    return actionTexts().value(type);
}

}  // namespace sketchkit
