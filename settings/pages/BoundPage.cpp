/*
 * Gives settings pages a shared change handler, which marks the page modified and then reads the
 * bound controls, and a two-column layout of titled group boxes.
 */
#include "settings/pages/BoundPage.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace prefsmith {

void BoundPage::OnChange() {
    SetModified(true);
    m_bindings.read();
}

std::vector<QFormLayout*> BoundPage::addFrames(const QStringList& titles) {
    std::vector<QFormLayout*> forms;
    // Installs itself as the page's layout, and a widget takes just one, so addFrames is meant for
    // a single call per page.
    auto* columns = new QHBoxLayout(this);
    auto* right = new QVBoxLayout;
    for (const QString& title : titles) {
        auto* box = new QGroupBox(title);
        forms.push_back(new QFormLayout(box));
        if (forms.size() == 1) {
            columns->addWidget(box, 1, Qt::AlignTop);
        } else {
            right->addWidget(box);
        }
    }
    right->addStretch(1);
    columns->addLayout(right, 1);
    return forms;
}

}  // namespace prefsmith
