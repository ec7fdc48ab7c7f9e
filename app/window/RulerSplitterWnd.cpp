/*
 * Frames one main view with ruler strips in a grid and opens or closes those strips together. The
 * constructor builds the parts for the given kind and files them by the dimension they give up
 * when hidden, height in m_topRow and width in m_leftColumn; ShowRulers sizes the parts through
 * those two lists. UpdateRulers hands a notice to the rulers that exist and then opens the strips
 * if they are still closed.
 */
#include "app/window/RulerSplitterWnd.h"

#include "app/views/PicView.h"
#include "app/window/RulerView.h"
#include "app/window/TarvexView.h"

#include <QGridLayout>

namespace tarvex {
namespace {

constexpr int kShownGap = 3;
constexpr int kHiddenGap = 1;

}  // namespace

CRulerSplitterWnd::CRulerSplitterWnd(Kind kind, QWidget& mainView, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_mainView(mainView), m_layout(new QGridLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The gaps show that they cannot be dragged.
    setCursor(Qt::ForbiddenCursor);
    mainView.setParent(this);
    // A child without a cursor of its own shows its parent's, so without this the view would show
    // the forbidden sign.
    mainView.setCursor(Qt::ArrowCursor);
    if (kind == kPatternPane) {
        auto* corner = new CRulerCornerView(this);
        m_topRuler = new CRulerView(*this);
        m_leftRuler = new CRulerView(*this);
        m_leftRuler->SetType(CRulerView::kVertical);
        m_layout->addWidget(corner, 0, 0);
        m_layout->addWidget(m_topRuler, 0, 1);
        m_layout->addWidget(m_leftRuler, 1, 0);
        m_layout->addWidget(&mainView, 1, 1);
        // The corner stands in both lists because it has to give up its height and its width.
        m_topRow = {corner, m_topRuler};
        m_leftColumn = {corner, m_leftRuler};
    } else {
        QWidget* top = nullptr;
        if (kind == kMirrorPane) {
            top = m_topRuler = new CRulerView(*this);
        } else {
            top = new CRulerCornerView(this);
        }
        m_layout->addWidget(top, 0, 0);
        m_layout->addWidget(&mainView, 1, 0);
        m_topRow = {top};
    }
    ShowRulers(false);
}

CPicView* CRulerSplitterWnd::GetTargetView() const {
    if (auto* view = qobject_cast<CPicView*>(&m_mainView)) {
        return view;
    }
    auto* tabs = qobject_cast<CTarvexView*>(&m_mainView);
    return tabs != nullptr ? tabs->GetActivePicView() : nullptr;
}

void CRulerSplitterWnd::ShowRulers(bool show) {
    m_shown = show;
    const int size = show ? kRulerSize : 0;
    for (QWidget* part : m_topRow) {
        part->setFixedHeight(size);
    }
    for (QWidget* part : m_leftColumn) {
        part->setFixedWidth(size);
    }
    m_layout->setSpacing(show ? kShownGap : kHiddenGap);
}

void CRulerSplitterWnd::UpdateRulers(const RulerNotice& notice) {
    for (CRulerView* ruler : {m_topRuler, m_leftRuler}) {
        // The mirror pane has no left ruler, and the function-line pane has neither.
        if (ruler != nullptr) {
            ruler->Update(notice);
        }
    }
    if (!m_shown) {
        ShowRulers(true);
    }
}

}  // namespace tarvex
