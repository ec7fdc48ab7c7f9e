#pragma once

#include "drawing/tools/Sketchkit.h"
#include "machinebase/MachineRecords.h"
#include "platform/support/Export.h"

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <list>
#include <vector>

namespace sketchkit {

class CDrawMatrixImage;
class CDrawRange;

// The shape of the paste tool, which no tool-box button chooses.
inline constexpr int kShapePaste = 50;

// Carries pasted cells: pictures that float over the canvases and follow the
// pointer (Shift sideways only, Ctrl up and down only, a function-line
// picture only up and down), put down as one undoable paste by the next
// click. A paste may span the pasting view, the function-line view and
// other views of the document. The end of a paste gives the view back the
// drawing tool chosen before it. The pictures belong to the paste edit; the
// tool only points at them while it runs.
class VEK_EXPORT CPasteTool : public CSketchkit {
public:
    // At most this many pictures go to views other than the pasting and the
    // function-line view.
    static constexpr std::size_t kMaxViewPictures = 20;

    CPasteTool();

    // A paste over several views: the entry of type "VIEW_TYPE_INVALID" is
    // the pasting view's picture and must come first, "VIEW_TYPE_FUNC_LINE"
    // goes to the function-line view, each other type to its view. Entries
    // naming no view of the document, and others past kMaxViewPictures, are
    // left out.
    void Initilize(EditView& view, const std::list<stitchbed::BitmapInfoTag>& pictures,
                   std::uint32_t previousTool);
    // A main picture and a function-line picture shown in `funcLineView`.
    void Initilize(EditView& view, const QImage& bitmap, EditView* funcLineView,
                   const QImage& funcLineBitmap, std::uint32_t previousTool);
    // One picture of `width` x `height` cells; with `ignoreCopyMode` every
    // colour is pasted, whatever the copy mode.
    void Initilize(EditView& view, const QImage& bitmap, int width, int height,
                   std::uint32_t previousTool, bool ignoreCopyMode);
    // The cells of a range.
    void Initilize(EditView& view, const CDrawRange& range, std::uint32_t previousTool);
    // Moves the picture's top-left cell onto `cell` and puts the paste down.
    void DropAt(EditView& view, QPoint cell);

    void OnLButtonUp(EditView& view, unsigned flags, QPoint point) override;
    void OnMouseMove(EditView& view, unsigned flags, QPoint point) override;
    // A context request neither ends the paste nor changes the tool.
    void OnCancel(EditView& view, QPoint point) override;
    void OnEditProperties(EditView& view) override;
    // Cancels the paste and gives the view back the tool chosen before it.
    bool CancelAction(EditView& view, bool all) override;
    // Cancels the paste for a tool the user chose meanwhile, which stays
    // chosen; false without a paste.
    bool Abandon(EditView& view);
    void FinishAction(EditView& view) override;
    bool CanCancel(EditView& view) override;

    // The pasting view's picture; null while no paste runs.
    CDrawMatrixImage* GetMainPicture() const { return m_pMainPicture; }

private:
    struct ShownPicture {
        CDrawMatrixImage* picture = nullptr;
        EditView* view = nullptr;
    };

    // The paste picture of `bitmap` for `shownIn`, with `view`'s drawing
    // properties and its colour mask applied in `shownIn`.
    std::unique_ptr<CDrawMatrixImage> makePicture(EditView& view, EditView& shownIn,
                                                  const QImage& bitmap, QSize size,
                                                  bool ignoreCopyMode);
    void singlePicture(EditView& view, std::unique_ptr<CDrawMatrixImage> picture,
                       std::uint32_t previousTool);
    // Row 0 of the picture where the view has its origin, else its top row
    // on the screen: the pointer holds the picture there until a press.
    void setGrabPoint(EditView& view);
    bool isPasting(const EditView& view) const;
    void forget();

    CDrawMatrixImage* m_pMainPicture = nullptr;
    ShownPicture m_funcLine;
    std::vector<ShownPicture> m_viewPictures;
    std::uint32_t m_previousTool = 0;
};

}  // namespace sketchkit
