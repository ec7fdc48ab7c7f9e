#include "app/frame/CustomStatusBar.h"

#include "app/frame/StatusPanes.h"
#include "app/looks/LookRoles.h"

#include <QLabel>

namespace tarvex {
namespace {

// The key-state indicators show their key's name. Qt cannot tell whether a
// lock key is on, so they stay greyed like an indicator whose key is off.
QString indicatorText(std::uint32_t id) {
    switch (id) {
        case 59137:
            return QStringLiteral("CAP");
        case 59138:
            return QStringLiteral("NUM");
        case 59139:
            return QStringLiteral("SCRL");
        case 59140:
            return QStringLiteral("OVR");
        default:
            return {};
    }
}

}  // namespace

CustomStatusBar::CustomStatusBar(QWidget* parent) : QStatusBar(parent) {
    for (const std::uint32_t id : kStatusIndicators) {
        auto* label = new QLabel(indicatorText(id), this);
        label->setObjectName(QStringLiteral("pane%1").arg(id));
        label->setTextFormat(Qt::PlainText);
        // The look draws the panes' borders.
        label->setMargin(2);
        if (!label->text().isEmpty()) {
            label->setEnabled(false);
        }
        if (id == 0) {
            MarkStretchingPane(*label);
        }
        addPermanentWidget(label, id == 0 ? 1 : 0);
        m_panes.push_back(label);
    }
}

bool CustomStatusBar::UpdatePaneText(unsigned index, const QString& text) {
    QLabel* label = pane(index);
    if (label == nullptr) {
        return false;
    }
    // A pane keeps to one line: a taller bar would resize the views each
    // time the pointer crosses a cell whose description has two lines.
    label->setText(QString(text).replace(u'\n', u' '));
    label->setToolTip(text);
    return true;
}

QString CustomStatusBar::paneText(unsigned index) const {
    const QLabel* label = pane(index);
    return label == nullptr ? QString() : label->text();
}

void CustomStatusBar::setPaneWidth(unsigned index, int width) {
    if (QLabel* label = pane(index)) {
        label->setMinimumWidth(width);
    }
}

QLabel* CustomStatusBar::pane(unsigned index) const {
    return index < m_panes.size() ? m_panes[index] : nullptr;
}

}  // namespace tarvex
