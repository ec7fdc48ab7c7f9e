/*
 * Shows a colour change map as an editable table, one row per source colour, and turns the table
 * back into a map or a list of pairs. The cells themselves hold the state: source, replacement and
 * hold mark are read back from the row's items when needed. Edits from cell editors, digit keys,
 * the menu or callers end in a change of a cell, which itemChanged brings to OnItemChanged to keep
 * number, colour and editability in step. The colour items are borrowed through m_items, which may
 * be null.
 */
#include "drawing/dialogs/ChgClrGridCtrl.h"

#include "drawing/dialogs/GridColorItem.h"
#include "language/LanguageHelper.h"
#include "settings/calculators/StandardCalculatorDlg.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

#include <set>

namespace sketchkit {
namespace {

constexpr int kColorCount = 256;
// Wide enough for the headings in every language.
constexpr std::array<int, 5> kWidths = {90, 100, 120, 150, 100};
// Matched by position with kWidths and with the columns of the table, so the two arrays must
// change together.
constexpr std::array<const char16_t*, 5> kTitles = {u"Hold Color", u"Color Number", u"Source Color",
                                                    u"Replace Color Number", u"Replace Color"};

// A replacement number: typed, or chosen from the number texts of the
// colour items.
class ReplaceNumberItem : public prefsmith::PropertyItem {
public:
    static constexpr int kind = UserType + 21;

    ReplaceNumberItem(const QString& text, QStringList options)
        : prefsmith::PropertyItem(kind), m_options(std::move(options)) {
        setData(Qt::EditRole, text);
    }

    QStringList options() const override { return m_options; }
    QWidget* createEditor(QWidget* parent) override {
        auto* combo = new QComboBox(parent);
        // Editable, so a number outside the options can be typed as well; the text is stored
        // unchecked.
        combo->setEditable(true);
        combo->addItems(m_options);
        return combo;
    }
    void setEditorData(QWidget* editor) const override {
        static_cast<QComboBox*>(editor)->setCurrentText(text());
    }
    void setModelData(QWidget* editor) override {
        setData(Qt::EditRole, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    QStringList m_options;
};

}  // namespace

CChgClrGridCtrl::CChgClrGridCtrl(const ChangeMap& changes, const Setup& setup, QWidget* parent)
    : prefsmith::CustomGrid(0, static_cast<int>(kTitles.size()), parent),
      m_items(setup.items),
      m_setup(setup) {
    QStringList titles;
    for (std::size_t column = 0; column < kTitles.size(); ++column) {
        titles << CLanguageHelper::GetLangString(QString::fromUtf16(kTitles.at(column)));
        setColumnWidth(static_cast<int>(column), kWidths.at(column));
    }
    setHorizontalHeaderLabels(titles);
    verticalHeader()->hide();
    if (m_items != nullptr) {
        m_palette = ItemColors(*m_items);
    }
    if (setup.hasCanvas) {
        for (const auto& [source, replacement] : changes) {
            AddRow(source, replacement);
        }
    }
    // Connected after the rows are filled: AddRow's setItem calls would otherwise reach
    // OnItemChanged while the row still lacks cells that it dereferences.
    connect(this, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { OnItemChanged(item); });
}

// The range test comes before the narrowing cast, which would turn 258 into 2 and find the wrong
// item.
bool CChgClrGridCtrl::IsColorItem(int number) const {
    return m_items != nullptr && number >= 0 && number < kColorCount &&
           m_items->contains(static_cast<std::uint8_t>(number));
}

QString CChgClrGridCtrl::NumberText(int number) const {
    if (m_setup.namedNumbers && IsColorItem(number)) {
        return u"%1|%2"_qs.arg(number).arg(m_items->at(static_cast<std::uint8_t>(number))->strName);
    }
    return QString::number(number);
}

// Takes the part before the bar, so "12|Red" and "12" both give 12. Text that is no number gives
// 0.
int CChgClrGridCtrl::NumberOf(const QString& text) {
    return text.section(u'|', 0, 0).trimmed().toInt();
}

// Joins digits typed within kDigitMs of each other: 2 then 5 gives 25. A further 6 would give 256,
// past the last colour number, so it starts again at 6.
int CChgClrGridCtrl::TypedNumber(int current, int digit, std::optional<qint64> sincePrevious) {
    const int grown = current * 10 + digit;
    if (sincePrevious && *sincePrevious < kDigitMs && grown < kColorCount) {
        return grown;
    }
    return digit;
}

QStringList CChgClrGridCtrl::ReplacementOptions() const {
    QStringList options;
    if (m_items == nullptr) {
        return options;
    }
    const int count = static_cast<int>(m_items->size());
    for (int number = 0; number < count; ++number) {
        // The limit counts the options gathered, so numbers without a colour item do not use it
        // up.
        if (m_setup.optionLimit && options.size() >= *m_setup.optionLimit) {
            break;
        }
        if (IsColorItem(number)) {
            options << NumberText(number);
        }
    }
    return options;
}

void CChgClrGridCtrl::AddRow(std::uint8_t source, const CChgClrAction::Replacement& replacement) {
    const int row = rowCount();
    insertRow(row);
    auto* hold = new QTableWidgetItem;
    hold->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    hold->setCheckState(replacement.keep ? Qt::Checked : Qt::Unchecked);
    setItem(row, kHold, hold);

    auto* number = new QTableWidgetItem(NumberText(source));
    number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(row, kNumber, number);

    const QRgb sourceColour = IsColorItem(source) ? m_items->at(source)->clrValue : 0;
    auto* sourceItem = new CGridColorItem(sourceColour, m_items, &m_palette);
    sourceItem->setFlags(Qt::ItemIsSelectable);
    sourceItem->SetShowNames(true);
    setItem(row, kSource, sourceItem);

    setItem(row, kReplaceNumber,
            new ReplaceNumberItem(NumberText(replacement.code), ReplacementOptions()));
    setItem(row, kReplace, new CGridColorItem(sourceColour, m_items, &m_palette));
    // Both calls need the row's cells in place; they set the colour and the flags that
    // OnItemChanged sees to after later edits.
    ShowReplacementColor(row);
    EnableReplacement(row);
}

CGridColorItem* CChgClrGridCtrl::ReplaceItem(int row) const {
    return static_cast<CGridColorItem*>(item(row, kReplace));
}

std::uint8_t CChgClrGridCtrl::Source(int row) const {
    return static_cast<std::uint8_t>(NumberOf(item(row, kNumber)->text()));
}

int CChgClrGridCtrl::Replacement(int row) const {
    return NumberOf(item(row, kReplaceNumber)->text());
}

// The change of text makes OnItemChanged update the colour cell, unless m_updating shows that the
// call came from there.
void CChgClrGridCtrl::SetReplacement(int row, int number) {
    item(row, kReplaceNumber)->setData(Qt::EditRole, NumberText(number));
}

bool CChgClrGridCtrl::IsHeld(int row) const {
    return item(row, kHold)->checkState() == Qt::Checked;
}

void CChgClrGridCtrl::SetHeld(int row, bool held) {
    item(row, kHold)->setCheckState(held ? Qt::Checked : Qt::Unchecked);
}

int CChgClrGridCtrl::HeldCount() const {
    int held = 0;
    for (int row = 0; row < rowCount(); ++row) {
        held += IsHeld(row) ? 1 : 0;
    }
    return held;
}

void CChgClrGridCtrl::SelectAll(bool held) {
    for (int row = 0; row < rowCount(); ++row) {
        SetHeld(row, held);
    }
}

// With a selection, the colour becomes the current row's replacement. Without one, the first row
// already replaced by this colour has its hold mark flipped.
void CChgClrGridCtrl::SelectColor(std::uint8_t index) {
    if (const int row = currentRow(); row >= 0 && !selectedItems().isEmpty()) {
        SetReplacement(row, index);
        return;
    }
    for (int row = 0; row < rowCount(); ++row) {
        if (Replacement(row) == index) {
            SetHeld(row, !IsHeld(row));
            return;
        }
    }
}

// m_updating stops the handler's own cell changes from coming back to it. Without it, typing 7
// when items 3 and 7 share a colour would set the colour cell, and the search by colour could put
// 3 back as the number.
void CChgClrGridCtrl::OnItemChanged(QTableWidgetItem* changed) {
    if (m_updating) {
        return;
    }
    m_updating = true;
    const int row = changed->row();
    switch (changed->column()) {
        case kReplaceNumber:
            if (changed->text().isEmpty()) {
                changed->setData(Qt::EditRole, u"0"_qs);
            }
            ShowReplacementColor(row);
            break;
        case kReplace:
            ReplacementFromColor(row);
            break;
        case kHold:
            EnableReplacement(row);
            break;
        default:
            break;
    }
    m_updating = false;
}

void CChgClrGridCtrl::ShowReplacementColor(int row) {
    const int number = Replacement(row);
    if (IsColorItem(number)) {
        ReplaceItem(row)->SetColor(m_items->at(static_cast<std::uint8_t>(number))->clrValue);
    } else {
        ReplaceItem(row)->SetUnknown();
    }
}

// Finds a number for the chosen colour, ignoring alpha; the first match wins. With no match, or an
// unknown colour, the number stays as it was.
void CChgClrGridCtrl::ReplacementFromColor(int row) {
    const QRgb colour = ReplaceItem(row)->GetColor() & RGB_MASK;
    if (m_items == nullptr || ReplaceItem(row)->IsUnknown()) {
        return;
    }
    for (const auto& [index, definition] : *m_items) {
        if ((definition->clrValue & RGB_MASK) == colour) {
            SetReplacement(row, index);
            return;
        }
    }
}

// A row that is not held has its replacement cells disabled. With named numbers the colour cell is
// never made editable here, so the colour follows from the number.
void CChgClrGridCtrl::EnableReplacement(int row) {
    const bool held = IsHeld(row);
    const Qt::ItemFlags editable =
        held ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
             : Qt::ItemFlags(Qt::ItemIsSelectable);
    item(row, kReplaceNumber)->setFlags(editable);
    item(row, kReplace)
        ->setFlags(m_setup.namedNumbers ? (editable & ~Qt::ItemIsEditable) : editable);
}

// Without swap, unheld rows are stored too, with keep false; with swap they are left out. Rows
// whose replacement is no colour item are dropped in both cases.
void CChgClrGridCtrl::Apply(ChangeMap& changes, bool swap) const {
    changes.clear();
    for (int row = 0; row < rowCount(); ++row) {
        const int replacement = Replacement(row);
        if ((swap && !IsHeld(row)) || !IsColorItem(replacement)) {
            continue;
        }
        changes[Source(row)] = {static_cast<std::uint8_t>(replacement), IsHeld(row)};
    }
    // Exactly two held colours trade their codes: 3 to 3 and 8 to 8 become 3 to 8 and 8 to 3.
    if (swap && changes.size() == 2) {
        auto& first = changes.begin()->second;
        auto& second = std::next(changes.begin())->second;
        std::swap(first.code, second.code);
    }
}

std::vector<ColorReplacementPair> CChgClrGridCtrl::Pairs() const {
    std::vector<ColorReplacementPair> pairs;
    pairs.reserve(static_cast<std::size_t>(rowCount()));
    for (int row = 0; row < rowCount(); ++row) {
        pairs.push_back({Source(row), static_cast<std::uint8_t>(Replacement(row))});
    }
    return pairs;
}

// Rows are matched by source, not by position. A pair without a matching row is ignored, and the
// hold marks stay as they are.
void CChgClrGridCtrl::LoadPairs(const std::vector<ColorReplacementPair>& pairs) {
    for (const ColorReplacementPair& pair : pairs) {
        for (int row = 0; row < rowCount(); ++row) {
            if (Source(row) == pair.source) {
                SetReplacement(row, pair.replacement);
                break;
            }
        }
    }
}

void CChgClrGridCtrl::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const int row = currentRow();
    // isDigit also accepts digits of other scripts; the comparison with '9' sends those, like
    // other keys, to the base class.
    if (typed.size() != 1 || !typed.front().isDigit() || typed.front() > u'9' || row < 0) {
        prefsmith::CustomGrid::keyPressEvent(event);
        return;
    }
    // Read before the restart below, which would make the gap nearly zero. Before the first digit
    // the timer is invalid and there is no gap.
    const std::optional<qint64> since =
        m_lastDigit.isValid() ? std::optional<qint64>(m_lastDigit.elapsed()) : std::nullopt;
    m_lastDigit.start();
    SetReplacement(row, TypedNumber(Replacement(row), typed.front().digitValue(), since));
}

void CChgClrGridCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    prefsmith::CustomGrid::mouseDoubleClickEvent(event);
    const int row = currentRow();
    if (row >= 0 && m_doubleClicked) {
        m_doubleClicked(Source(row));
    }
}

void CChgClrGridCtrl::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(u"Replace Color"_qs, this);
    menu.addAction(u"Quick Replace"_qs, this, &CChgClrGridCtrl::OnQuickReplace);
    CLanguageHelper::UpdateMenuLang(&menu);
    menu.exec(event->globalPos());
}

void CChgClrGridCtrl::OnQuickReplace() {
    // A set, because several selected cells may lie in one row.
    std::set<int> rows;
    for (const QTableWidgetItem* selected : selectedItems()) {
        rows.insert(selected->row());
    }
    const int highest = m_items != nullptr ? static_cast<int>(m_items->size()) - 1 : 0;
    prefsmith::CStandardCalculatorDlg calculator(u"Quick Replace"_qs, 0, highest, this);
    if (calculator.exec() != QDialog::Accepted) {
        return;
    }
    for (const int row : rows) {
        SetReplacement(row, calculator.GetResult());
    }
}

}  // namespace sketchkit
