/*
 * Builds the advanced compile option page from a table of rows and carries out the menu actions
 * that work on the whole set of options. Load, import and reset change the settings first and then
 * call Reloaded, which tells the property sheet or, without one, refreshes this page alone. Export
 * goes the other way: it asks ShownInSheet for the values, so that edits on opened pages count
 * before they are stored.
 */
#include "flatmachine/compile/CompileAdvance.h"

#include "flatmachine/compile/CompileOptionMenu.h"
#include "flatmachine/compile/CompileOptionRules.h"
#include "flatmachine/compile/CompileOptions.h"
#include "flatmachine/compile/CopTransfer.h"
#include "platform/archive/Archive.h"
#include "platform/messages/WindowMessage.h"
#include "settings/groups/VelmarChoices.h"
#include "settings/sheet/PropertySetting.h"

#include <QAction>
#include <QFormLayout>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace velmar {
namespace {

using prefsmith::ControlKind;

// The values index the layouts that addFrames returns, so their order must match the titles given
// in the constructor: switches go under "Machine", values into the untitled frame.
enum AdvanceFrame { AdvanceSwitches, AdvanceValues };

constexpr std::array<QStringView, 4> kCntAlignItems{u"None", u"Align Left", u"Align Right",
                                                    u"Automatic"};

// Rows are added in this order. The rows that set `red` name their fields, which lets them pass
// over the item list that stands between `frame` and `red`.
constexpr OptionRow kAdvanceRows[] = {
    {ControlKind::Check, {VelmarPreCheck}, u"Check Before Compile", AdvanceSwitches},
    {ControlKind::Check, {VelmarSaveExpand}, u"Save Expand File", AdvanceSwitches},
    {ControlKind::Check, {VelmarBrevane}, u"Scissor with Clamp", AdvanceSwitches},
    {.kind = ControlKind::Check,
     .option = {Velmar1x1Conversion},
     .label = u"1x1 Conversion",
     .frame = AdvanceSwitches,
     .red = true},
    {ControlKind::Check, {VelmarFBTransfer}, u"F&&B Separately Transition", AdvanceSwitches},
    {.kind = ControlKind::Check,
     .option = {VelmarCompileFinal},
     .label = u"enable auto yarn in knit mode",
     .frame = AdvanceSwitches,
     .red = true},
    {ControlKind::Check, {VelmarMergeKnitTransfer}, u"Merge Knit,Transfer", AdvanceSwitches},
    {ControlKind::Check,
     {VelmarSinkEnableTransition},
     u"sink enable only transition",
     AdvanceSwitches},
    {ControlKind::Check, {VelmarCompileCnt}, u"Compiled as CNT", AdvanceSwitches},
    {ControlKind::Check, {VelmarMergeDifferSpeed}, u"Merge Different Speed", AdvanceSwitches},
    {ControlKind::Combo,
     {Velmar191_198},
     u"Color 191-198",
     AdvanceValues,
     prefsmith::kFixedPackageKnitItems},
    {ControlKind::Combo, {VelmarCntAlign}, u"Cnt Optimization", AdvanceValues, kCntAlignItems},
    {ControlKind::Number, {VelmarThumbHeight}, u"Thumb Height", AdvanceValues},
    {ControlKind::Number, {VelmarThumbWidth}, u"Thumb Width", AdvanceValues},
};

}  // namespace

CCompileAdvance::CCompileAdvance(CompileOptions& options, QWidget* parent)
    : CompileOptionPage(u"Advance"_qs, kAdvanceKeys, parent), m_options(options) {
    const std::vector<QFormLayout*> forms = addFrames({u"Machine"_qs, QString()});
    for (const OptionRow& row : kAdvanceRows) {
        AddRow(row, *forms[static_cast<std::size_t>(row.frame)]);
    }
    m_menuButton = MakeMenuButton();
    forms[AdvanceValues]->addRow(m_menuButton);
    // Comes last, when the rows and the menu button are in place.
    Reload();
}

// The machine's pairs are what "Load" applies; export, import and reset
// need nothing of it and are always there.
QPushButton* CCompileAdvance::MakeMenuButton() {
    auto* button = new QPushButton(u"Load Compile Parameters"_qs);
    m_menu = MakeCompileOptionMenu(*button, {.load = [this] { DoLoad(); },
                                             .exportOptions = [this] { DoExport(); },
                                             .importOptions = [this] { DoImport(); },
                                             .defaultValue = [this] { DoDefaultValue(); }});
    for (QAction* action : m_menu->actions()) {
        // The action is found by the command id in its data, not by its place or text. Whether it
        // is enabled is decided once, when the page is built.
        if (action->data().toInt() == ID_COMPILE_OPTION_LOAD) {
            action->setEnabled(!m_options.CompileParams().empty());
        }
    }
    button->setMenu(m_menu);
    return button;
}

bool CCompileAdvance::CheckData() {
    // Both sizes make up one condition with one message, so either of them out of range fails the
    // page, and no control is named as the cause.
    return prefsmith::meetsAll({{rules::IsThumbSize(Value({VelmarThumbHeight})) &&
                                     rules::IsThumbSize(Value({VelmarThumbWidth})),
                                 u"Thumb Size err."_qs}});
}

void CCompileAdvance::DoLoad() {
    m_options.LoadCompileParameters();
    Reloaded();
}

void CCompileAdvance::DoExport() {
    platform::ArchiveWriter pairs;
    // The callback supplies the values, so the file gets what the pages show rather than what was
    // last stored.
    CompileOptions::SaveCompileParameters(
        pairs, [this](OptionKey option) { return ShownInSheet(option); });
    ExportCompileOptions(m_copPath, pairs);
}

void CCompileAdvance::DoImport() {
    // Without pairs nothing has been imported, and both the settings and the pages stay as they
    // are.
    if (const std::optional<platform::ValuePairs> pairs = ImportCompileOptions(m_copPath)) {
        CompileOptions::LoadCompileParameters(*pairs);
        Reloaded();
    }
}

void CCompileAdvance::DoDefaultValue() {
    CompileOptions::LoadDefaultCompileParameters();
    Reloaded();
}

int CCompileAdvance::ShownInSheet(OptionKey option) {
    // This page's own options are answered first, which also works when the page stands in no
    // sheet.
    if (std::ranges::find(Keys(), option) != Keys().end()) {
        return ShownValue(option);
    }
    prefsmith::CPropertySetting* host = sheet();
    // Pages of another type fail the cast, and pages not yet created are passed over because they
    // show nothing to read. Without a sheet the loop does not run and the stored value is the
    // answer.
    for (int index = 0; host != nullptr && index < host->GetPageCount(); ++index) {
        auto* page = qobject_cast<CompileOptionPage*>(host->GetPage(index));
        if (page != nullptr && page->isCreated() &&
            std::ranges::find(page->Keys(), option) != page->Keys().end()) {
            return page->ShownValue(option);
        }
    }
    return ReadOption(option);
}

void CCompileAdvance::Reloaded() {
    if (prefsmith::CPropertySetting* host = sheet()) {
        // With a sheet this page does not call Reload itself; it names itself as the sender and
        // leaves the refresh to the sheet.
        platform::sendWindowMessage(host, platform::WM_SET_MODIFIED, 0, 0, this);
    } else {
        Reload();
    }
}

}  // namespace velmar
