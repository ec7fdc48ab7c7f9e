/*
 * Fills a drop-down list with one entry for each run of equally named function-line types and
 * turns a choice in it into a request to the document. Choices by the user arrive through
 * OnSelChange, those by code through SelectEntry or MoveToEntry, and both ways end in ShowEntry,
 * which passes the type name on. Entry numbers are the combo box's own indexes, with -1 for no
 * selection.
 */
#include "app/views/FuncIndView.h"

#include "app/document/TarvexDoc.h"
#include "app/views/MirrorView.h"
#include "language/LanguageHelper.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QVBoxLayout>

namespace tarvex {

CFuncIndView::CFuncIndView(CTarvexDoc& document, QWidget* parent)
    : QWidget(parent), m_document(document), m_types(new QComboBox(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_types);
    // activated fires only when the user picks an entry, even the current one, so the
    // setCurrentIndex calls below do not come back through here.
    connect(m_types, &QComboBox::activated, this, [this] { OnSelChange(); });
    // A click beside the list takes the focus, to hand it on.
    setFocusPolicy(Qt::ClickFocus);
}

void CFuncIndView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (CFuncView* view = m_document.GetFuncView()) {
        view->setFocus(event->reason());
    }
}

void CFuncIndView::InitFuncIndex(std::span<const stitchbed::FuncLineItem> items) {
    // An empty span keeps the entries and the copy of the call before.
    if (items.empty()) {
        return;
    }
    m_items.assign(items.begin(), items.end());
    m_types->clear();
    QString lastType;
    for (const stitchbed::FuncLineItem& item : m_items) {
        // Only a change from the item before opens an entry: types A, A, B give two entries, but
        // A, B, A would give three.
        if (item.strTypeName.compare(lastType, Qt::CaseInsensitive) != 0) {
            m_types->addItem(CLanguageHelper::GetLangString(item.strTypeName), item.strTypeName);
            lastType = item.strTypeName;
        }
    }
    // Qt selects the first item added to an empty combo box; this takes that back.
    m_types->setCurrentIndex(-1);
}

int CFuncIndView::GetSelectedEntry() const {
    return m_types->currentIndex();
}

int CFuncIndView::GetEntryCount() const {
    return m_types->count();
}

void CFuncIndView::ShowEntry(int entry) {
    if (entry >= 0 && entry < m_types->count()) {
        m_document.ShowFuncLine(m_types->itemData(entry).toString());
    }
}

void CFuncIndView::SelectEntry(int entry, bool onlyWhenNone) {
    if (onlyWhenNone && GetSelectedEntry() >= 0) {
        return;
    }
    // A number outside the list clears the selection, and ShowEntry then ignores the -1.
    m_types->setCurrentIndex(entry >= 0 && entry < m_types->count() ? entry : -1);
    ShowEntry(GetSelectedEntry());
}

void CFuncIndView::MoveToEntry(int entry) {
    const int selected = GetSelectedEntry();
    if (selected < 0) {
        ShowEntry(entry);
    } else if (selected != entry) {
        SelectEntry(entry, false);
    }
}

void CFuncIndView::OnSelChange() {
    ShowEntry(GetSelectedEntry());
}

}  // namespace tarvex
