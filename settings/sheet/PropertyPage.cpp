/*
 * Gives a settings page its default answers, turns Qt's show events into OnInitDialog and
 * OnSetActive, hands WM_SET_MODIFIED messages to OnModified, and passes the page's own changes up
 * to the sheet set by attachTo.
 */
#include "settings/sheet/PropertyPage.h"

#include "platform/messages/WindowMessage.h"
#include "settings/sheet/PropertySetting.h"

#include <QShowEvent>

namespace prefsmith {

PropertyPage::PropertyPage(const QString& title, QWidget* parent)
    : QWidget(parent), m_title(title) {}

prefsmith::CPropertySetting* PropertyPage::sheet() const {
    return m_sheet;
}

void PropertyPage::attachTo(prefsmith::CPropertySetting* sheet) {
    m_sheet = sheet;
}

bool PropertyPage::OnApply() {
    return true;
}

void PropertyPage::SetModified(bool modified) {
    if (m_sheet) {
        m_sheet->pageModified(this, modified);
    }
}

bool PropertyPage::CheckData() {
    return true;
}

void PropertyPage::OnModified(const platform::WindowMessage&) {}

void PropertyPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored; the
    // page did not come to the front.
    if (event->spontaneous()) {
        return;
    }
    if (!m_created) {
        // Set before the hook, so isCreated() already holds inside OnInitDialog.
        m_created = true;
        OnInitDialog();
    }
    OnSetActive();
}

void PropertyPage::customEvent(QEvent* event) {
    platform::WindowMessage* message = platform::WindowMessage::from(event);
    if (message != nullptr && message->number() == platform::WM_SET_MODIFIED) {
        OnModified(*message);
        return;
    }
    QWidget::customEvent(event);
}

}  // namespace prefsmith
