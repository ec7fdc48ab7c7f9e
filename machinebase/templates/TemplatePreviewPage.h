#pragma once

#include "platform/support/Export.h"
#include "settings/sheet/PropertyPage.h"

#include <list>
#include <map>
#include <memory>

namespace prefsmith {
class CBitmapToolTipCtrl;
}
class QImage;

namespace stitchbed {

class CStitchbedType;
class CTemplatePreview;
struct BitmapInfoTag;

// A page of the Template sheet that shows a template's picture in a frame
// and, while the pointer rests on the frame, the same picture cell by cell
// in a tooltip with the colour indices of the machine's marked colours.
class VEK_EXPORT CTemplatePreviewPage : public prefsmith::PropertyPage {
    Q_OBJECT

public:
    ~CTemplatePreviewPage() override;

    // The page never refuses OK.
    bool OnApply() override { return true; }

    const QImage* picture() const { return m_pBitmap.get(); }
    CTemplatePreview& previewFrame() const { return *m_picture; }
    prefsmith::CBitmapToolTipCtrl& toolTip() const { return *m_toolTip; }

protected:
    CTemplatePreviewPage(const QString& title, CStitchbedType* owner, QWidget* parent);

    // Shows the main-canvas bitmap of `bitmaps` and lets go of the rest; an
    // empty list leaves no preview.
    void ShowPicture(std::list<BitmapInfoTag>& bitmaps);
    void ClearPicture();

    bool eventFilter(QObject* watched, QEvent* event) override;

    CStitchbedType* m_pOwner;

private:
    std::shared_ptr<QImage> m_pBitmap;
    int m_nHintSize;
    CTemplatePreview* m_picture;
    prefsmith::CBitmapToolTipCtrl* m_toolTip;
};

}  // namespace stitchbed
