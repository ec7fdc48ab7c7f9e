/*
 * Holds the constant tables behind the drawing-tool and view-tool buttons, in a form FindToolIndex
 * can search by either command field. In kDrawTools the alternative command is the plain one plus
 * 100, but the position is not always the command minus 40100: Air Brush (40147) sits at index 30,
 * which puts Modify Canvas Size (40130) at 31. Outline and filled variants share a shape number,
 * such as 3 for both rectangles, and differ by the fill flag. Move has to stay first because an
 * unknown command also yields index 0. kHideRangeShapes is kept by hand: it lists 13, whose row
 * has hideRange false, but not 30 or 49.
 */
#include "app/workspace/DrawToolTable.h"

namespace tarvex {

// clang-format off
// name, icon, shape, fill, embed on select, keep tool, hide range, embed objects,
// pen and brush, shield, needs drawing, command, alternative command
const std::array<DrawToolRecord, kDrawToolCount> kDrawTools{{
    {u"Move", u"move", 0, false, false, false, true, false, PenBrushKind::None, false, false, 40100, 40200},
    {u"Rectangle Select", u"rectangle-select", 13, false, true, true, false, true, PenBrushKind::None, true, false, 40101, 40201},
    {u"Pen", u"pen", 1, false, true, true, true, false, PenBrushKind::Line, true, true, 40102, 40202},
    {u"Scribble", u"scribble", 9, false, true, true, true, true, PenBrushKind::Line, true, true, 40103, 40203},
    {u"Line", u"line", 2, false, true, true, true, true, PenBrushKind::Line, true, true, 40104, 40204},
    {u"Curve", u"curve", 10, false, true, true, true, true, PenBrushKind::Line, true, true, 40105, 40205},
    {u"Rectangle", u"rectangle", 3, false, true, true, true, true, PenBrushKind::Shape, true, true, 40106, 40206},
    {u"Filled Rectangle", u"filled-rectangle", 3, true, true, true, true, true, PenBrushKind::Shape, true, true, 40107, 40207},
    {u"Round Rectangle", u"round-rectangle", 4, false, true, true, true, true, PenBrushKind::Shape, true, true, 40108, 40208},
    {u"Filled Round Rectangle", u"filled-round-rectangle", 4, true, true, true, true, true, PenBrushKind::Shape, true, true, 40109, 40209},
    {u"Eillpse", u"ellipse", 5, false, true, true, true, true, PenBrushKind::Shape, true, true, 40110, 40210},
    {u"Filled Eillpse", u"filled-ellipse", 5, true, true, true, true, true, PenBrushKind::Shape, true, true, 40111, 40211},
    {u"Diamond", u"diamond", 15, false, true, true, true, true, PenBrushKind::Shape, true, true, 40112, 40212},
    {u"Filled Diamond", u"filled-diamond", 15, true, true, true, true, true, PenBrushKind::Shape, true, true, 40113, 40213},
    {u"Ployline", u"polyline", 6, false, true, true, true, true, PenBrushKind::Shape, true, true, 40114, 40214},
    {u"Filled Ployline", u"filled-polyline", 6, true, true, true, true, true, PenBrushKind::Shape, true, true, 40115, 40215},
    {u"Close Curve", u"close-curve", 11, false, true, true, true, true, PenBrushKind::Shape, true, true, 40116, 40216},
    {u"Filled Close Curve", u"filled-close-curve", 11, true, true, true, true, true, PenBrushKind::Shape, true, true, 40117, 40217},
    {u"Color Picker", u"color-picker", 16, false, true, true, true, false, PenBrushKind::None, false, true, 40118, 40218},
    {u"Text", u"text", 8, false, true, true, false, true, PenBrushKind::None, false, true, 40119, 40219},
    {u"Line Copy", u"line-copy", 18, false, true, true, false, true, PenBrushKind::None, true, true, 40120, 40220},
    {u"Matrix Copy", u"matrix-copy", 19, false, true, true, false, true, PenBrushKind::None, true, true, 40121, 40221},
    {u"Batch Copy", u"batch-copy", 20, false, true, true, false, true, PenBrushKind::None, false, true, 40122, 40222},
    {u"Mirror Horizontally", u"mirror-horizontally", 21, true, true, true, false, false, PenBrushKind::None, false, true, 40123, 40223},
    {u"Mirror Vertically", u"mirror-vertically", 22, false, true, true, false, false, PenBrushKind::None, false, true, 40124, 40224},
    {u"Mirror Copy", u"mirror-copy", 23, true, true, true, false, false, PenBrushKind::None, false, true, 40125, 40225},
    {u"Fill", u"fill", 25, false, true, true, false, false, PenBrushKind::Line, false, true, 40126, 40226},
    {u"Fill Copy", u"fill-copy", 26, false, true, true, false, false, PenBrushKind::None, false, true, 40127, 40227},
    {u"Change Color", u"change-color", 28, false, true, true, false, false, PenBrushKind::None, false, true, 40128, 40228},
    {u"Fill Row", u"fill-row", 29, true, true, true, true, false, PenBrushKind::Line, false, true, 40129, 40229},
    {u"Air Brush", u"air-brush", 30, true, true, true, true, false, PenBrushKind::None, false, true, 40147, 40247},
    {u"Modify Canvas Size", u"modify-canvas-size", 31, true, true, true, true, false, PenBrushKind::None, false, true, 40130, 40230},
    {u"Insert Row", u"insert-row", 32, true, true, true, false, false, PenBrushKind::None, false, true, 40131, 40231},
    {u"Insert Blank Row", u"insert-blank-row", 33, true, true, true, false, false, PenBrushKind::None, false, true, 40132, 40232},
    {u"Insert Col", u"insert-col", 34, true, true, true, false, false, PenBrushKind::None, false, true, 40133, 40233},
    {u"Insert Blank Col", u"insert-blank-col", 35, true, true, true, false, false, PenBrushKind::None, false, true, 40134, 40234},
    {u"Delete Row", u"delete-row", 36, true, true, true, false, false, PenBrushKind::None, false, true, 40135, 40235},
    {u"Delete Col", u"delete-col", 37, true, true, true, false, false, PenBrushKind::None, false, true, 40136, 40236},
    {u"Top Border", u"top-border", 38, true, true, true, true, false, PenBrushKind::None, true, true, 40137, 40237},
    {u"Bottom Border", u"bottom-border", 39, true, true, true, true, false, PenBrushKind::None, true, true, 40138, 40238},
    {u"Left Border", u"left-border", 40, true, true, true, true, false, PenBrushKind::None, true, true, 40139, 40239},
    {u"Right Border", u"right-border", 41, true, true, true, true, false, PenBrushKind::None, true, true, 40140, 40240},
    {u"Border", u"border", 42, true, true, true, true, false, PenBrushKind::None, true, true, 40141, 40241},
    {u"Erase", u"erase", 43, true, true, true, false, false, PenBrushKind::None, false, true, 40142, 40242},
    {u"Rotate", u"rotate", 44, true, true, true, false, false, PenBrushKind::None, false, true, 40143, 40243},
    {u"Stretch", u"stretch", 45, true, true, true, false, false, PenBrushKind::None, false, true, 40144, 40244},
    {u"Shadow", u"shadow", 46, true, true, true, false, false, PenBrushKind::None, true, true, 40145, 40245},
    {u"Clear Color Block", u"clear-color-block", 47, true, true, true, false, false, PenBrushKind::None, false, true, 40146, 40246},
    {u"Magic Wand", u"magic-wand", 48, true, true, true, false, false, PenBrushKind::None, false, true, 40148, 40248},
    {u"Rubber", u"rubber", 49, true, true, true, true, false, PenBrushKind::None, false, true, 40149, 40249},
}};
// clang-format on

const std::array<int, 20> kHideRangeShapes{0, 13, 1,  9,  2,  10, 3,  4,  5,  15,
                                           6, 11, 16, 29, 31, 38, 39, 40, 41, 42};

// Each ctrlCommand is the plain command plus 50, so 40304 pairs with 40354. Read four at a time,
// the rows give one zoom tool followed by three moves, with Return To Origin in the middle of the
// eight directions. This order differs from that of ViewToolKind: ZoomOut has the enum value 1 but
// sits at index 8, so a kind must not be used as an index here. FindToolIndex answers 0 both for
// Zoomin Tool and for a command that is not in the table, so a caller that needs to tell them
// apart has to compare the command itself. The number of rows must match kViewToolCount, since
// missing rows would be filled with empty records.
const std::array<ViewToolRecord, kViewToolCount> kViewTools{{
    {u"Zoomin Tool", u"zoomin-tool", ViewToolKind::ZoomIn, 40300, 40350},
    {u"Left Up Move Tool", u"left-up-move-tool", ViewToolKind::LeftUp, 40301, 40351},
    {u"Up Move Tool", u"up-move-tool", ViewToolKind::Up, 40302, 40352},
    {u"Right Up Move Tool", u"right-up-move-tool", ViewToolKind::RightUp, 40303, 40353},
    {u"Zoom To 1 or 32", u"zoom-to-1-or-32", ViewToolKind::ZoomOneOrMax, 40304, 40354},
    {u"Left Move Tool", u"left-move-tool", ViewToolKind::Left, 40305, 40355},
    {u"Return To Origin", u"return-to-origin", ViewToolKind::ToOrigin, 40306, 40356},
    {u"Right Move Tool", u"right-move-tool", ViewToolKind::Right, 40307, 40357},
    {u"Zoomout Tool", u"zoomout-tool", ViewToolKind::ZoomOut, 40308, 40358},
    {u"Left Down Move Tool", u"left-down-move-tool", ViewToolKind::LeftDown, 40309, 40359},
    {u"Down Move Tool", u"down-move-tool", ViewToolKind::Down, 40310, 40360},
    {u"Right Down Move Tool", u"right-down-move-tool", ViewToolKind::RightDown, 40311, 40361},
}};

}  // namespace tarvex
