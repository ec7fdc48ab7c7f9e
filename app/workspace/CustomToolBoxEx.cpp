/*
 * Stacks captioned pages of buttons in one scrolled column and passes on their clicks under the
 * number each page has at that moment. Adding a page runs in a fixed order: the page object is
 * prepared, filled, and only then wrapped with its caption in a group and put into the column, so
 * a failed fill leaves the column untouched. A page calls back through its owner pointer, and its
 * number is its position in the list of groups, so removing a page renumbers the later ones. The
 * click handlers here do nothing until a derived class overrides them.
 */
#include "app/workspace/CustomToolBoxEx.h"

#include "app/looks/LookRoles.h"
#include "app/workspace/ToolBoxCaption.h"

#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tarvex {

// A page with its caption above it. The frame owns both through Qt.
struct CCustomToolBoxEx::Group {
    // Also a Qt child of the column once it is in the layout. Deleting the group deletes the
    // frame, which takes itself out of its parent, so it is not deleted twice.
    std::unique_ptr<QWidget> frame;
    ToolBoxCaption* caption = nullptr;
    CCustomToolBoxPage* page = nullptr;
};

CCustomToolBoxEx::CCustomToolBoxEx(QWidget* parent)
    : QScrollArea(parent), m_column(new QWidget), m_layout(new QVBoxLayout(m_column)) {
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(4);
    // This stretch stays the last item of the column and takes the spare height, so that the pages
    // keep to the top.
    m_layout->addStretch(1);
    MarkOutlookPane(*m_column);
    setWidget(m_column);
    // The column follows the width of the viewport, which is what makes the pages rearrange their
    // buttons; hence no horizontal scroll bar.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Defined here because Group is an incomplete type in the header, and destroying the vector needs
// the whole type.
CCustomToolBoxEx::~CCustomToolBoxEx() = default;

bool CCustomToolBoxEx::AddToolsPage(const QString& caption, const QString& stripPath,
                                    int imageWidth, const QStringList& labels,
                                    const QList<bool>& states,
                                    std::unique_ptr<CCustomToolBoxPage> page,
                                    CCustomToolBoxPage::ButtonFactory factory) {
    if (caption.isEmpty()) {
        return false;
    }
    page = PageToFill(std::move(page));
    if (!page->CreateFromResource(stripPath, imageWidth, labels, states, std::move(factory))) {
        return false;
    }
    return AddFilledPage(caption, std::move(page));
}

bool CCustomToolBoxEx::AddToolsPageFromImages(const QString& caption, const QList<QIcon>& images,
                                              QSize imageSize, const QStringList& labels,
                                              const QList<bool>& states,
                                              std::unique_ptr<CCustomToolBoxPage> page,
                                              CCustomToolBoxPage::ButtonFactory factory) {
    page = PageToFill(std::move(page));
    if (!page->CreateFromImages(images, imageSize, labels, states, std::move(factory))) {
        return false;
    }
    return AddFilledPage(caption, std::move(page));
}

std::unique_ptr<CCustomToolBoxPage> CCustomToolBoxEx::PageToFill(
    std::unique_ptr<CCustomToolBoxPage> page) {
    if (!page) {
        page = std::make_unique<CCustomToolBoxPage>();
    }
    // Must come before the fill, since the page reads this flag while it makes its first button.
    page->SetSelectFirstButton(false);
    return page;
}

bool CCustomToolBoxEx::AddFilledPage(const QString& caption,
                                     std::unique_ptr<CCustomToolBoxPage> page) {
    auto group = std::make_unique<Group>();
    group->frame = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(group->frame.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    group->caption = new ToolBoxCaption(caption);
    QFont bold = group->caption->font();
    bold.setBold(true);
    group->caption->setFont(bold);
    group->caption->setVisible(!caption.isEmpty());
    layout->addWidget(group->caption);
    // The page keeps the caption as its window title too; SetPageCaption changes both together.
    page->setWindowTitle(caption);
    page->SetOwner(this);
    // From here the frame owns the page: addWidget makes it a child of the frame.
    group->page = page.release();
    layout->addWidget(group->page);
    // Goes in just before the stretch: with two pages the layout counts 3 items, so the new frame
    // gets index 2.
    m_layout->insertWidget(m_layout->count() - 1, group->frame.get());
    m_groups.push_back(std::move(group));
    return true;
}

void CCustomToolBoxEx::RemovePage(int page) {
    if (page < 0 || page >= GetPageCount()) {
        return;
    }
    // The page may be removed from within its own click; it goes once the
    // click has returned.
    const auto group = m_groups.begin() + page;
    // Released first, or erasing the group would delete the frame at once. Hiding it closes the
    // gap in the column before the deferred delete runs.
    QWidget* frame = (*group)->frame.release();
    frame->hide();
    frame->deleteLater();
    m_groups.erase(group);
}

CCustomToolBoxPage* CCustomToolBoxEx::GetPage(int page) const {
    if (page < 0 || page >= GetPageCount()) {
        return nullptr;
    }
    return m_groups[static_cast<std::size_t>(page)]->page;
}

// Searched for on each call and not stored in the page, because RemovePage shifts the numbers. A
// removed page that still awaits its deletion gets -1.
int CCustomToolBoxEx::PageNumberOf(const CCustomToolBoxPage* page) const {
    const auto found = std::find_if(m_groups.begin(), m_groups.end(),
                                    [page](const auto& group) { return group->page == page; });
    return found == m_groups.end() ? -1 : static_cast<int>(found - m_groups.begin());
}

void CCustomToolBoxEx::SetPageCaption(int page, const QString& caption) {
    if (page < 0 || page >= GetPageCount()) {
        return;
    }
    const Group& group = *m_groups[static_cast<std::size_t>(page)];
    group.caption->setText(caption);
    group.caption->setVisible(!caption.isEmpty());
    group.page->setWindowTitle(caption);
}

void CCustomToolBoxEx::OnClickTool(int /*page*/, int /*index*/) {}

void CCustomToolBoxEx::OnClickToolAlt(int /*page*/, int /*index*/) {}

bool CCustomToolBoxEx::OnShowToolboxMenu(QPoint /*globalPosition*/, int /*page*/, int /*index*/) {
    return false;
}

}  // namespace tarvex
