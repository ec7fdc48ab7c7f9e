/*
 * Lets the user pick function-line items and values, and takes the matching rows out of the
 * pattern or puts them back. m_lines and m_method hold the choices: ReadData copies them from the
 * widgets and ShowData writes them back, so a handler reads first, then changes them, then shows.
 * Execute stores the choices, turns them into columns of the function-line canvas and gives them
 * to m_groups, which keeps the removed rows. The bitmaps that result go to the main window through
 * m_host. Whether m_groups holds anything decides if Revert is on offer.
 */
#include "flatmachine/commands/CompressDlg.h"

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/canvases/CanvasCells.h"
#include "flatmachine/commands/CommandHost.h"
#include "flatmachine/commands/PatternCanvases.h"
#include "language/LanguageHelper.h"
#include "machinebase/StitchbedType.h"
#include "settings/controls/FloatEdit.h"
#include "settings/groups/PatternOperationSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace velmar {
namespace {

// The group's keys: the method, then per line its function, its item and its
// Except tick, then the five values of each line in turn.
constexpr int kCompressMethodKey = 0;
// The function, item and Except blocks hold one key a line, so their first keys lie kLines = 4
// apart; more lines would make the blocks overlap.
constexpr int kCompressFunctionKey = 1;
constexpr int kCompressItemKey = 5;
constexpr int kCompressExceptKey = 9;
constexpr int kCompressValueKey = 13;

constexpr int kMethodCompress = 0;
constexpr int kMethodRevert = 1;
// Matches the default in LineChoice. RowSelection passes over negative values, so an empty box
// adds no value to its line.
constexpr int kEmptyValue = -1;
constexpr int kComboWidth = 130;
constexpr int kCompressValueWidth = 44;

int Key(int first, std::size_t line) {
    return first + static_cast<int>(line);
}

int ValueKey(std::size_t line, std::size_t value) {
    return kCompressValueKey + static_cast<int>(line * CCompressDlg::kValues + value);
}

// Both combo fills and ResolvedLines compare type names through this; a different comparison in
// one of them would make the positions they count disagree.
bool SameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Text that is not a whole int counts as an empty box: "7" gives 7, "2.5" gives -1.
int ValueOf(const QString& text) {
    bool number = false;
    const int value = text.toInt(&number);
    return number ? value : kEmptyValue;
}

QString TextOf(int value) {
    return value == kEmptyValue ? QString() : QString::number(value);
}

}  // namespace

// The order at the end matters: the item lists read the type name from the function combos, so
// those are filled first, and ShowData comes last because an index can only be shown once its list
// has entries.
CCompressDlg::CCompressDlg(stitchbed::CStitchbedType& machine, std::unique_ptr<CommandHost> host,
                           QWidget* parent)
    : QDialog(parent),
      m_machine(machine),
      m_host(std::move(host)),
      m_compress(new QRadioButton(Translated(u"Compress,Separate"), this)),
      m_revert(new QRadioButton(Translated(u"Revert"), this)),
      m_execute(new QPushButton(Translated(u"Execute"), this)),
      m_cancel(new QPushButton(Translated(u"Cancel"), this)),
      m_clear(new QPushButton(Translated(u"Clear"), this)) {
    setWindowTitle(Translated(u"Compress,Separate"));
    setModal(false);
    // The stored indexes are taken unchecked, though the machine's lists may now be shorter;
    // FillItemCombo, ResolvedLines and ShowData each check the range themselves.
    for (std::size_t line = 0; line < kLines; ++line) {
        LineChoice& choice = m_lines[line];
        choice.function = GetCompressSeparateParameters(Key(kCompressFunctionKey, line));
        choice.item = GetCompressSeparateParameters(Key(kCompressItemKey, line));
        choice.except = GetCompressSeparateParameters(Key(kCompressExceptKey, line)) != 0;
        for (std::size_t value = 0; value < kValues; ++value) {
            choice.values[value] = GetCompressSeparateParameters(ValueKey(line, value));
        }
    }

    auto* methodGroup = new QGroupBox(Translated(u"method"), this);
    auto* methodLayout = new QHBoxLayout(methodGroup);
    methodLayout->addWidget(m_compress);
    methodLayout->addWidget(m_revert);
    methodLayout->addStretch();

    auto* linesGroup = new QGroupBox(Translated(u"Function Line"), this);
    auto* grid = new QGridLayout(linesGroup);
    grid->addWidget(new QLabel(Translated(u"Except"), linesGroup), 0, 2);
    for (std::size_t line = 0; line < kLines; ++line) {
        const int row = static_cast<int>(line) + 1;
        m_functions[line] = new QComboBox(linesGroup);
        m_items[line] = new QComboBox(linesGroup);
        m_excepts[line] = new QCheckBox(linesGroup);
        m_functions[line]->setFixedWidth(kComboWidth);
        m_items[line]->setFixedWidth(kComboWidth);
        grid->addWidget(m_functions[line], row, 0);
        grid->addWidget(m_items[line], row, 1);
        grid->addWidget(m_excepts[line], row, 2, Qt::AlignHCenter);
        for (std::size_t value = 0; value < kValues; ++value) {
            auto* edit = new prefsmith::FloatEdit(0, true, linesGroup);
            edit->setFixedWidth(kCompressValueWidth);
            grid->addWidget(edit, row, 3 + static_cast<int>(value));
            m_values[line][value] = edit;
        }
        // activated fires on the user's choice only, not on setCurrentIndex, so ShowData does not
        // set off OnFunctionChanged again.
        connect(m_functions[line], &QComboBox::activated, this,
                [this, line] { OnFunctionChanged(line); });
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_execute);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_clear);
    m_execute->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(methodGroup);
    layout->addWidget(linesGroup);
    layout->addLayout(buttons);

    connect(m_execute, &QPushButton::clicked, this, &CCompressDlg::OnExecute);
    connect(m_cancel, &QPushButton::clicked, this, &CCompressDlg::reject);
    connect(m_clear, &QPushButton::clicked, this, &CCompressDlg::OnClear);

    FillFunctionCombos();
    for (std::size_t line = 0; line < kLines; ++line) {
        if (m_lines[line].function > 0) {
            // No single pick here, so that a stored item, even the empty entry, is kept.
            FillItemCombo(line, false);
        }
    }
    UpdateRevertChoice();
    ShowData();
}

CCompressDlg::~CCompressDlg() = default;

// The canvas stays the machine's and is looked up anew at each use; null means there is no
// function-line canvas.
const stitchbed::CanvasInfoTag* CCompressDlg::FuncLineCanvas() const {
    stitchbed::CanvasInfoTag* canvas = nullptr;
    return m_machine.GetCanvasInfo(canvas, stitchbed::kViewTypeFuncLine.toString()) ? canvas
                                                                                    : nullptr;
}

// Gives all four combos the same entries, the empty one at 0. A name is added when it differs from
// the one before, so items of types A, A, B list as empty, A, B; a type whose items are not
// adjacent would appear twice.
void CCompressDlg::FillFunctionCombos() {
    for (QComboBox* combo : m_functions) {
        combo->clear();
        combo->addItem(QString());
    }
    const stitchbed::CanvasInfoTag* canvas = FuncLineCanvas();
    if (canvas == nullptr) {
        return;
    }
    QString previous;
    for (const stitchbed::FuncLineItem& item : canvas->funcItemsInUse()) {
        if (!SameText(item.strTypeNameLang, previous)) {
            for (QComboBox* combo : m_functions) {
                combo->addItem(item.strTypeNameLang);
            }
        }
        previous = item.strTypeNameLang;
    }
}

// Works from m_lines, not from the combo's current index, so ReadData has to run first after a
// user's change. A pick goes into m_lines only and shows with the next ShowData.
void CCompressDlg::FillItemCombo(std::size_t line, bool pickSingle) {
    QComboBox& combo = *m_items[line];
    combo.clear();
    combo.addItem(QString());
    const int function = m_lines[line].function;
    const stitchbed::CanvasInfoTag* canvas = FuncLineCanvas();
    if (function <= 0 || function >= m_functions[line]->count() || canvas == nullptr) {
        return;
    }
    const QString group = m_functions[line]->itemText(function);
    for (const stitchbed::FuncLineItem& item : canvas->funcItemsInUse()) {
        if (SameText(item.strTypeNameLang, group)) {
            combo.addItem(item.strFuncNameLang);
        }
    }
    // Two entries are the empty one and a single item, which therefore has index 1.
    if (pickSingle && combo.count() == 2) {
        m_lines[line].item = 1;
    }
}

CompressLines CCompressDlg::ResolvedLines() const {
    CompressLines lines;
    const stitchbed::CanvasInfoTag* canvas = FuncLineCanvas();
    if (canvas == nullptr) {
        return lines;
    }
    for (std::size_t line = 0; line < kLines; ++line) {
        const LineChoice& choice = m_lines[line];
        if (choice.function <= 0 || choice.item <= 0 ||
            choice.function >= m_functions[line]->count()) {
            continue;
        }
        // The chosen item by its own type and index, so that a type the
        // machine does not have never shifts the columns.
        const QString group = m_functions[line]->itemText(choice.function);
        int position = 0;
        for (const stitchbed::FuncLineItem& item : canvas->funcItemsInUse()) {
            // The position advances only for items of the chosen type, since the name test comes
            // first. With types A, A, B, B and item 2 of B, the count reaches 2 at the fourth
            // item. It starts from 1 because entry 0 is empty.
            if (!SameText(item.strTypeNameLang, group) || ++position != choice.item) {
                continue;
            }
            const auto column = static_cast<int>(
                compile::CCompileAssist::GetFuncOffset(item.byTypeId, item.byTypeIndex));
            // RowSelection skips a line with a negative column, so an offset of 0 or less takes
            // the line out. With Except the selected values are inverted: a line with all its
            // boxes empty then matches every value.
            lines[line] = {.column = column > 0 ? column : -1,
                           .except = choice.except,
                           .values = choice.values};
            break;
        }
    }
    return lines;
}

void CCompressDlg::ReadData() {
    m_method = m_revert->isChecked() ? kMethodRevert : kMethodCompress;
    for (std::size_t line = 0; line < kLines; ++line) {
        LineChoice& choice = m_lines[line];
        // A combo with nothing chosen answers -1, which becomes the empty entry here; the item
        // keeps its -1.
        choice.function = std::max(m_functions[line]->currentIndex(), 0);
        choice.item = m_items[line]->currentIndex();
        choice.except = m_excepts[line]->isChecked();
        for (std::size_t value = 0; value < kValues; ++value) {
            choice.values[value] = ValueOf(m_values[line][value]->text());
        }
    }
}

void CCompressDlg::ShowData() {
    m_compress->setChecked(m_method == kMethodCompress);
    m_revert->setChecked(m_method == kMethodRevert);
    for (std::size_t line = 0; line < kLines; ++line) {
        const LineChoice& choice = m_lines[line];
        // An index beyond the list shows as no choice. The next ReadData then takes that over, and
        // the following store replaces the old index.
        const auto within = [](const QComboBox& combo, int index) {
            return index >= 0 && index < combo.count() ? index : -1;
        };
        m_functions[line]->setCurrentIndex(within(*m_functions[line], choice.function));
        m_items[line]->setCurrentIndex(within(*m_items[line], choice.item));
        m_excepts[line]->setChecked(choice.except);
        for (std::size_t value = 0; value < kValues; ++value) {
            m_values[line][value]->setText(TextOf(choice.values[value]));
        }
    }
}

void CCompressDlg::StoreSettings() const {
    SetCompressSeparateParameters(kCompressMethodKey, m_method);
    for (std::size_t line = 0; line < kLines; ++line) {
        const LineChoice& choice = m_lines[line];
        SetCompressSeparateParameters(Key(kCompressFunctionKey, line), choice.function);
        SetCompressSeparateParameters(Key(kCompressItemKey, line), choice.item);
        SetCompressSeparateParameters(Key(kCompressExceptKey, line), choice.except ? 1 : 0);
        for (std::size_t value = 0; value < kValues; ++value) {
            SetCompressSeparateParameters(ValueKey(line, value), choice.values[value]);
        }
    }
}

// ReadData comes first because ShowData rewrites every line and would otherwise discard edits not
// yet read. The item is reset before the fill, as its index belonged to the previous type's list,
// and the fill may then pick a single item.
void CCompressDlg::OnFunctionChanged(std::size_t line) {
    ReadData();
    m_lines[line].item = -1;
    FillItemCombo(line, true);
    ShowData();
}

void CCompressDlg::OnClear() {
    m_method = kMethodCompress;
    for (std::size_t line = 0; line < kLines; ++line) {
        m_lines[line] = {.function = 0, .item = -1, .except = false, .values = {}};
        // The braces above leave zeros, and 0 is a value that selects rows, so each box has to be
        // set to empty explicitly.
        m_lines[line].values.fill(kEmptyValue);
        m_items[line]->clear();
    }
    ShowData();
}

// The settings are stored even when no row is then removed or put back. The Revert choice is
// updated last because both operations change the groups held.
void CCompressDlg::OnExecute() {
    ReadData();
    StoreSettings();
    if (m_method == kMethodCompress) {
        DoCompress();
    } else {
        DoRevert();
    }
    UpdateRevertChoice();
}

// QDialog also calls this on Escape, so that way out stores the lines too.
void CCompressDlg::reject() {
    ReadData();
    StoreSettings();
    QDialog::reject();
}

void CCompressDlg::showEvent(QShowEvent* event) {
    // The canvases may have changed height while the dialog was hidden.
    UpdateRevertChoice();
    QDialog::showEvent(event);
}

// Without a knit bitmap there is no height to compare, and the groups stay. When none is left,
// m_method and the button both go back to Compress, so a disabled Revert is never left chosen;
// this happens after the last group is reverted.
void CCompressDlg::UpdateRevertChoice() {
    stitchbed::CanvasInfoTag* knit = nullptr;
    if (m_machine.GetCanvasInfo(knit, kViewTypeKnit.toString()) && knit->pBitmap) {
        m_groups.DropStale(knit->pBitmap->height());
    }
    if (m_groups.Empty()) {
        m_method = kMethodCompress;
        m_compress->setChecked(true);
    }
    m_revert->setEnabled(!m_groups.Empty());
}

void CCompressDlg::DoCompress() {
    const std::optional<FoundCanvases> found = FindPatternCanvases(m_machine);
    if (!found) {
        return;
    }
    platform::Rect window;
    m_host->GetRangeRect(stitchbed::kViewTypeInvalid.toString(), window);
    // RemovedRows takes rows from top up to but not including bottom, so the two must be in order:
    // 10 and 14 cover rows 10 to 13. The columns of the range play no part.
    window = window.normalized();
    // A range without height would cover no row, so the knit rectangle found with the canvases is
    // used instead.
    if (window.height() == 0) {
        window = found->data.knit;
    }
    BitmapList result;
    // False means that no row matched or a canvas could not be read or built; no group is kept
    // then and the main window gets no edit.
    if (m_groups.Compress(found->cells, ResolvedLines(), window.top, window.bottom, result)) {
        m_host->ReplaceCanvases(result, false);
    }
}

// Takes back the newest group only, so repeated Executes undo the compresses in reverse order. The
// lines and the selected range are not consulted, as each group records its own rows.
void CCompressDlg::DoRevert() {
    const std::optional<FoundCanvases> found = FindPatternCanvases(m_machine);
    BitmapList result;
    if (found && m_groups.Revert(found->cells, result)) {
        m_host->ReplaceCanvases(result, false);
    }
}

}  // namespace velmar
