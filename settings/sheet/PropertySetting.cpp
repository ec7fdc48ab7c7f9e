/*
 * Runs a dialog whose pages sit in a tab widget, which keeps their order and the page in front.
 * Setup waits for the first show, when look, start page and translated titles are settled
 * together. After that, changes flow up from the pages and switch Apply, relayed messages flow
 * down to them, and OK and Apply share one pass over the created pages.
 */
#include "settings/sheet/PropertySetting.h"

#include "language/LanguageHelper.h"
#include "platform/messages/WindowMessage.h"
#include "settings/sheet/PropertyPage.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace prefsmith {

namespace {

// A title as a list shows it: a list has no mnemonics, so "&&" is an
// ampersand and a single one marks nothing.
QString listTitle(const QString& title) {
    QString plain;
    for (qsizetype i = 0; i < title.size(); ++i) {
        // Skips the marker and keeps the character after it: "A && B" becomes "A & B" and "&Pen"
        // becomes "Pen". An ampersand at the very end has nothing to mark and stays.
        if (title[i] == u'&' && i + 1 < title.size()) {
            ++i;
        }
        plain += title[i];
    }
    return plain;
}

}  // namespace

CPropertySetting::CPropertySetting(const QString& caption, QWidget* parent, int selectPage)
    : QDialog(parent),
      m_tabs(new QTabWidget),
      m_body(new QHBoxLayout),
      m_ok(new QPushButton(CLanguageHelper::GetLangString(u"OK"_qs))),
      m_cancel(new QPushButton(CLanguageHelper::GetLangString(u"Cancel"_qs))),
      m_apply(new QPushButton(CLanguageHelper::GetLangString(u"Apply"_qs))),
      m_selectPage(selectPage) {
    setWindowTitle(caption);
    m_body->addWidget(m_tabs, 1);

    // Right-aligned: a hidden button leaves its place to those left of it.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_apply);
    m_ok->setDefault(true);
    m_apply->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_body, 1);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &CPropertySetting::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CPropertySetting::reject);
    connect(m_apply, &QPushButton::clicked, this, &CPropertySetting::apply);
}

void CPropertySetting::SetLook(int look, int listWidth) {
    m_look = look;
    m_listWidth = listWidth;
}

void CPropertySetting::AddPage(std::unique_ptr<PropertyPage> page) {
    page->attachTo(this);
    // Read before release(): within one call the arguments may be evaluated in either order, and
    // the pointer could already be empty. The tab widget then owns the page.
    const QString title = page->title();
    m_tabs->addTab(page.release(), title);
}

int CPropertySetting::GetPageCount() const {
    return m_tabs->count();
}

PropertyPage* CPropertySetting::GetPage(int index) const {
    return static_cast<PropertyPage*>(m_tabs->widget(index));
}

void CPropertySetting::SetActivePage(int index) {
    m_tabs->setCurrentIndex(index);
}

QPushButton* CPropertySetting::button(int id) const {
    switch (id) {
        case IDOK:
            return m_ok;
        case IDCANCEL:
            return m_cancel;
        case ID_APPLY_NOW:
            return m_apply;
        default:
            return nullptr;
    }
}

int CPropertySetting::DoModal() {
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CPropertySetting::accept() {
    if (applyPages()) {
        QDialog::accept();
    }
}

void CPropertySetting::setVisible(bool visible) {
    if (visible && !m_initialised) {
        // Setup precedes the base call, so that only the chosen start page gets a show event and
        // becomes created.
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

void CPropertySetting::OnInitDialog() {
    if (m_look == kListLook) {
        buildList();
    }
    if (m_selectPage >= 0 && m_selectPage < GetPageCount()) {
        SetActivePage(m_selectPage);
    }
    if (GetPageCount() == 1) {
        m_apply->hide();
    }
    // The list was filled with the base titles, so tabs and list look up the same text; the list's
    // width can be measured only once the translations are in.
    translateTitles();
    if (m_list != nullptr) {
        fitList();
    }
}

void CPropertySetting::OnModified(const platform::WindowMessage&) {
    for (int index = 0; index < GetPageCount(); ++index) {
        PropertyPage* page = GetPage(index);
        if (page->isCreated()) {
            platform::sendWindowMessage(page, platform::WM_SET_MODIFIED, 0, 0, this);
        }
    }
    // Comes after the relay, so a page that calls SetModified(false) while it refreshes does not
    // leave Apply disabled.
    m_apply->setEnabled(true);
}

void CPropertySetting::customEvent(QEvent* event) {
    platform::WindowMessage* message = platform::WindowMessage::from(event);
    if (message != nullptr && message->number() == platform::WM_SET_MODIFIED) {
        OnModified(*message);
        return;
    }
    QDialog::customEvent(event);
}

void CPropertySetting::pageModified(PropertyPage* page, bool modified) {
    if (modified) {
        m_changed.insert(page);
    } else {
        m_changed.erase(page);
    }
    // Apply follows the set, not the last call: with two changed pages, one reporting no changes
    // leaves one entry and the button stays enabled.
    m_apply->setEnabled(!m_changed.empty());
}

// The list stands in for the tabs; the tab widget keeps only the page area.
void CPropertySetting::buildList() {
    m_list = new QListWidget;
    m_list->setFixedWidth(m_listWidth);
    for (int index = 0; index < GetPageCount(); ++index) {
        m_list->addItem(m_tabs->tabText(index));
    }
    m_list->setCurrentRow(m_tabs->currentIndex());
    m_tabs->tabBar()->hide();
    m_body->insertWidget(0, m_list);
    // The two connections do not chase each other: setting the index or row that is already
    // current emits no signal.
    connect(m_list, &QListWidget::currentRowChanged, m_tabs, &QTabWidget::setCurrentIndex);
    connect(m_tabs, &QTabWidget::currentChanged, m_list,
            qOverload<int>(&QListWidget::setCurrentRow));
}

// The list is as wide as the look asks, or as its longest title needs.
void CPropertySetting::fitList() {
    constexpr int kTextMargin = 8;
    // The column hint leaves out the frame. With a hint of 150 and a frame of 1 the sum is 150 + 2
    // + 8 = 160, which beats a look width of 120; a hint of 60 gives 70, and 120 stands.
    const int titles = m_list->sizeHintForColumn(0) + 2 * m_list->frameWidth() + kTextMargin;
    m_list->setFixedWidth(std::max(m_listWidth, titles));
}

void CPropertySetting::translateTitles() {
    for (int index = 0; index < GetPageCount(); ++index) {
        m_tabs->setTabText(index, CLanguageHelper::GetLangString(m_tabs->tabText(index)));
    }
    if (m_list != nullptr) {
        for (int row = 0; row < m_list->count(); ++row) {
            QListWidgetItem* entry = m_list->item(row);
            entry->setText(listTitle(CLanguageHelper::GetLangString(entry->text())));
        }
    }
}

// Only created pages take part; the first that refuses stops the rest and
// keeps the sheet open.
bool CPropertySetting::applyPages() {
    for (int index = 0; index < GetPageCount(); ++index) {
        PropertyPage* page = GetPage(index);
        // Pages applied before a refusal are not rolled back and are applied again on the next
        // try; m_changed plays no part here.
        if (page->isCreated() && !page->OnApply()) {
            return false;
        }
    }
    return true;
}

void CPropertySetting::apply() {
    if (applyPages()) {
        // Reached only when no page refused; otherwise the change marks and the button stay as
        // they are.
        m_changed.clear();
        m_apply->setEnabled(false);
    }
}

}  // namespace prefsmith
