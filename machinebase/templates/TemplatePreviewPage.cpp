/*
 * Base for pages that show one template picture in a frame and in a tooltip. The page holds the
 * bitmap, while the frame and the tooltip get plain pointers to it, so both must be given a new
 * pointer whenever the bitmap changes. Mouse events of the frame reach the page through its event
 * filter.
 */
#include "machinebase/templates/TemplatePreviewPage.h"

#include "machinebase/BitmapList.h"
#include "machinebase/StitchbedType.h"
#include "machinebase/templates/TemplateChoice.h"
#include "machinebase/templates/TemplatePreview.h"
#include "settings/groups/MainSettings.h"
#include "settings/popups/BitmapToolTipCtrl.h"

#include <QMouseEvent>

namespace stitchbed {
namespace {

constexpr int kToolTipDelay = 500;

}  // namespace

CTemplatePreviewPage::CTemplatePreviewPage(const QString& title, CStitchbedType* owner,
                                           QWidget* parent)
    : PropertyPage(title, parent),
      m_pOwner(owner),
      m_nHintSize(GetMainParameters(MainTemplateHintSize)),
      m_picture(new CTemplatePreview(this)),
      m_toolTip(new prefsmith::CBitmapToolTipCtrl(this)) {
    m_picture->setObjectName(u"picture"_qs);
    // Without tracking, a move would be reported only while a mouse button is held.
    m_picture->setMouseTracking(true);
    m_picture->installEventFilter(this);
    m_toolTip->SetDelayTime(kToolTipDelay);
    if (owner != nullptr) {
        m_toolTip->SetColor(
            templateLabelColours(owner->GetColorItemDefMap(u"VIEW_TYPE_INVALID"_qs)));
    }
}

CTemplatePreviewPage::~CTemplatePreviewPage() = default;

void CTemplatePreviewPage::ShowPicture(std::list<BitmapInfoTag>& bitmaps) {
    // The shared pointer is taken first, so the picture outlives the clearing of the list.
    m_pBitmap = GetBitmapView(bitmaps, u"VIEW_TYPE_INVALID"_qs, true);
    RemoveBitmapList(bitmaps);
    m_picture->setPicture(m_pBitmap.get());
    m_toolTip->SetBitmap(m_pBitmap.get(), m_nHintSize);
}

void CTemplatePreviewPage::ClearPicture() {
    // The frame lets go of its pointer before the image may be destroyed.
    m_picture->setPicture(nullptr);
    m_pBitmap.reset();
    m_toolTip->SetBitmap(nullptr, 0);
}

bool CTemplatePreviewPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_picture && m_pBitmap) {
        if (event->type() == QEvent::MouseMove) {
            m_toolTip->Popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        } else if (event->type() == QEvent::Leave) {
            m_toolTip->Pop();
        }
    }
    return PropertyPage::eventFilter(watched, event);
}

}  // namespace stitchbed
