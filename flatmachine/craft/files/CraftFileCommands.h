#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QPushButton;
namespace prefsmith {
struct SchemeFileKind;
}

// What the garment and the gloves craft dialogs do alike with their files.
namespace velmar {

// The whole of a craft or parameter file of at most `mostBytes`, or nothing
// after telling the user why: "can not open file", or "file error" for a
// larger one.
std::optional<QByteArray> ReadCraftFileBytes(const QString& path, qint64 mostBytes);

// A parameter file of `kind` chosen to be opened, read whole; nothing when
// the choice was cancelled or the file could not be read, which was told.
std::optional<QByteArray> ReadChosenParameterFile(const prefsmith::SchemeFileKind& kind,
                                                  qint64 mostBytes);
// `file` written to a parameter file of `kind` chosen to be saved, then
// "Success"; "can not create file" when it cannot be written.
void ExportParameterFile(const prefsmith::SchemeFileKind& kind, QByteArrayView file);

// The commands of a dialog's Load menu: craft files without and with their
// parameters, and parameter files out and in.
struct CraftLoadCommands {
    std::function<void(bool withParameters)> loadCraft;
    std::function<void()> exportParameters;
    std::function<void()> importParameters;
};
// The imports of other craft programs' files, by their base texts.
using CraftImportCommands = std::vector<std::pair<QString, std::function<void()>>>;
// Gives `load` the drop-down of the Load menu, translated, the imports last.
void BuildCraftLoadMenu(QPushButton& load, const CraftLoadCommands& commands,
                        const CraftImportCommands& imports = {});

}  // namespace velmar
