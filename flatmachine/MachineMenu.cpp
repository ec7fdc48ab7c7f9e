// The flat machine's menu and tool bar as the editor shows them, and the
// check marks of its two expand-file switches.

#include "flatmachine/MachineCommandIds.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/compile/CompileState.h"

#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <QAction>

#include <algorithm>
#include <array>

namespace velmar {
namespace {

using stitchbed::MachineMenuEntry;

// Pairs a command with its text. A row here does not put the command in the menu:
// LoadWorkParameter, for one, has a caption but GetMenuDescription does not list it.
struct Caption {
    std::uint32_t command;
    const char16_t* caption;
};
// Every command the machine runs, with its base text.
constexpr std::array<Caption, 46> kCaptions{{
    {command::MachineType, u"Machine Type"},
    {command::CompileAction, u"Compile Action"},
    {command::DisplayYarnDirection, u"Display Yarn Direction"},
    {command::YarnConfigure, u"Yarn Configure"},
    {command::YarnStartPosition, u"Yarn Start Position"},
    {command::KnitSendTo, u"Knit Send To..."},
    {command::CraftBill, u"Craft Bill"},
    {command::BackIntarsia, u"Back Intarsia"},
    {command::UserMicro, u"User Micro"},
    {command::UserMicroForeground, u"User Micro Foreground"},
    {command::UserMicroOutbound, u"User Micro Outbound"},
    {command::YarnSplit, u"Yarn Split"},
    {command::YarnToWeaveMode, u"Yarn -> Weave Mode"},
    {command::YarnFillColors, u"Yarn Fill Colors"},
    {command::ShapeSetting, u"Shape Setting"},
    {command::Conversion1x1, u"1x1 Conversion"},
    {command::CompressSeparate, u"Compress,Separate"},
    {command::SlideAndDraw, u"Slide and Draw"},
    {command::NarrowingSplit, u"Narrowing Split"},
    {command::SetSeparatelyTransition, u"Set Separately Transition"},
    {command::AutoCompressEmpty, u"Auto Compress Empty"},
    {command::ImportCntFile, u"Import CNT File"},
    {command::ChangeToBackground, u"Change To Background"},
    {command::ImportUserMicro, u"Import User Micro"},
    {command::AutoCopyDensity, u"Auto Copy Density"},
    {command::DisplayYarnStop, u"Display Yarn Stop"},
    {command::ColorScheme, u"Color Scheme"},
    {command::PartialSeparation, u"Partial separation"},
    {command::ChangeToCntFile, u"Change To CNT File"},
    {command::KnitcadToHcd, u"Change KnitCAD To HCD File"},
    {command::StollToHcd, u"Change Stoll To HCD File"},
    {command::KnitToIntarsia, u"Knit->Intarsia"},
    {command::KnitToJacquard, u"Knit->Jacquard"},
    {command::IntarsiaToKnit, u"Intarsia->Knit"},
    {command::IntarsiaToJacquard, u"Intarsia->Jacquard"},
    {command::JacquardToKnit, u"Jacquard->Knit"},
    {command::JacquardToIntarsia, u"Jacquard->Intarsia"},
    {command::ExpandKnit, u"Expand Knit"},
    {command::SaveExpandFile, u"Save Expand File"},
    {command::DeleteExpandEmptyLine, u"Delete Expand Empty Line"},
    {command::SavePat, u"Save PAT"},
    {command::ChangeToHcd, u"Change To HCD File"},
    {command::BuoyancyLineYarn, u"Buoyancy Line Yarn"},
    {command::CorrectJacquardView, u"Correct Jacquard View"},
    {command::LoadWorkParameter, u"Load Work Parameter"},
    {command::FillJacquardView, u"Fill Jacquard View"},
}};

// Tells which entries Item makes checkable. A further switch needs a branch in UpdateMachineMenu
// as well, or its check mark would not follow its setting.
bool IsExpandSwitch(std::uint32_t id) {
    return id == command::SaveExpandFile || id == command::DeleteExpandEmptyLine;
}

// The caption is looked up by ID, so a command without a row in kCaptions would give an entry with
// empty text.
MachineMenuEntry Item(std::uint32_t id) {
    return {.id = id,
            .caption = command::CommandCaption(id),
            .checkable = IsExpandSwitch(id),
            .entries = {}};
}

// A separator is an entry with every field at its default, thus with ID 0 and no caption.
MachineMenuEntry Separator() {
    return {};
}

// The ID is 0 because a pull-down runs no command itself; its caption and entries tell it from a
// separator.
MachineMenuEntry PullDown(const QString& caption, std::vector<MachineMenuEntry> entries) {
    return {.id = 0, .caption = caption, .checkable = false, .entries = std::move(entries)};
}

// Lets a menu be written as a plain list of IDs in display order, where 0 stands for a separator.
// For example, {MachineType, 0, CompileAction} gives three entries, the middle one a separator. No
// command may therefore have the ID 0.
std::vector<MachineMenuEntry> Items(std::initializer_list<std::uint32_t> ids) {
    std::vector<MachineMenuEntry> items;
    for (const std::uint32_t id : ids) {
        items.push_back(id == 0 ? Separator() : Item(id));
    }
    return items;
}

}  // namespace

// Searches the table from the start and returns the first match, or a null string for an unknown
// ID. The text is the untranslated base text, used both for menu entries and by GetCommandString.
QString command::CommandCaption(std::uint32_t id) {
    const auto found = std::find_if(kCaptions.begin(), kCaptions.end(),
                                    [id](const Caption& row) { return row.command == id; });
    return found == kCaptions.end() ? QString() : QString::fromUtf16(found->caption);
}

void CVelmarType::GetMachineMenu(std::uint32_t& menuId, std::uint32_t& toolBarId,
                                 std::uint32_t& bitmapId) {
    menuId = command::MenuId;
    // One flag picks both the tool bar and its bitmap, so the two sizes cannot get mixed; any
    // nonzero icon mode means large.
    const bool large = GetMainParameters(MainIconMode) != 0;
    toolBarId = large ? command::LargeToolBarId : command::SmallToolBarId;
    bitmapId = large ? command::LargeToolBarBitmap : command::SmallToolBarBitmap;
}

// Builds the whole menu anew on each call and returns it as a single "Flat Machine" pull-down that
// holds the rest. An ID other than MenuId, the one GetMachineMenu hands out, gives an empty list.
std::vector<MachineMenuEntry> CVelmarType::GetMenuDescription(std::uint32_t menuId) {
    if (menuId != command::MenuId) {
        return {};
    }
    // The closing 0 puts a separator between these commands and the pull-downs appended below.
    std::vector<MachineMenuEntry> machine =
        Items({command::MachineType, 0, command::CompileAction, command::DisplayYarnDirection,
               command::YarnConfigure, command::YarnStartPosition, command::KnitSendTo,
               command::CraftBill, 0, command::BackIntarsia, command::UserMicro,
               command::UserMicroForeground, command::UserMicroOutbound, 0});
    // The 0 near the end sets the three file conversions apart from the editing tools.
    std::vector<MachineMenuEntry> tools = Items(
        {command::YarnSplit,         command::YarnToWeaveMode,   command::YarnFillColors,
         command::ShapeSetting,      command::Conversion1x1,     command::CompressSeparate,
         command::SlideAndDraw,      command::NarrowingSplit,    command::SetSeparatelyTransition,
         command::AutoCompressEmpty, command::ImportCntFile,     command::ChangeToBackground,
         command::ImportUserMicro,   command::AutoCopyDensity,   command::DisplayYarnStop,
         command::ColorScheme,       command::PartialSeparation, 0,
         command::ChangeToCntFile,   command::KnitcadToHcd,      command::StollToHcd});
    // The order of these push_back calls is the order on screen: Tools, View Copy, Template, then
    // the Save PAT command.
    machine.push_back(PullDown(u"Tools"_qs, std::move(tools)));
    machine.push_back(
        PullDown(u"View Copy"_qs, Items({command::KnitToIntarsia, command::KnitToJacquard,
                                         command::IntarsiaToKnit, command::IntarsiaToJacquard,
                                         command::JacquardToKnit, command::JacquardToIntarsia})));
    machine.push_back(PullDown(u"Template"_qs, Items({command::ExpandKnit, command::SaveExpandFile,
                                                      command::DeleteExpandEmptyLine})));
    machine.push_back(Item(command::SavePat));
    return {PullDown(u"Flat Machine"_qs, std::move(machine))};
}

// Both tool bar sizes get the same buttons, and any other ID gets none. The bitmap ID is ignored
// and the icons stay empty, so the description carries only commands and captions.
std::vector<stitchbed::MachineToolButton> CVelmarType::GetToolBarDescription(
    std::uint32_t toolBarId, std::uint32_t) {
    if (toolBarId != command::LargeToolBarId && toolBarId != command::SmallToolBarId) {
        return {};
    }
    std::vector<stitchbed::MachineToolButton> buttons;
    for (const command::ToolButton& button : command::kToolButtons) {
        // The caption comes from kToolButtons and not from kCaptions, so a command that is in both
        // tables has its text in two places.
        buttons.push_back({.id = button.command,
                           .caption = QString::fromUtf16(button.caption),
                           .icon = {},
                           .checkable = false});
    }
    return buttons;
}

QString CVelmarType::GetCommandString(std::uint32_t id) {
    return command::CommandCaption(id);
}

// Brings one menu action up to date with the current state. Only three commands are handled; the
// action of any other ID is left as it is. For those three, the action must not be null.
void CVelmarType::UpdateMachineMenu(std::uint32_t id, QAction* action) {
    if (id == command::CompileAction) {
        // Greyed out while a compile is running, so that a second one cannot be started from this
        // entry.
        action->setEnabled(!m_compile->m_bCompiling);
    } else if (id == command::SaveExpandFile) {
        // The mark is read from the setting on each update and not toggled here, so it also
        // follows a change of the setting made elsewhere.
        action->setChecked(GetVelmarParameters(VelmarSaveExpand) != 0);
    } else if (id == command::DeleteExpandEmptyLine) {
        action->setChecked(GetVelmarParameters(VelmarDeleteExpandEmpty) != 0);
    }
}

}  // namespace velmar
