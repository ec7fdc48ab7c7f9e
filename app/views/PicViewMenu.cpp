/*
 * Builds the context menu from a snapshot of the view's state and decodes the volume ids it gives
 * out. The fixed entries come first and are translated; then copy targets, volumes and templates
 * are appended to the submenus whose pointers addFixedEntries returned. An entry's command id
 * travels as its action data, which is what the view reads back after the choice. Run-time ids are
 * a range's first id plus an index, so encoding here and decoding in VolumeOfCommand and the view
 * have to agree.
 */
#include "app/views/PicViewMenu.h"

#include "language/LanguageHelper.h"
#include "machinebase/templates/TemplateMenu.h"

#include <QMenu>

#include <algorithm>
#include <utility>
#include <vector>

namespace tarvex {
namespace {

using picmenu::kMaxVolumes;

QAction* addItem(QMenu& menu, QStringView text, std::uint32_t id, bool enabled = true) {
    QAction* item = menu.addAction(text.toString());
    item->setData(id);
    item->setEnabled(enabled);
    return item;
}

void addCheck(QMenu& menu, QStringView text, std::uint32_t id, bool checked) {
    QAction* item = addItem(menu, text, id);
    item->setCheckable(true);
    item->setChecked(checked);
}

// The popups whose run-time entries follow the translation.
struct Popups {
    QMenu* copyTo = nullptr;
    QMenu* custom = nullptr;
    QMenu* sendAll = nullptr;
    QMenu* sendMachine = nullptr;
};

// Entries that would change the canvas also depend on drawEnabled, so Cut needs both canCopy and
// drawing while Copy needs only canCopy. The texts are the English originals that the translation
// step then works on.
Popups addFixedEntries(QMenu& menu, const PicViewMenuState& state) {
    const bool draws = state.drawEnabled;
    Popups popups;
    addItem(menu, u"Color &Picker", 32907);
    addItem(menu, u"Undo", 57643, state.canUndo);
    addItem(menu, u"Modify Canvas Size", 34092, draws);
    addItem(menu, u"Color &Select", 32908);
    addItem(menu, u"Reset Middle Line", 34105, state.hasRange);
    menu.addSeparator();
    addItem(menu, u"Cu&t", 57635, state.canCopy && draws);
    addItem(menu, u"&Copy", 57634, state.canCopy);
    addItem(menu, u"&Paste", 57637, state.canPaste && draws);
    menu.addSeparator();
    popups.copyTo = menu.addMenu(u"Copy To"_qs);
    addItem(*popups.copyTo, u"File", 32916, state.canCopy);
    addItem(*popups.copyTo, u"Clipboard", 32917, state.canCopy);
    QMenu* select = menu.addMenu(u"Select"_qs);
    addItem(*select, u"All", 57642);
    addItem(*select, u"Data", 32918, state.singleCopy);
    addItem(*select, u"Color", 32901);
    menu.addSeparator();
    QMenu* settings = menu.addMenu(u"Settings"_qs);
    addCheck(*settings, u"&Grid", 32872, state.showGrid);
    addCheck(*settings, u"&Hint", 32895, state.showHint);
    addCheck(*settings, u"&Icon", 32896, state.showIcon);
    addCheck(*settings, u"Middle Line", 34102, state.showMiddleLine);
    settings->addSeparator();
    addItem(*settings, u"&Draw", 32909);
    addItem(*settings, u"Pen And Brush", 32915);
    QMenu* templates = menu.addMenu(u"Template"_qs);
    addItem(*templates, u"Standard", picmenu::kTemplateStandard, draws);
    popups.custom = templates->addMenu(u"Custom..."_qs);
    addItem(*popups.custom, u"Other", picmenu::kTemplateOther, draws);
    addItem(*templates, u"Save", picmenu::kTemplateSave, state.canCopy);
    templates->addSeparator();
    addItem(*templates, u"File", picmenu::kTemplateFile, draws);
    menu.addSeparator();
    popups.sendAll = menu.addMenu(u"Send All Files To"_qs);
    addItem(*popups.sendAll, u"Custom...", picmenu::kSendAllCustom, state.saved);
    popups.sendMachine = menu.addMenu(u"Send Machine Files To"_qs);
    addItem(*popups.sendMachine, u"Custom...", picmenu::kSendMachineCustom, state.saved);
    menu.addSeparator();
    addItem(menu, u"Property", 32914, state.canEditProperties && draws);
    return popups;
}

void addCopyTargets(QMenu& copyTo, const PicViewMenuState& state) {
    // Leaves before adding the separator, so no separator is left without entries after it.
    if (!state.canCopy || !state.drawEnabled || state.copyTargets.empty()) {
        return;
    }
    copyTo.addSeparator();
    for (const PicViewMenuState::CopyTarget& target : state.copyTargets) {
        const auto id = picmenu::kFirstCopyTo + static_cast<std::uint32_t>(target.tab);
        // The sign test is needed besides the upper limit: tab -1 would wrap in the unsigned sum
        // to kFirstCopyTo - 1, which lies below kLastCopyTo and would pass.
        if (target.tab >= 0 && id <= picmenu::kLastCopyTo) {
            addItem(copyTo, target.caption, id);
        }
    }
}

void addVolumes(const Popups& popups, const PicViewMenuState& state) {
    if (!state.saved || state.volumes.empty()) {
        return;
    }
    popups.sendAll->addSeparator();
    popups.sendMachine->addSeparator();
    // Volumes beyond kMaxVolumes get no entry, because VolumeOfCommand decodes only that many ids
    // per range.
    const std::size_t count = std::min(state.volumes.size(), kMaxVolumes);
    for (std::size_t index = 0; index < count; ++index) {
        const QString caption = VolumeCaption(state.volumes[index]);
        const auto offset = static_cast<std::uint32_t>(index);
        // The same index is used in both submenus: the second volume gets kFirstSendAll + 1 and
        // kFirstSendMachine + 1, and both lead back to volume 1.
        addItem(*popups.sendAll, caption, picmenu::kFirstSendAll + offset);
        addItem(*popups.sendMachine, caption, picmenu::kFirstSendMachine + offset);
    }
}

void addTemplates(QMenu& custom, const PicViewMenuState& state) {
    if (!state.drawEnabled) {
        return;
    }
    bool first = true;
    for (const PicViewMenuState::TemplateGroup& group : state.templateGroups) {
        // Collected before the submenu is created, because templates without a command id are
        // skipped and a group can end up with none.
        std::vector<std::pair<std::uint32_t, QString>> items;
        for (const stitchbed::tagTemplateInfo& info : group.templates) {
            if (const std::optional<std::uint32_t> id = stitchbed::templateCommand(info.nId)) {
                items.emplace_back(*id, info.strName);
            }
        }
        if (items.empty()) {
            continue;
        }
        // One separator, placed ahead of the first group that really has entries.
        if (first) {
            custom.addSeparator();
            first = false;
        }
        QMenu* popup = custom.addMenu(group.type.strName);
        popup->menuAction()->setData(group.type.nId);
        for (const auto& [id, name] : items) {
            addItem(*popup, name, id);
        }
    }
}

}  // namespace

// The caller owns the menu, which has no parent widget.
std::unique_ptr<QMenu> BuildPicViewMenu(const PicViewMenuState& state) {
    auto menu = std::make_unique<QMenu>();
    const Popups popups = addFixedEntries(*menu, state);
    // Has to come before the run-time entries: captions, volume labels and template names are the
    // user's or already translated and are not to be looked up as menu texts.
    CLanguageHelper::UpdateMenuLang(menu.get());
    addCopyTargets(*popups.copyTo, state);
    addVolumes(popups, state);
    addTemplates(*popups.custom, state);
    return menu;
}

// Gives nothing for an id outside both send ranges. The index may still exceed the volumes
// actually present, as only kMaxVolumes limits it here, so the caller compares it with its list.
std::optional<VolumeCommand> VolumeOfCommand(std::uint32_t command) {
    for (const auto& [first, allFiles] :
         {std::pair{picmenu::kFirstSendAll, true}, {picmenu::kFirstSendMachine, false}}) {
        if (command >= first && command < first + kMaxVolumes) {
            return VolumeCommand{.allFiles = allFiles, .volume = command - first};
        }
    }
    return std::nullopt;
}

QString VolumeCaption(const platform::RemovableVolume& volume) {
    const QString label = volume.label.isEmpty()
                              ? CLanguageHelper::GetLangString(u"removable disk"_qs)
                              : volume.label;
    // The two-argument arg() fills both places in one pass, so a label that itself contains "%2"
    // stays intact. Label "STICK" at "/media/a" gives "STICK (/media/a)".
    return u"%1 (%2)"_qs.arg(label, volume.mountPoint);
}

}  // namespace tarvex
