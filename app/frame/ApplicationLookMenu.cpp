#include "app/frame/ApplicationLookMenu.h"

#include "settings/groups/MainSettings.h"

#include <QActionGroup>

#include <array>

namespace tarvex {
namespace {

constexpr std::uint32_t kDefaultLook = 32835;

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

ApplicationLookMenu::ApplicationLookMenu(QWidget* parent) : QMenu(u"Application Look"_qs, parent) {
    auto* group = new QActionGroup(this);
    const std::uint32_t stored = StoredLook();
    for (const Look& look : kLooks) {
        QAction* item = addAction(look.text.toString());
        item->setData(look.id);
        item->setCheckable(true);
        item->setChecked(look.id == stored);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, id = look.id] { OnApplicationLook(id); });
    }
}

std::uint32_t ApplicationLookMenu::StoredLook() {
    const int stored = GetMainParameters(MainApplicationLook);
    return stored == 0 ? kDefaultLook : static_cast<std::uint32_t>(stored);
}

void ApplicationLookMenu::OnApplicationLook(std::uint32_t id) {
    SetMainParameters(MainApplicationLook, static_cast<int>(id));
    for (QAction* item : actions()) {
        item->setChecked(item->data().toUInt() == id);
    }
}

}  // namespace tarvex
