/*
 * Lets the user describe one glove and, on OK, draws its knit and function-line bitmaps for the
 * caller. Values travel from the controls through m_bindings into m_form and from the table cells
 * through Parts(); CheckedCraft joins both, runs a check and packs them into a record, which is
 * then written to a file or handed to the generator. Loading runs the other way, through
 * ShowCraft. m_settings is a copy of the settings store, so code that changes the store must call
 * LoadCraftGlovesSettings afterwards. The constructor has to build the controls before anything
 * shows or reads them.
 */
#include "flatmachine/craft/gloves/CraftGlovesDlg.h"

#include "flatmachine/VelmarType.h"
#include "flatmachine/canvases/CanvasCells.h"
#include "flatmachine/craft/CraftDlgButtons.h"
#include "flatmachine/craft/files/CraftFileCommands.h"
#include "flatmachine/craft/gloves/CraftGlovesAdvancedSheet.h"
#include "flatmachine/craft/gloves/CraftGlovesFile.h"
#include "flatmachine/craft/gloves/CraftGlovesGenerator.h"
#include "language/LanguageHelper.h"
#include "platform/support/RegularFile.h"
#include "settings/boxes/FileWriteMessage.h"
#include "settings/boxes/Message.h"
#include "settings/boxes/SchemeFile.h"
#include "settings/controls/CustomList.h"
#include "settings/controls/ListCellEditors.h"
#include "settings/groups/MainSettings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmar {
namespace {

using Focus = CraftGlovesFocus;

constexpr int kPartColumns = 5;
constexpr int kPartListWidth = 420;

// Indexed by part number, so the order must match the table rows and the record's parts array,
// with one entry for each of the kGlovesParts rows.
const QStringList kPartNames{u"Little finger"_qs, u"Ring finger"_qs,   u"Middle finger"_qs,
                             u"Index finger"_qs,  u"4 finger palm"_qs, u"Thumb finger"_qs,
                             u"5 finger palm"_qs, u"Ribbing"_qs};
const QStringList kPartHeaders{u"Division"_qs, u"Width"_qs, u"Height"_qs, u"Yarn"_qs,
                               u"Overlap"_qs};
// Yarn numbers, the same in every language.
const QStringList kYarnNumbers{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs};
// Must stay below kYarnNumbers: objects at namespace scope in one source file are initialised in
// order of definition, and front() needs the list to be built. Because the text is "1", a cleared
// row reads back as yarn 1 with zeros elsewhere.
const QString kClearedYarn = kYarnNumbers.front();
const QString kFuncLineView = u"VIEW_TYPE_FUNC_LINE"_qs;

const prefsmith::SchemeFileKind kGlovesCraftFiles{
    .filterName = u"Craft Files"_qs, .extension = u"CGW"_qs, .folderKey = MainCgwPath};
const prefsmith::SchemeFileKind kGlovesParameterFiles{
    .filterName = u"Parameter Files"_qs, .extension = u"CGP"_qs, .folderKey = MainCgpPath};

tagCraftGlovesPartValues partValuesOf(const tagCraftGlovesPart& part) {
    return {.Width = part.Width, .Height = part.Height, .Yarn = part.Yarn, .Overlap = part.Overlap};
}

QString cellText(int value) {
    return QString::number(value);
}

// A cell's decimal integer; text that is no number reads as 0.
int cellValue(const QTableWidgetItem* item) {
    return item != nullptr ? item->text().toInt() : 0;
}

}  // namespace

// The first ShowForm puts the defaults into the controls, so the form is filled even when no
// default glove can be read. LoadDefaultCraft may then replace them. The closing read, rule and
// show bring the fields, the controls and the enabled state of the circle edits into step in
// either case.
CCraftGlovesDlg::CCraftGlovesDlg(CVelmarType& machine, QWidget* parent)
    : QDialog(parent), m_machine(machine), m_settings(LoadCraftGlovesSettings()) {
    m_caption = Translated(u"Craft Bill"_qs);
    setWindowTitle(m_caption);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    BuildFields(*left, *right);
    auto* fields = new QHBoxLayout;
    fields->addLayout(left);
    fields->addSpacing(kCraftNumberWidth / 4);
    fields->addLayout(right);
    fields->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(BuildPartsList(), 1);
    layout->addWidget(BuildButtons());
    ClearParts();
    connect(&ComboOf(TypeCombo), &QComboBox::currentIndexChanged, this,
            &CCraftGlovesDlg::OnTypeChanged);
    ShowForm();
    LoadDefaultCraft();
    m_bindings.read();
    m_form.ApplyTypeRule();
    ShowForm();
}

CCraftGlovesDlg::~CCraftGlovesDlg() = default;

// The edit is filed under its focus value as well as bound to its field, which is how Refuse finds
// the control for a failed check.
QLineEdit* CCraftGlovesDlg::AddEdit(CraftGlovesFocus focus, int& field) {
    QLineEdit* edit = prefsmith::newNumberEdit(this);
    edit->setFixedWidth(kCraftNumberWidth);
    m_bindings.number(edit, field);
    m_edits[focus] = edit;
    return edit;
}

// The field receives the position of the chosen entry, not its text, and the record stores that
// position, so the order of the entries is part of the file format. "Ribbing 2x2" is third in its
// list and is stored as 2. A new entry also needs the matching count in CraftGlovesForm.h raised,
// or HasListedChoices turns down gloves that use it.
QComboBox* CCraftGlovesDlg::AddCombo(Combo combo, int& field, const QStringList& entries) {
    auto* list = new QComboBox(this);
    prefsmith::fillTranslated(*list, entries);
    m_bindings.index(list, field);
    m_combos[combo] = list;
    return list;
}

QPushButton* CCraftGlovesDlg::AddButton(const QString& baseText) {
    return AddCraftButton(*this, m_buttons, baseText);
}

void CCraftGlovesDlg::BuildFields(QFormLayout& left, QFormLayout& right) {
    // The bindings go on using these fields after this method returns, so the fields must keep
    // their address. They do, because SetDefaults and ShowCraft assign into the form's existing
    // member.
    tagCraftGlovesFields& f = m_form.Fields();
    const auto row = [this](QFormLayout& form, const QString& label, QWidget* control) {
        form.addRow(new QLabel(Translated(label), this), control);
    };
    row(left, u"Pattern Width"_qs, AddEdit(Focus::PatternWidth, f.PatternWidth));
    row(left, u"Start Needle"_qs, AddEdit(Focus::StartNeedle, f.StartNeedle));
    row(left, u"Type"_qs, AddCombo(TypeCombo, f.Type, {u"Circle Finger"_qs, u"Flat Finger"_qs}));
    row(left, u"Circle Start Needle"_qs, AddEdit(Focus::CircleStartNeedle, f.CircleStartNeedle));
    row(left, u"Circle Add Needle"_qs, AddEdit(Focus::CircleAddNeedle, f.CircleAddNeedle));
    row(left, u"Ribbing Type"_qs,
        AddCombo(RibbingTypeCombo, f.RibbingType,
                 {u"Ribbing 1x1"_qs, u"Ribbing 2x1"_qs, u"Ribbing 2x2"_qs}));
    row(right, u"Clip Type"_qs, AddCombo(ClipTypeCombo, f.ClipType, {u"Single Needle(1)"_qs}));
    row(right, u"Clip Transition"_qs,
        AddCombo(ClipTransitionCombo, f.ClipTransition, {u"Common"_qs}));
    row(right, u"Narrow Total Needle"_qs, AddEdit(Focus::NarrowTotalNeedle, f.NarrowTotalNeedle));
    row(right, u"Narrow Needle"_qs, AddEdit(Focus::NarrowNeedle, f.NarrowNeedle));
    row(right, u"Out Mode"_qs,
        AddCombo(OutModeCombo, f.OutMode, {u"Normal"_qs, u"Immediately"_qs}));
}

prefsmith::CustomList* CCraftGlovesDlg::BuildPartsList() {
    m_parts = new prefsmith::CustomList(kGlovesParts, kPartColumns, this);
    QStringList headers;
    for (const QString& header : kPartHeaders) {
        headers << Translated(header);
    }
    m_parts->setHorizontalHeaderLabels(headers);
    m_parts->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_parts->verticalHeader()->hide();
    m_parts->setShowGrid(true);
    m_parts->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_parts->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own cell editing is off because the cells are edited through the ListCellEditing
    // controls bound below, which the cellClicked handler opens.
    m_parts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_parts->setMinimumWidth(kPartListWidth);
    for (int part = 0; part < kGlovesParts; ++part) {
        auto* name = new QTableWidgetItem(Translated(kPartNames[part]));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_parts->setItem(part, GlovesDivision, name);
        // Gives the value cells their items up front, because ShowParts and ClearParts call
        // setText on item() without a null test.
        for (int column = GlovesWidth; column < kPartColumns; ++column) {
            m_parts->setItem(part, column, new QTableWidgetItem);
        }
    }
    for (const CraftGlovesColumn column : {GlovesWidth, GlovesHeight, GlovesOverlap}) {
        auto* edit = new prefsmith::ListIntegerEdit(*m_parts);
        edit->bind(column);
        m_cellEditors[column] = edit;
    }
    auto* yarn = new prefsmith::ListComboBox(*m_parts);
    yarn->addItems(kYarnNumbers);
    yarn->bind(GlovesYarn);
    m_cellEditors[GlovesYarn] = yarn;
    connect(m_parts, &QTableWidget::cellClicked, this, [this](int row, int column) {
        prefsmith::ListCellEditing::openLater(*m_parts, row, column);
    });
    // All eight rows without scrolling.
    const int rowsHeight = m_parts->verticalHeader()->length();
    // The frame counts twice, for its top and bottom edges. The header contributes its size hint
    // because no layout has given it a height yet.
    m_parts->setMinimumHeight(rowsHeight + m_parts->horizontalHeader()->sizeHint().height() +
                              2 * m_parts->frameWidth());
    return m_parts;
}

QWidget* CCraftGlovesDlg::BuildButtons() {
    auto* buttons = new QWidget(this);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    // Fills m_buttons, including the "Cancel" entry that is not in this list, so it must run
    // before the at() calls below, which throw for a missing key. The keys are the untranslated
    // texts.
    QPushButton* ok = AddCraftButtonRow(*this, m_buttons, *row,
                                        {u"New"_qs, u"Load"_qs, u"Save"_qs, u"Advanced"_qs});
    connect(ok, &QPushButton::clicked, this, &CCraftGlovesDlg::accept);
    connect(m_buttons.at(u"Cancel"_qs), &QPushButton::clicked, this, &CCraftGlovesDlg::reject);
    connect(m_buttons.at(u"New"_qs), &QPushButton::clicked, this, &CCraftGlovesDlg::OnNew);
    connect(m_buttons.at(u"Advanced"_qs), &QPushButton::clicked, this,
            &CCraftGlovesDlg::OnAdvanced);
    connect(m_buttons.at(u"Save"_qs), &QPushButton::clicked, this, &CCraftGlovesDlg::SaveCraftFile);
    BuildLoadMenu(*m_buttons.at(u"Load"_qs));
    return buttons;
}

void CCraftGlovesDlg::BuildLoadMenu(QPushButton& load) {
    BuildCraftLoadMenu(load,
                       {.loadCraft = [this](bool withParameters) { LoadCraftFile(withParameters); },
                        .exportParameters = [this] { ExportParameters(); },
                        .importParameters = [this] { ImportParameters(); }});
}

QTableWidget& CCraftGlovesDlg::PartsList() const {
    return *m_parts;
}

prefsmith::ListCellEditing* CCraftGlovesDlg::CellEditor(CraftGlovesColumn column) const {
    const auto found = m_cellEditors.find(column);
    return found == m_cellEditors.end() ? nullptr : found->second;
}

CraftGlovesParts CCraftGlovesDlg::Parts() {
    // The dialog does not track which editor is open, so all of them are committed. Without this
    // step, text still being typed would be missing from the cells read below.
    for (const auto& [column, editor] : m_cellEditors) {
        editor->commit();
    }
    CraftGlovesParts parts;
    for (int part = 0; part < kGlovesParts; ++part) {
        tagCraftGlovesPartValues& values = parts[static_cast<std::size_t>(part)];
        values.Width = cellValue(m_parts->item(part, GlovesWidth));
        values.Height = cellValue(m_parts->item(part, GlovesHeight));
        values.Yarn = cellValue(m_parts->item(part, GlovesYarn));
        values.Overlap = cellValue(m_parts->item(part, GlovesOverlap));
    }
    return parts;
}

// With filled = 3, rows 0 to 2 show their values and rows 3 to 7 are emptied. With filled = 0 the
// contents of parts do not matter, which is what ClearParts relies on.
void CCraftGlovesDlg::ShowParts(const CraftGlovesParts& parts, int filled) {
    for (int part = 0; part < kGlovesParts; ++part) {
        const tagCraftGlovesPartValues& values = parts[static_cast<std::size_t>(part)];
        const bool shown = part < filled;
        for (const auto& [column, value] :
             {std::pair{GlovesWidth, values.Width}, std::pair{GlovesHeight, values.Height},
              std::pair{GlovesOverlap, values.Overlap}}) {
            m_parts->item(part, column)->setText(shown ? cellText(value) : QString());
        }
        m_parts->item(part, GlovesYarn)->setText(shown ? cellText(values.Yarn) : kClearedYarn);
    }
}

// Takes the enabled state from the form without working it out, so a caller that changed Type must
// run ApplyTypeRule first.
void CCraftGlovesDlg::ShowForm() {
    m_bindings.show();
    const bool circle = m_form.CircleEditsEnabled();
    Edit(Focus::CircleStartNeedle).setEnabled(circle);
    Edit(Focus::CircleAddNeedle).setEnabled(circle);
}

// The read comes first because ShowForm writes the fields back into the controls; otherwise the
// new type and numbers typed since the last read would be overwritten with old values.
void CCraftGlovesDlg::OnTypeChanged() {
    m_bindings.read();
    m_form.ApplyTypeRule();
    ShowForm();
}

void CCraftGlovesDlg::OnNew() {
    m_form.SetDefaults();
    ShowForm();
    ClearParts();
}

void CCraftGlovesDlg::OnAdvanced() {
    m_bindings.read();
    RunCraftGlovesAdvancedSheet();
    // Apply may have stored pages even when the sheet was cancelled.
    m_settings = LoadCraftGlovesSettings();
}

// A machine without this canvas gives a default QSize, whose width and height are both -1, so
// callers must treat the result as possibly empty.
QSize CCraftGlovesDlg::CanvasSize(const QString& viewType) const {
    stitchbed::CanvasInfoTag* canvas = nullptr;
    return m_machine.GetCanvasInfo(canvas, viewType) ? canvas->szCanvas : QSize();
}

// The message comes before the focus change, so that the user returns from the box to the control
// at fault. A failure whose focus is neither a part cell nor a known edit shows the message alone.
void CCraftGlovesDlg::Refuse(const CraftGlovesCheckFailure& failure) {
    prefsmith::Message(failure.message);
    if (failure.focus == Focus::PartCell) {
        m_parts->setCurrentCell(failure.part, failure.column);
        prefsmith::ListCellEditing::openLater(*m_parts, failure.part, failure.column);
        return;
    }
    if (const auto edit = m_edits.find(failure.focus); edit != m_edits.end()) {
        edit->second->setFocus();
        edit->second->selectAll();
    }
}

// Gathers the whole glove in a fixed order: bound controls into the form, table into numbers, then
// the check on both together with the knit canvas size. The check sees full integers and must run
// before packing, since MakeCraftGlovesData silently cuts values: a width of 65537 would become 1.
std::optional<tagCraftGlovesData> CCraftGlovesDlg::CheckedCraft(GlovesCheck check, bool refuse) {
    m_bindings.read();
    const CraftGlovesParts parts = Parts();
    if (const auto failure = check({.fields = m_form.Fields(),
                                    .parts = parts,
                                    .canvas = CanvasSize(kViewTypeKnit.toString())})) {
        if (refuse) {
            Refuse(*failure);
        }
        return std::nullopt;
    }
    return MakeCraftGlovesData(m_form.Fields(), parts);
}

// ApplyTypeRule must stand between the assignment and ShowForm, or the circle edits would keep the
// state of the previous glove. Rows beyond the record's part count are shown cleared.
void CCraftGlovesDlg::ShowCraft(const tagCraftGlovesData& craft) {
    m_form.Fields() = FieldsOfCraftGlovesData(craft);
    m_form.ApplyTypeRule();
    ShowForm();
    CraftGlovesParts parts;
    for (std::size_t part = 0; part < parts.size(); ++part) {
        parts[part] = partValuesOf(craft.parts[part]);
    }
    ShowParts(parts, CraftGlovesFilledParts(craft));
}

// Builds the title from the stored caption and not from the current title, so loading several
// files does not string their paths together.
void CCraftGlovesDlg::ShowPath(const QString& path) {
    setWindowTitle(m_caption + u" - "_qs + path);
}

// Works in two stages: everything is parsed and tested first, and the form, m_settings and title
// change only once nothing can fail any more.
bool CCraftGlovesDlg::ReadCraftFile(const QString& path, bool withParameters) {
    const std::optional<QByteArray> file = ReadCraftFileBytes(path, kCraftGlovesFileMostBytes);
    if (!file) {
        return false;
    }
    const std::optional<CraftGlovesFile> craft = ReadCraftGlovesFile(*file);
    // An empty block counts as a file without parameters, not as an error, so such a glove still
    // loads and the store is left alone.
    const bool applies = craft && withParameters && !craft->block.isEmpty();
    const std::optional<platform::ValuePairs> pairs =
        applies ? ReadCraftGlovesBlockPairs(craft->block) : std::nullopt;
    // The order of these tests matters. ReadCraftGlovesPairs writes to the store when it succeeds,
    // so it comes last, after the record and its list choices have passed; a file turned down
    // earlier leaves the store unchanged. The leading test of craft also guards the access to
    // craft->data.
    if (!craft || !HasListedChoices(craft->data) ||
        (applies && (!pairs || !ReadCraftGlovesPairs(*pairs)))) {
        prefsmith::Message(u"file error"_qs);
        return false;
    }
    ShowCraft(craft->data);
    m_settings = LoadCraftGlovesSettings();
    ShowPath(path);
    return true;
}

// Uses CheckCraftGlovesRanges, where accept uses ValidateCraftGloves. The parameter block comes
// from the settings store at this moment, not from m_settings. The title changes only after the
// write succeeded.
bool CCraftGlovesDlg::WriteCraftFile(const QString& path) {
    const std::optional<tagCraftGlovesData> craft = CheckedCraft(CheckCraftGlovesRanges);
    if (!craft) {
        return false;
    }
    if (!prefsmith::WriteFileOrTell(path,
                                    WriteCraftGlovesFile(*craft, CraftGlovesParameterBlock()))) {
        return false;
    }
    ShowPath(path);
    return true;
}

void CCraftGlovesDlg::LoadCraftFile(bool withParameters) {
    const QString path =
        prefsmith::ChooseSchemeFile(platform::FileDialogKind::Open, kGlovesCraftFiles, m_filePath);
    if (!path.isEmpty()) {
        ReadCraftFile(path, withParameters);
    }
}

void CCraftGlovesDlg::SaveCraftFile() {
    const QString path =
        prefsmith::ChooseSchemeFile(platform::FileDialogKind::Save, kGlovesCraftFiles, m_filePath);
    if (!path.isEmpty()) {
        WriteCraftFile(path);
    }
}

void CCraftGlovesDlg::ExportParameters() {
    ExportParameterFile(kGlovesParameterFiles,
                        WriteCraftGlovesParameterFile(CraftGlovesParameterBlock()));
}

void CCraftGlovesDlg::ImportParameters() {
    const std::optional<QByteArray> file =
        ReadChosenParameterFile(kGlovesParameterFiles, kCraftGlovesFileMostBytes);
    if (!file) {
        return;
    }
    const std::optional<QByteArray> block = ReadCraftGlovesParameterFile(*file);
    const std::optional<platform::ValuePairs> pairs =
        block ? ReadCraftGlovesBlockPairs(*block) : std::nullopt;
    // ReadCraftGlovesPairs is reached only with a complete set of pairs, and it stores either all
    // accepted values or none, so a bad file leaves the settings as they were.
    if (!pairs || !ReadCraftGlovesPairs(*pairs)) {
        prefsmith::Message(u"file error"_qs);
        return;
    }
    // At once, so that the next glove is drawn with the imported values.
    m_settings = LoadCraftGlovesSettings();
    prefsmith::Message(u"Success"_qs);
}

// Only the glove is taken from the default file. Its parameter block is ignored, because the
// current settings already come from the store, and the title gets no path.
void CCraftGlovesDlg::LoadDefaultCraft() {
    const std::variant<QByteArray, platform::RegularFileFault> file =
        platform::readRegularFile(DefaultCraftGlovesPath(), kCraftGlovesFileMostBytes);
    if (const auto* bytes = std::get_if<QByteArray>(&file)) {
        const std::optional<CraftGlovesFile> craft = ReadCraftGlovesFile(*bytes);
        if (craft && HasListedChoices(craft->data)) {
            ShowCraft(craft->data);
        }
    }
}

// Passes false for refuse, so a glove that fails the range check is skipped without a message and
// closing the dialog is not held up. The previous default file then stays in place.
void CCraftGlovesDlg::SaveDefaultCraft() {
    if (const auto craft = CheckedCraft(CheckCraftGlovesRanges, false)) {
        prefsmith::WriteUnaskedFile(DefaultCraftGlovesPath(),
                                    WriteCraftGlovesFile(*craft, CraftGlovesParameterBlock()));
    }
}

// Each early return leaves the dialog open with the user's input intact; QDialog::accept is
// reached only with a drawn glove.
void CCraftGlovesDlg::accept() {
    const std::optional<tagCraftGlovesData> craft = CheckedCraft(ValidateCraftGloves);
    if (!craft) {
        return;
    }
    // Stands before the drawing, so a glove that passes the check but cannot be drawn is still
    // remembered for the next dialog.
    SaveDefaultCraft();
    CraftGlovesGenerator generator(*craft, m_settings);
    const CraftGlovesResult result =
        generator.Generate(CanvasSize(kViewTypeKnit.toString()), CanvasSize(kFuncLineView));
    if (!result.Drawn()) {
        // A failed result may carry no text; the dialog then stays open without a message box.
        if (const QString text = result.Message(); !text.isEmpty()) {
            prefsmith::Message(text);
        }
        return;
    }
    // Copied only after a successful drawing, so a failed attempt does not disturb the images
    // GetBitmapList hands out.
    m_knit = generator.Knit();
    m_funcLine = generator.FuncLine();
    QDialog::accept();
}

void CCraftGlovesDlg::reject() {
    SaveDefaultCraft();
    QDialog::reject();
}

// Appends to the list without clearing it, the knit before the function line. Before a successful
// OK both images are null and nothing is added.
void CCraftGlovesDlg::GetBitmapList(std::list<stitchbed::BitmapInfoTag>& bitmaps) const {
    for (const auto& [bitmap, viewType] :
         {std::pair{&m_knit, kViewTypeKnit.toString()}, std::pair{&m_funcLine, kFuncLineView}}) {
        // A deep copy, so setting the colour table below does not touch the member image and the
        // caller's bitmap can outlive the dialog.
        QImage copy = bitmap->copy();
        if (copy.isNull()) {
            continue;
        }
        copy.setColorTable(m_machine.GetCanvasPalette(viewType)->colorTable());
        stitchbed::BitmapInfoTag& record = bitmaps.emplace_back();
        record.pBitmap = std::make_shared<QImage>(std::move(copy));
        record.strViewType = viewType;
    }
}

}  // namespace velmar
