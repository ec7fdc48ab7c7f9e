/*
 * Builds a checkable menu from a fixed table, passes the chosen id to the ApplicationLook it
 * refers to, which must outlive the menu, and takes the marks from the id that object reports.
 */
#include "app/frame/ApplicationLookMenu.h"

#include "app/looks/ApplicationLook.h"

#include <QActionGroup>

#include <array>

namespace tarvex {
namespace {

struct Look {
    std::uint32_t id;
    QStringView text;
};

constexpr std::array kLooks = std::to_array<Look>({
    {32826, u"Office &2000"},
    {32827, u"Office &XP"},
    {32828, u"Office 200&3"},
    {32829, u"&Windows XP"},
    {32830, u"Visual Studio 200&5"},
    {32831, u"&Blue Style"},
    {32832, u"B&lack Style"},
    {32833, u"&Aqua Style"},
    {32834, u"&Silver Style"},
    {32835, u"Visual Studio 200&8"},
    {32836, u"Mac"},
    {32837, u"Image"},
    {32838, u"Exotic"},
});

}  // namespace

ApplicationLookMenu::ApplicationLookMenu(ApplicationLook& look, QWidget* parent)
    : QMenu(u"Application Look"_qs, parent), m_look(look) {
    // The group is exclusive by default, so checking one item clears the others.
    auto* group = new QActionGroup(this);
    for (const Look& entry : kLooks) {
        QAction* item = addAction(entry.text.toString());
        item->setData(entry.id);
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, id = entry.id] {
            m_look.OnApplicationLook(id);
            // The click has already moved the mark, so set it again from the look now reported.
            OnUpdateApplicationLook();
        });
    }
    connect(this, &QMenu::aboutToShow, this, &ApplicationLookMenu::OnUpdateApplicationLook);
    OnUpdateApplicationLook();
}

void ApplicationLookMenu::OnUpdateApplicationLook() {
    // With look id 32828 only the third item is checked; an id outside the table leaves none
    // checked.
    for (QAction* item : actions()) {
        item->setChecked(item->data().toUInt() == m_look.GetLookId());
    }
}

}  // namespace tarvex
