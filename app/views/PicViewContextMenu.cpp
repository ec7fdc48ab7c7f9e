/*
 * Runs the pattern view's context menu from the click to the command. OnContextMenu either cancels
 * what is in progress or takes a snapshot of the view and its document, lets BuildPicViewMenu turn
 * it into a menu and hands the chosen id to OnContextCommand along with the same snapshot. Ids
 * that carry an index, for a volume or a copy target, are resolved against that snapshot. Ids the
 * view does not handle itself go on to the frame.
 */
#include "app/document/DocumentWindow.h"
#include "app/document/FrameServices.h"
#include "app/document/TarvexDoc.h"
#include "app/views/PicView.h"
#include "app/views/PicViewMenu.h"
#include "language/LanguageHelper.h"
#include "machinebase/templates/TemplateMenu.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"

#include <QMenu>

#include <list>
#include <map>
#include <vector>

namespace tarvex {
namespace {

// The template types that have templates, each with all of its templates.
std::vector<PicViewMenuState::TemplateGroup> TemplateGroups(stitchbed::CStitchbedType& machine) {
    std::vector<PicViewMenuState::TemplateGroup> groups;
    std::list<stitchbed::tagTemplateType> types;
    machine.GetTemplateType(types);
    for (const stitchbed::tagTemplateType& type : types) {
        std::list<stitchbed::tagTemplateInfo> templates;
        // A type whose lookup fails or yields no templates is dropped, so the menu gets no empty
        // group from here.
        if (machine.GetTemplateName(type.nId, templates, true) && !templates.empty()) {
            groups.push_back({type, std::move(templates)});
        }
    }
    return groups;
}

// The window's other pattern views whose canvas has the size of `view`'s.
std::vector<PicViewMenuState::CopyTarget> CopyTargets(CTarvexDoc& document, DocumentWindow& shown,
                                                      const CPicView& view) {
    // Keyed by tab number, so the targets come out in ascending tab order.
    std::map<int, CPicView*> tabs;
    shown.GetPicViewMap(tabs);
    const QSize size = document.GetSize(view.GetPageIndex());
    std::vector<PicViewMenuState::CopyTarget> targets;
    for (const auto& [tab, other] : tabs) {
        const stitchbed::CanvasInfoTag* canvas = document.GetCanvasInfo(other->GetPageIndex());
        // The null test has to stay ahead of the caption read below; a view without canvas info is
        // no target.
        if (other != &view && canvas != nullptr &&
            document.GetSize(other->GetPageIndex()) == size) {
            targets.push_back({tab, CLanguageHelper::GetLangString(canvas->strCaption), other});
        }
    }
    return targets;
}

}  // namespace

void CPicView::OnContextMenu(QPoint client) {
    // While something can be cancelled, the request only cancels it; the menu needs a second one.
    if (CanCancel()) {
        OnEditCancel();
        return;
    }
    OnToolCancel(client);
    CTarvexDoc* document = GetTarvexDoc();
    if (document == nullptr || document->GetCanvas(GetPageIndex()) == nullptr) {
        return;
    }
    DrawCross(client, kCrossBoth);
    // Taken before the menu opens and reused afterwards: exec blocks while the user chooses, and a
    // volume list read again could have shifted its indices.
    const PicViewMenuState state = ContextMenuState();
    const std::unique_ptr<QMenu> menu = BuildPicViewMenu(state);
    // exec gives null when the menu is dismissed, and then no command runs.
    if (const QAction* chosen = menu->exec(viewport()->mapToGlobal(client))) {
        OnContextCommand(chosen->data().toUInt(), state);
    }
}

PicViewMenuState CPicView::ContextMenuState() {
    CTarvexDoc* document = GetTarvexDoc();
    // C++ requires these designated initialisers to keep the order in which the fields are
    // declared. The lists start empty and are filled below as far as the document allows.
    PicViewMenuState state{
        .showGrid = GetHintParameters(HintGrid) != 0,
        .showHint = GetHintParameters(HintDisplay) != 0,
        .showIcon = GetHintParameters(HintScale) != 0,
        .showMiddleLine = GetHintParameters(HintMiddle) != 0,
        .canUndo = CanUndo(),
        .canCopy = CanEditCopy(),
        .canPaste = CanEditPaste(),
        .hasRange = RangeRect().has_value(),
        .canEditProperties = CanEditProperties(),
        .singleCopy = GetDrawParameters(DrawSingleCopy) == 1,
        .saved = document != nullptr && !document->GetPathName().isEmpty(),
        .drawEnabled = document == nullptr || document->GetEnabledDraw(),
        .copyTargets = {},
        .volumes = {},
        .templateGroups = {},
    };
    if (document == nullptr) {
        return state;
    }
    // The send entries are disabled for a document without a path, so the volumes are not even
    // queried then.
    if (state.saved) {
        state.volumes = platform::removableVolumes();
    }
    if (stitchbed::CStitchbedType* machine = document->GetStitchbed()) {
        state.templateGroups = TemplateGroups(*machine);
    }
    if (DocumentWindow* shown = document->GetWindow()) {
        state.copyTargets = CopyTargets(*document, *shown, *this);
    }
    return state;
}

// The index-carrying id ranges are tested before the fixed ids, and each range returns even if
// nothing matched, so a stale index is never passed on to the frame as a command.
void CPicView::OnContextCommand(std::uint32_t id, const PicViewMenuState& state) {
    if (stitchbed::templateOfCommand(id)) {
        OnTemplateItem(id);
        return;
    }
    if (const std::optional<VolumeCommand> send = VolumeOfCommand(id)) {
        if (send->volume < state.volumes.size()) {
            SendFiles(send->allFiles, state.volumes[send->volume].mountPoint);
        }
        return;
    }
    if (id >= picmenu::kFirstCopyTo && id <= picmenu::kLastCopyTo) {
        for (const PicViewMenuState::CopyTarget& target : state.copyTargets) {
            // The reverse of the id given out by addCopyTargets: tab 3 was entered as kFirstCopyTo
            // + 3.
            if (picmenu::kFirstCopyTo + static_cast<std::uint32_t>(target.tab) == id &&
                target.view != nullptr) {
                OnCopyToView(*target.view);
            }
        }
        return;
    }
    switch (id) {
        case picmenu::kTemplateStandard:
            OnTemplateStandard();
            return;
        case picmenu::kTemplateOther:
            OnTemplateOther();
            return;
        case picmenu::kTemplateSave:
            OnTemplateSave();
            return;
        case picmenu::kSendAllCustom:
            SendFiles(true, std::nullopt);
            return;
        case picmenu::kSendMachineCustom:
            SendFiles(false, std::nullopt);
            return;
        // Plain commands such as copy or undo, and also kTemplateFile, have no case here and are
        // run by the frame.
        default:
            break;
    }
    CTarvexDoc* document = GetTarvexDoc();
    if (FrameServices* frame = document != nullptr ? document->GetFrame() : nullptr) {
        frame->RunCommand(id);
    }
}

// Without a folder the machine's "custom" variants are called; with one, the files go to that
// removable volume.
void CPicView::SendFiles(bool allFiles, const std::optional<QString>& folder) {
    CTarvexDoc* document = GetTarvexDoc();
    stitchbed::CStitchbedType* machine = document != nullptr ? document->GetStitchbed() : nullptr;
    if (machine == nullptr) {
        return;
    }
    QWidget* mainWindow = window();
    const QString& path = document->GetPathName();
    if (!folder) {
        if (allFiles) {
            machine->DoSendAllFilesToCustom(mainWindow, path);
        } else {
            machine->DoSendMachineFilesToCustom(mainWindow, path);
        }
        return;
    }
    // The root is passed with exactly one slash added if it has none: "/media/A" becomes
    // "/media/A/", while "E:/" stays as it is.
    const QString root = folder->endsWith(u'/') ? *folder : *folder + u'/';
    if (allFiles) {
        machine->DoSendAllFilesToRemovableDisk(mainWindow, path, root);
    } else {
        machine->DoSendMachineFilesToRemovableDisk(mainWindow, path, root);
    }
}

}  // namespace tarvex
