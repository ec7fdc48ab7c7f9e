/*
 * Holds the one set of tools that all views share, and maps shape numbers to tools and to undo
 * action ids. The set is built on the first call that needs it, by running makeTool over
 * kToolShapes, and then lives until the program ends. The vector owns the tools, so pointers from
 * FindTool are borrowed and must not be deleted. As a tool may remember the view it last worked
 * in, ForgetView has to run before a view goes away.
 */
#include "drawing/tools/Sketchkit.h"

#include "drawing/properties/PropertiesSheet.h"
#include "drawing/tools/BatchTool.h"
#include "drawing/tools/ClickTool.h"
#include "drawing/tools/CopyTool.h"
#include "drawing/tools/PasteTool.h"
#include "drawing/tools/PointTools.h"
#include "drawing/tools/RectRangeTool.h"
#include "drawing/tools/RectTool.h"
#include "drawing/tools/SelectTool.h"
#include "drawing/tools/StrokeTools.h"
#include "drawing/tools/TextTool.h"
#include "drawing/undo/ActionTypes.h"

#include <QHash>

#include <memory>
#include <vector>

namespace sketchkit {
namespace {

// The shapes the tools serve, in the order the tools are made: where shapes
// share a class, the first instance made answers first.
constexpr int kToolShapes[] = {
    0,                                           // selection
    2,  3,  4,  5,  7,  15,                      // rectangles and lines
    6,                                           // polygon
    8,                                           // text
    12,                                          // zoom
    10,                                          // curve
    1,                                           // pencil
    9,                                           // scribble
    11,                                          // closed curve
    13,                                          // rectangle range
    18, 19,                                      // line and matrix copy
    20,                                          // batch copy
    16, 21, 22, 23, 25, 26, 28, 29, 31, 32, 33,  // click tool
    34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44,  //
    45, 46, 47, 48,                              //
    50,                                          // paste
    30,                                          // air brush
    49,                                          // rubber
};

// The tool of `shape`. Shapes whose tool has not its own class yet get
// the base behaviour: press, panning and the fall-back on a context request.
std::unique_ptr<CSketchkit> makeTool(int shape) {
    switch (shape) {
        case kShapeSelect:
            return std::make_unique<CSelectTool>();
        case kShapePencil:
            return std::make_unique<CPencilTool>();
        case kShapePolygon:
            return std::make_unique<CPolyTool>();
        case kShapeScribble:
            return std::make_unique<CScribbleTool>();
        case kShapeCurve:
            return std::make_unique<CCurveTool>();
        case kShapeClosedCurve:
            return std::make_unique<CClosedCurveTool>();
        case kShapeLine:
        case kShapeRect:
        case kShapeRoundRect:
        case kShapeEllipse:
        case kShapeArrowLine:
        case kShapeDiamond:
            // One class serves several shapes here, so each instance is told which one it stands
            // for.
            return std::make_unique<CRectTool>(shape);
        case kShapeRange:
            return std::make_unique<CRectRangeTool>();
        case kShapeLineCopy:
        case kShapeMatrixCopy:
            return std::make_unique<CCopyTool>(shape);
        case kShapeBatchCopy:
            return std::make_unique<CBatchTool>();
        case kShapePaste:
            return std::make_unique<CPasteTool>();
        case kShapeZoom:
            return std::make_unique<CZoomTool>();
        case kShapeAirBrush:
            return std::make_unique<CAirBrushTool>();
        case kShapeRubber:
            return std::make_unique<CRubberTool>();
        case kShapeText: {
            auto text = std::make_unique<CTextTool>();
            // The tool has no dialog of its own for entering text; the prompt is plugged in here,
            // and another one can be set in its place.
            text->SetTextPrompt(AskForText);
            return text;
        }
        default:
            // Asked only after the named cases, so a shape with a case above never reaches the
            // click tool.
            if (CClickTool::Serves(shape)) {
                return std::make_unique<CClickTool>(shape);
            }
            return std::make_unique<CSketchkit>(shape);
    }
}

std::vector<std::unique_ptr<CSketchkit>> makeTools() {
    std::vector<std::unique_ptr<CSketchkit>> tools;
    for (const int shape : kToolShapes) {
        tools.push_back(makeTool(shape));
    }
    return tools;
}

const std::vector<std::unique_ptr<CSketchkit>>& tools() {
    // A local static is built once, on first use, even if threads race for it. The vector is const
    // but the tools it points to are not, so callers can still change their state.
    static const std::vector<std::unique_ptr<CSketchkit>> made = makeTools();
    return made;
}

}  // namespace

CSketchkit* FindTool(int shape) {
    // A linear search in the order of making, which decides the answer when two tools report the
    // same shape. Callers must expect null for a number that no tool reports.
    for (const auto& tool : tools()) {
        if (tool->GetShape() == shape) {
            return tool.get();
        }
    }
    return nullptr;
}

void ForgetView(const EditView& view) {
    for (const auto& tool : tools()) {
        // The view is only compared by address and not used, so the call also works while the view
        // is being destroyed.
        if (tool->GetActiveView() == &view) {
            tool->SetActiveView(nullptr);
        }
    }
}

int GetShapeActionId(int shape, bool filled) {
    static const QHash<int, int> ids = {
        {1, 61494},  {2, 61496},  {3, 61499},  {4, 61501},  {5, 61503},  {6, 61507},  {8, 61510},
        {9, 61495},  {10, 61497}, {11, 61509}, {13, 61493}, {15, 61505}, {17, 61533}, {18, 61511},
        {19, 61512}, {20, 61513}, {21, 61514}, {22, 61515}, {23, 61516}, {25, 61486}, {26, 61517},
        {28, 61518}, {29, 61519}, {30, 61534}, {31, 103},   {32, 61520}, {33, 61521}, {34, 61522},
        {35, 61523}, {36, 61524}, {37, 61525}, {38, 61526}, {39, 61527}, {40, 61528}, {41, 61529},
        {42, 61530}, {43, 61531}, {44, 61532}, {45, 104},   {46, 61491}, {47, 61490}, {48, 61535},
        {49, 61536}, {50, 61474},
    };
    // Shapes outside the table, such as 7 or 12, get the general id for adding an object.
    const int id = ids.value(shape, kAddObjectActionType);
    const bool hasFilledForm =
        shape == 3 || shape == 4 || shape == 5 || shape == 6 || shape == 11 || shape == 15;
    // The filled form has the id just below the outline's: shape 3 gives 61499, or 61498 when
    // filled. The list of shapes guards this step, because shape 2 with `filled` set would
    // otherwise drop from 61496 to 61495, the id of shape 9. A new shape with a filled form
    // therefore needs the id below its own to be free.
    return hasFilledForm && filled ? id - 1 : id;
}

}  // namespace sketchkit
