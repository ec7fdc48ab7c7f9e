#pragma once

#include "machinebase/templates/TemplateRecords.h"
#include "platform/volumes/RemovableVolumes.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace tarvex {

class CPicView;

// The commands of a pattern view's context menu that the view carries out
// itself; every other entry is a command of the main window's.
namespace picmenu {
inline constexpr std::uint32_t kTemplateSave = 32910;
inline constexpr std::uint32_t kTemplateFile = 32911;
inline constexpr std::uint32_t kTemplateOther = 32912;
inline constexpr std::uint32_t kTemplateStandard = 32913;
inline constexpr std::uint32_t kSendAllCustom = 34108;
inline constexpr std::uint32_t kSendMachineCustom = 34111;
// The other tabs, by tab index, and the removable volumes, by their place in
// mount order.
inline constexpr std::uint32_t kFirstCopyTo = 45312;
inline constexpr std::uint32_t kLastCopyTo = 45465;
inline constexpr std::uint32_t kFirstSendAll = 45568;
inline constexpr std::uint32_t kFirstSendMachine = 45824;
inline constexpr std::size_t kMaxVolumes = 26;
}  // namespace picmenu

// What a pattern view's context menu shows.
struct PicViewMenuState {
    // Checks: the Hint settings.
    bool showGrid = false;
    bool showHint = false;
    bool showIcon = false;
    bool showMiddleLine = false;
    // What the view allows now.
    bool canUndo = false;
    bool canCopy = false;
    bool canPaste = false;
    bool hasRange = false;
    bool canEditProperties = false;
    // Draw "SingleCopy" is 1: Select > Data works on cells.
    bool singleCopy = false;
    // The document has a file: its files can be sent.
    bool saved = false;
    bool drawEnabled = true;

    struct CopyTarget {
        int tab = 0;
        QString caption;
        QPointer<CPicView> view;
    };
    // The other pattern views whose canvas has this view's size.
    std::vector<CopyTarget> copyTargets;
    // The removable volumes, in mount order; at most kMaxVolumes.
    std::vector<platform::RemovableVolume> volumes;
    struct TemplateGroup {
        stitchbed::tagTemplateType type;
        std::list<stitchbed::tagTemplateInfo> templates;
    };
    // The template types that have templates, in the machine's order.
    std::vector<TemplateGroup> templateGroups;
};

// The context menu: the translated entries of the view's menu with their
// checks and greyed entries, then the other tabs, the removable volumes and
// the templates. Each entry carries its command id as data; the template
// popups hold the type's ID.
std::unique_ptr<QMenu> BuildPicViewMenu(const PicViewMenuState& state);

// The volume a Send entry stands for; none for another command.
struct VolumeCommand {
    bool allFiles = false;
    std::size_t volume = 0;
};
std::optional<VolumeCommand> VolumeOfCommand(std::uint32_t command);

// The caption of a volume in the Send popups: "label (mount point)", the
// translated "removable disk" for a volume without a label.
QString VolumeCaption(const platform::RemovableVolume& volume);

}  // namespace tarvex
