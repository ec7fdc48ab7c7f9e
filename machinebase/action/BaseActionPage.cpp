/*
 * Keeps a page alive when the widget it sits in is destroyed. Each change of parent renews one
 * link to the new parent's destroyed signal, whose handler takes the page out.
 */
#include "machinebase/action/BaseActionPage.h"

#include <QEvent>

namespace stitchbed {

CBaseActionPage::CBaseActionPage(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    // Needed for a parent passed in here: while the QWidget part is being constructed, its events
    // cannot reach this class's override of event().
    watchParent();
}

void CBaseActionPage::SetOwnerMachine(CStitchbedType* machine) {
    m_pOwnerMachine = machine;
}

void CBaseActionPage::Serialize(platform::ArchiveWriter&, std::uint32_t) {}

void CBaseActionPage::Serialize(platform::ArchiveReader&, std::uint32_t) {}

void CBaseActionPage::SetPageName(const QString& name) {
    m_strPageName = name;
}

void CBaseActionPage::SetOwnerView(QWidget* view) {
    m_pOwnerView = view;
}

bool CBaseActionPage::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        watchParent();
    }
    return QWidget::event(event);
}

void CBaseActionPage::watchParent() {
    disconnect(m_parentWatch);
    if (QObject* host = parent()) {
        // A widget signals its destruction before it deletes its children.
        m_parentWatch = connect(host, &QObject::destroyed, this, [this] { setParent(nullptr); });
    }
}

}  // namespace stitchbed
