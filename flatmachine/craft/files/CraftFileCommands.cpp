/*
 * Gives craft dialogs their common file handling: reading a file under a size limit, choosing and
 * reading or writing a parameter file, and building the Load menu. The functions keep no state and
 * pass bytes without interpreting them. Problems are told to the user here or by the helper
 * called, so a caller that gets nothing back can simply stop.
 */
#include "flatmachine/craft/files/CraftFileCommands.h"

#include "language/LanguageHelper.h"
#include "platform/support/RegularFile.h"
#include "settings/boxes/FileWriteMessage.h"
#include "settings/boxes/Message.h"
#include "settings/boxes/SchemeFile.h"

#include <QMenu>
#include <QPushButton>

#include <variant>

namespace velmar {

std::optional<QByteArray> ReadCraftFileBytes(const QString& path, qint64 mostBytes) {
    std::variant<QByteArray, platform::RegularFileFault> file =
        platform::readRegularFile(path, mostBytes);
    if (const auto* fault = std::get_if<platform::RegularFileFault>(&file)) {
        // Every fault other than the size limit is told as a file that cannot be opened.
        prefsmith::Message(*fault == platform::RegularFileFault::TooLarge
                               ? u"file error"_qs
                               : u"can not open file"_qs);
        return std::nullopt;
    }
    return std::get<QByteArray>(std::move(file));
}

std::optional<QByteArray> ReadChosenParameterFile(const prefsmith::SchemeFileKind& kind,
                                                  qint64 mostBytes) {
    QString noProposal;
    const QString path =
        prefsmith::ChooseSchemeFile(platform::FileDialogKind::Open, kind, noProposal);
    // An empty path means the user cancelled, which ends the command without a message.
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return ReadCraftFileBytes(path, mostBytes);
}

void ExportParameterFile(const prefsmith::SchemeFileKind& kind, QByteArrayView file) {
    QString noProposal;
    const QString path =
        prefsmith::ChooseSchemeFile(platform::FileDialogKind::Save, kind, noProposal);
    if (path.isEmpty()) {
        return;
    }
    // The write helper tells its own failure, so a second message here would be a duplicate.
    if (!prefsmith::WriteFileOrTell(path, file)) {
        return;
    }
    prefsmith::Message(u"Success"_qs);
}

void BuildCraftLoadMenu(QPushButton& load, const CraftLoadCommands& commands,
                        const CraftImportCommands& imports) {
    // The button is the menu's parent and deletes it; setMenu alone would not take ownership.
    auto* menu = new QMenu(&load);
    const auto add = [menu](const QString& baseText) {
        return menu->addAction(CLanguageHelper::GetLangString(baseText));
    };
    // The lambda holds its own copy of the function, so `commands` may go away once the menu is
    // built. With the button as context object, the connection ends when the button is destroyed.
    QObject::connect(add(u"Load Only Craft"_qs), &QAction::triggered, &load,
                     [loadCraft = commands.loadCraft] { loadCraft(false); });
    QObject::connect(add(u"Load By Parameters"_qs), &QAction::triggered, &load,
                     [loadCraft = commands.loadCraft] { loadCraft(true); });
    menu->addSeparator();
    QObject::connect(add(u"Export Parameters"_qs), &QAction::triggered, &load,
                     commands.exportParameters);
    QObject::connect(add(u"Import Parameters"_qs), &QAction::triggered, &load,
                     commands.importParameters);
    // Without imports a second separator would be left dangling at the menu's end.
    if (!imports.empty()) {
        menu->addSeparator();
    }
    for (const auto& [baseText, command] : imports) {
        QObject::connect(add(baseText), &QAction::triggered, &load, command);
    }
    load.setMenu(menu);
}

}  // namespace velmar
