/*
 * Implements the cells of a property grid: numbers, lists, progress bars, passwords, values picked
 * in a dialog, icons, buttons and sliders. An edit runs through createEditor, setEditorData and
 * setModelData; the latter two cast the editor without a check to the class the first one made, so
 * they have to change together. Items with a chooser button store the new value in choose, before
 * the editor is committed. Progress, icon grid and button cells clear the editable flag and draw
 * themselves.
 */
#include "settings/controls/PropertyItems.h"

#include "settings/controls/ChooserEdit.h"
#include "settings/controls/ColorRef.h"
#include "settings/controls/FloatEdit.h"
#include "settings/controls/FontColourDialog.h"
#include "settings/controls/IconCombo.h"
#include "settings/controls/ItemSliderCtrl.h"
#include "settings/controls/PropertyDisplay.h"
#include "settings/controls/SelectDlg.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>

namespace prefsmith {

namespace {

constexpr std::uint32_t progressFrame = prefsmith::colorRef(0, 83, 250);
constexpr std::uint32_t progressStart = prefsmith::colorRef(160, 192, 255);
constexpr std::uint32_t progressEnd = prefsmith::colorRef(225, 235, 255);
constexpr std::uint32_t progressInk = prefsmith::colorRef(0, 0, 208);

// An editor opened on a cell that can be edited selects its text at once.
void showSelected(QLineEdit& line, const QString& text) {
    line.setText(text);
    line.selectAll();
}

constexpr int nameGap = 6;
// The number of a slider item stays visible in this much room beside the
// square at the cell's left.
constexpr int sliderNumberRoom = 5;

// An option without a widget gets the application's style.
QStyle& styleOf(const QStyleOptionViewItem& option) {
    return option.widget != nullptr ? *option.widget->style() : *QApplication::style();
}

// The cell's background, selected or not, as the table draws it.
void drawCellPanel(QPainter& painter, const QStyleOptionViewItem& option) {
    styleOf(option).drawPrimitive(QStyle::PE_PanelItemViewItem, &option, &painter, option.widget);
}

// Image `index` scaled into a square at the cell's left, a pixel inside it;
// gives the square, drawn or not.
QRect drawImageSquare(QPainter& painter, const QRect& cell, const QList<QPixmap>& images,
                      int index) {
    const QRect square =
        QRect(cell.left(), cell.top(), cell.height(), cell.height()).adjusted(1, 1, -1, -1);
    if (index >= 0 && index < images.size()) {
        painter.drawPixmap(square, images[index]);
    }
    return square;
}

}  // namespace

// False asks the delegate for the default drawing; an override that gives true has drawn the whole
// cell.
bool PropertyItem::paint(QPainter&, const QStyleOptionViewItem&) const {
    return false;
}

NumericItem::NumericItem(int decimals, bool negatives)
    : PropertyItem(kind), m_decimals(decimals), m_negatives(negatives) {
    QTableWidgetItem::setData(Qt::EditRole, 0.0);
}

QVariant NumericItem::data(int role) const {
    if (role == Qt::DisplayRole) {
        return prefsmith::cutNumber(number(), m_decimals, m_negatives).text;
    }
    return QTableWidgetItem::data(role);
}

// Display and edit values are handled alike. The number is cut before it is stored, so that the
// value agrees with the text shown: 1.236 with two places is kept as 1.24.
void NumericItem::setData(int role, const QVariant& value) {
    if (role != Qt::EditRole && role != Qt::DisplayRole) {
        QTableWidgetItem::setData(role, value);
        return;
    }
    QTableWidgetItem::setData(
        Qt::EditRole, prefsmith::cutNumber(value.toDouble(), m_decimals, m_negatives).value);
}

QWidget* NumericItem::createEditor(QWidget* parent) {
    return new FloatEdit(m_decimals, m_negatives, parent);
}

void NumericItem::setEditorData(QWidget* editor) const {
    auto* edit = static_cast<FloatEdit*>(editor);
    QString text = data(Qt::DisplayRole).toString();
    // The cell's text uses "." and "-", the editor the characters of its own rules. With a decimal
    // comma -1.5 is edited as -1,5, and setModelData turns it back.
    text.replace(u'.', edit->rules().characters.point)
        .replace(u'-', edit->rules().characters.minus);
    showSelected(*edit, text);
}

void NumericItem::setModelData(QWidget* editor) {
    const auto* edit = static_cast<FloatEdit*>(editor);
    QString text = edit->text();
    text.replace(edit->rules().characters.point, u'.')
        .replace(edit->rules().characters.minus, u'-');
    setData(Qt::EditRole, text.toDouble());
}

void IndexListItem::setEditorData(QWidget* editor) const {
    static_cast<QComboBox*>(editor)->setCurrentIndex(data(Qt::EditRole).toInt());
}

void IndexListItem::setModelData(QWidget* editor) {
    const int chosen = static_cast<QComboBox*>(editor)->currentIndex();
    // An index of -1 means that nothing is selected, as in an empty list; the stored index then
    // stays.
    if (chosen >= 0) {
        setData(Qt::EditRole, chosen);
    }
}

QStringList IndexListItem::options() const {
    return prefsmith::indexOptions(choiceCount());
}

ComboBoxItem::ComboBoxItem(QStringList entries)
    : IndexListItem(kind), m_entries(std::move(entries)) {
    QTableWidgetItem::setData(Qt::EditRole, 0);
}

void ComboBoxItem::replaceEntries(QStringList entries) {
    m_entries = std::move(entries);
    // The old index may not exist among the new entries, so the choice returns to the first one.
    // An editor already open keeps the entries it was filled with.
    setData(Qt::EditRole, 0);
}

QVariant ComboBoxItem::data(int role) const {
    if (role == Qt::DisplayRole) {
        // The stored value is the index. Without entries even index 0 has no text, and the cell
        // stays blank.
        return prefsmith::entryText(m_entries, QTableWidgetItem::data(Qt::EditRole));
    }
    return QTableWidgetItem::data(role);
}

QWidget* ComboBoxItem::createEditor(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->addItems(m_entries);
    return combo;
}

ProgressItem::ProgressItem(long position, long total) : PropertyItem(kind), m_total(total) {
    QTableWidgetItem::setData(Qt::EditRole, static_cast<qlonglong>(position));
    // Without this flag the view opens no editor on the cell.
    setFlags(flags() & ~Qt::ItemIsEditable);
}

QVariant ProgressItem::data(int role) const {
    if (role == Qt::DisplayRole) {
        return prefsmith::progressText(QTableWidgetItem::data(Qt::EditRole).toLongLong(), m_total);
    }
    return QTableWidgetItem::data(role);
}

bool ProgressItem::paint(QPainter& painter, const QStyleOptionViewItem& option) const {
    const long position = static_cast<long>(QTableWidgetItem::data(Qt::EditRole).toLongLong());
    const QRect bar = option.rect.adjusted(1, 2, -1, -1);
    painter.save();
    painter.setPen(prefsmith::toQColor(progressFrame));
    // drawRect with a pen one pixel wide covers one pixel more to the right and below than the
    // rectangle's size, hence the shrinking; fillRect below needs none.
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
    // For a bar 200 pixels wide, 30 of 120 fills 200 * 30 / 120 = 50 pixels and shows "25%".
    const int filled = prefsmith::progressFill(bar.width(), position, m_total);
    if (filled > 0) {
        const QRect done(bar.left(), bar.top(), filled, bar.height());
        // The gradient spans the filled part alone, so its end colour is reached at the edge of
        // the progress and not at the end of the bar.
        QLinearGradient gradient(done.topLeft(), done.topRight());
        gradient.setColorAt(0, prefsmith::toQColor(progressStart));
        gradient.setColorAt(1, prefsmith::toQColor(progressEnd));
        painter.fillRect(done, gradient);
        painter.drawRect(done.adjusted(0, 0, -1, -1));
    }
    painter.setPen(prefsmith::toQColor(progressInk));
    painter.drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine,
                     prefsmith::progressText(position, m_total));
    painter.restore();
    return true;
}

PasswordItem::PasswordItem(const QString& password) : PropertyItem(kind) {
    QTableWidgetItem::setData(Qt::EditRole, password);
}

QVariant PasswordItem::data(int role) const {
    if (role == Qt::DisplayRole) {
        // Only the display text is masked; the edit role still gives the password itself.
        return prefsmith::passwordText(QTableWidgetItem::data(Qt::EditRole).toString());
    }
    return QTableWidgetItem::data(role);
}

QWidget* PasswordItem::createEditor(QWidget* parent) {
    auto* line = new QLineEdit(parent);
    line->setEchoMode(QLineEdit::Password);
    return line;
}

void PasswordItem::setEditorData(QWidget* editor) const {
    // This has to read the edit role: the display text would fill the editor with asterisks, and
    // setModelData would store them as the password.
    showSelected(*static_cast<QLineEdit*>(editor), data(Qt::EditRole).toString());
}

void PasswordItem::setModelData(QWidget* editor) {
    setData(Qt::EditRole, static_cast<QLineEdit*>(editor)->text());
}

QWidget* ChooserItem::createEditor(QWidget* parent) {
    // The callback holds a pointer to this item, so the item must outlive the editor.
    return new ChooserEdit([this](QWidget* owner) { return choose(owner); }, m_typed, parent,
                           m_buttonText);
}

void ChooserItem::setEditorData(QWidget* editor) const {
    showSelected(static_cast<ChooserEdit*>(editor)->line(), data(Qt::DisplayRole).toString());
}

void ChooserItem::setModelData(QWidget* editor) {
    // An item whose text cannot be typed has stored its value in choose already. Writing the line
    // back would replace it with the display text, for a font "Face(12)" in place of the family
    // name.
    if (m_typed) {
        setData(Qt::EditRole, static_cast<ChooserEdit*>(editor)->line().text());
    }
}

PathItem::PathItem(Target target, const QString& path) : ChooserItem(kind, true), m_target(target) {
    setData(Qt::EditRole, path);
}

std::optional<QString> PathItem::choose(QWidget* parent) {
    const QString path = m_target == Target::File
                             ? QFileDialog::getOpenFileName(parent, QString(), text())
                             : QFileDialog::getExistingDirectory(parent, QString(), text());
    // The file dialogs give an empty path when cancelled; the item then keeps its old one.
    if (path.isEmpty()) {
        return std::nullopt;
    }
    setData(Qt::EditRole, path);
    return path;
}

// m_initial stays as constructed, so isValueChanged compares with the first font however often
// setFont is called.
FontItem::FontItem(const QFont& font) : ChooserItem(kind, false), m_font(font), m_initial(font) {
    setData(Qt::EditRole, font.family());
}

void FontItem::setFont(const QFont& font) {
    // The font goes first, since the display text is made from m_font and may be read as soon as
    // setData reports a change.
    m_font = font;
    setData(Qt::EditRole, font.family());
}

bool FontItem::isValueChanged() const {
    // The family and the point size count, the two parts the cell shows; a font that differs in
    // weight alone is not a change.
    return m_font.family() != m_initial.family() || m_font.pointSize() != m_initial.pointSize();
}

QVariant FontItem::data(int role) const {
    if (role == Qt::DisplayRole) {
        return prefsmith::fontText(m_font.family(), m_font.pointSize());
    }
    return QTableWidgetItem::data(role);
}

std::optional<QString> FontItem::choose(QWidget* parent) {
    FontColourDialog dialog(m_font, m_colour, parent);
    // Font and colour are taken over together, and a cancelled dialog leaves both as they were.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    setFont(dialog.selectedFont());
    m_colour = dialog.selectedColour();
    return data(Qt::DisplayRole).toString();
}

ColourItem::ColourItem(std::uint32_t colour) : ChooserItem(kind, false) {
    setData(Qt::EditRole, colour);
}

QVariant ColourItem::data(int role) const {
    // Qt's default drawing shows a colour in this role as a small filled square. The display text
    // is kept empty so that the stored number does not appear beside it.
    if (role == Qt::DecorationRole) {
        return prefsmith::toQColor(colour());
    }
    if (role == Qt::DisplayRole) {
        return QString();
    }
    return QTableWidgetItem::data(role);
}

std::optional<QString> ColourItem::choose(QWidget* parent) {
    const QColor chosen = QColorDialog::getColor(prefsmith::toQColor(colour()), parent);
    // getColor gives an invalid colour when the dialog is cancelled.
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    setData(Qt::EditRole, prefsmith::fromQColor(chosen));
    return QString();
}

IconListItem::IconListItem(const QVariant& value, QList<QPixmap> images, QStringList names)
    : IndexListItem(kind), m_images(std::move(images)), m_names(std::move(names)) {
    QTableWidgetItem::setData(Qt::EditRole, value);
}

QVariant IconListItem::data(int role) const {
    if (role == Qt::DisplayRole) {
        return prefsmith::entryText(m_names, QTableWidgetItem::data(Qt::EditRole));
    }
    return QTableWidgetItem::data(role);
}

bool IconListItem::paint(QPainter& painter, const QStyleOptionViewItem& option) const {
    drawCellPanel(painter, option);
    bool read = false;
    const int index = QTableWidgetItem::data(Qt::EditRole).toInt(&read);
    // A value that is no number, or a negative one, leaves the bare background. An index past the
    // last image goes on and still shows its name, if there is one, beside an empty square.
    if (!read || index < 0 || m_images.isEmpty()) {
        return true;
    }
    painter.save();
    QRect name = option.rect;
    // In a cell 20 pixels high that starts at 0 the square covers 1 to 18, so the name begins at
    // 18 + 6 = 24.
    name.setLeft(drawImageSquare(painter, option.rect, m_images, index).right() + nameGap);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter.setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.setFont(option.font);
    painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     data(Qt::DisplayRole).toString());
    painter.restore();
    return true;
}

QWidget* IconListItem::createEditor(QWidget* parent) {
    return new IconCombo(m_images, m_names, parent);
}

IconGridItem::IconGridItem(QList<QPixmap> images, int icon)
    : PropertyItem(kind), m_images(std::move(images)), m_icon(icon) {
    // The icon's index is held in m_icon and not in the edit role, so paint does not depend on the
    // item's data.
    QTableWidgetItem::setData(Qt::EditRole, QString());
    setFlags(flags() & ~Qt::ItemIsEditable);
}

bool IconGridItem::paint(QPainter& painter, const QStyleOptionViewItem& option) const {
    drawCellPanel(painter, option);
    drawImageSquare(painter, option.rect, m_images, m_icon);
    return true;
}

ButtonItem::ButtonItem(const QString& caption, unsigned command, Sender send)
    : PropertyItem(kind), m_command(command), m_send(std::move(send)) {
    QTableWidgetItem::setData(Qt::EditRole, caption);
    setFlags(flags() & ~Qt::ItemIsEditable);
}

// The button is a drawing, not a widget: it has no pressed look, and mouse clicks reach it through
// the delegate, which calls click.
bool ButtonItem::paint(QPainter& painter, const QStyleOptionViewItem& option) const {
    QStyleOptionButton button;
    button.palette = option.palette;
    button.direction = option.direction;
    button.rect = option.rect.adjusted(1, 1, -1, -1);
    button.state = QStyle::State_Raised | (option.state & QStyle::State_Enabled);
    button.text = text();
    button.fontMetrics = option.fontMetrics;
    styleOf(option).drawControl(QStyle::CE_PushButton, &button, &painter, option.widget);
    return true;
}

bool ButtonItem::click() {
    if (m_send) {
        m_send(m_command);
    }
    // The click counts as taken even without a sender, so the delegate does no default handling
    // for it.
    return true;
}

SelectItem::SelectItem(QStringList entries)
    : ChooserItem(kind, false), m_entries(std::move(entries)) {
    setData(Qt::EditRole, QString());
}

std::optional<QString> SelectItem::choose(QWidget* parent) {
    // indexOf passes -1 to the dialog when the present text is none of the entries.
    SelectDlg dialog(static_cast<int>(m_entries.indexOf(text())), m_entries, parent);
    // Accepting without a chosen row counts as cancelling, which also keeps a negative index away
    // from the entries below.
    if (dialog.exec() != QDialog::Accepted || dialog.chosenRow() < 0) {
        return std::nullopt;
    }
    setData(Qt::EditRole, m_entries[dialog.chosenRow()]);
    return text();
}

SliderItem::SliderItem(int value) : PropertyItem(kind) {
    QTableWidgetItem::setData(Qt::EditRole, value);
}

void SliderItem::setData(int role, const QVariant& value) {
    if (role != Qt::EditRole && role != Qt::DisplayRole) {
        QTableWidgetItem::setData(role, value);
        return;
    }
    bool whole = false;
    const int number = value.toInt(&whole);
    // A value that cannot be read as an integer is dropped and the old one stays, whereas
    // NumericItem would store 0. The text "12" is stored as the number 12.
    if (whole) {
        QTableWidgetItem::setData(Qt::EditRole, number);
    }
}

QRect SliderItem::editorRect(const QRect& cell) const {
    // Only the left edge moves: in a cell 20 pixels high the slider starts 20 + 5 = 25 pixels in,
    // and the cell's own drawing stays visible before it.
    return cell.adjusted(cell.height() + sliderNumberRoom, 0, 0, 0);
}

QWidget* SliderItem::createEditor(QWidget* parent) {
    // The parent is the grid's cell area.
    return new ItemSliderCtrl(*this, parent->palette().color(QPalette::Base), parent);
}

void SliderItem::setEditorData(QWidget* editor) const {
    static_cast<ItemSliderCtrl*>(editor)->setValue(number());
}

void SliderItem::setModelData(QWidget* editor) {
    setData(Qt::EditRole, static_cast<ItemSliderCtrl*>(editor)->value());
}

}  // namespace prefsmith
