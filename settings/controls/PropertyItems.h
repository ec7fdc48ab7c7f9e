#pragma once

#include "platform/support/Export.h"

#include <QFont>
#include <QPixmap>
#include <QStringList>
#include <QTableWidgetItem>

#include <cstdint>
#include <functional>
#include <optional>

class QPainter;
class QStyleOptionViewItem;

namespace prefsmith {

// Cells of a property grid. Each keeps its value in the item's edit role and
// offers its own display text and in-place editor; PropertyItemDelegate asks
// for them. The grid's rows own the items.
class VEK_EXPORT PropertyItem : public QTableWidgetItem {
public:
    // An editor of the item's own; none lets the table use its default one.
    virtual QWidget* createEditor(QWidget* /*parent*/) { return nullptr; }
    virtual void setEditorData(QWidget* /*editor*/) const {}
    virtual void setModelData(QWidget* /*editor*/) {}
    // Draws the cell where the item paints itself; false leaves it to the table.
    virtual bool paint(QPainter& painter, const QStyleOptionViewItem& option) const;
    // The texts a value may take; the grid's option lookup searches them.
    virtual QStringList options() const { return {}; }
    // Where the in-place editor goes within the cell.
    virtual QRect editorRect(const QRect& cell) const { return cell; }
    // A click released on the cell; true when the item acted on it.
    virtual bool click() { return false; }

protected:
    explicit PropertyItem(int kind) : QTableWidgetItem(kind) {}
};

// A number shown and stored cut to its decimal places.
class VEK_EXPORT NumericItem : public PropertyItem {
public:
    static constexpr int kind = UserType + 1;

    NumericItem(int decimals, bool negatives);

    double number() const { return data(Qt::EditRole).toDouble(); }

    QVariant data(int role) const override;
    void setData(int role, const QVariant& value) override;
    QWidget* createEditor(QWidget* parent) override;
    void setEditorData(QWidget* editor) const override;
    void setModelData(QWidget* editor) override;

private:
    int m_decimals;
    bool m_negatives;
};

// An index into a fixed list, chosen in a drop-down list whose line numbers
// are the indices.
class VEK_EXPORT IndexListItem : public PropertyItem {
public:
    void setEditorData(QWidget* editor) const override;
    void setModelData(QWidget* editor) override;
    // The indices as text, so that an option's number is its index.
    QStringList options() const override;

protected:
    using PropertyItem::PropertyItem;
    virtual qsizetype choiceCount() const = 0;
};

// An index into a fixed list of entries, shown as the entry's text.
class VEK_EXPORT ComboBoxItem : public IndexListItem {
public:
    static constexpr int kind = UserType + 2;

    explicit ComboBoxItem(QStringList entries);

    const QStringList& entries() const { return m_entries; }
    // New entries; the value goes back to 0.
    void replaceEntries(QStringList entries);

    QVariant data(int role) const override;
    QWidget* createEditor(QWidget* parent) override;

protected:
    qsizetype choiceCount() const override { return m_entries.size(); }

private:
    QStringList m_entries;
};

// A position out of a total, drawn as a bar with its percentage; not edited.
class VEK_EXPORT ProgressItem : public PropertyItem {
public:
    static constexpr int kind = UserType + 3;

    ProgressItem(long position, long total);

    long total() const { return m_total; }

    QVariant data(int role) const override;
    bool paint(QPainter& painter, const QStyleOptionViewItem& option) const override;

private:
    long m_total;
};

// A text shown and edited as one "*" per character.
class VEK_EXPORT PasswordItem : public PropertyItem {
public:
    static constexpr int kind = UserType + 4;

    explicit PasswordItem(const QString& password);

    QVariant data(int role) const override;
    QWidget* createEditor(QWidget* parent) override;
    void setEditorData(QWidget* editor) const override;
    void setModelData(QWidget* editor) override;
};

// A value chosen through a dialog behind the cell's ellipsis button.
class VEK_EXPORT ChooserItem : public PropertyItem {
public:
    QWidget* createEditor(QWidget* parent) override;
    void setEditorData(QWidget* editor) const override;
    void setModelData(QWidget* editor) override;
    // The caption of the editor's button, an ellipsis until set.
    void setButtonText(const QString& text) { m_buttonText = text; }

protected:
    ChooserItem(int kind, bool typed) : PropertyItem(kind), m_typed(typed) {}
    // Runs the dialog; the editor's new text when the user chose.
    virtual std::optional<QString> choose(QWidget* parent) = 0;

private:
    bool m_typed;  // the text may also be typed in the cell
    QString m_buttonText = QStringLiteral("...");
};

// The path of a file to open or of a folder.
class VEK_EXPORT PathItem : public ChooserItem {
public:
    static constexpr int kind = UserType + 5;
    enum class Target { File, Folder };

    PathItem(Target target, const QString& path);

protected:
    std::optional<QString> choose(QWidget* parent) override;

private:
    Target m_target;
};

// A font with its colour, shown as its face name and point size.
class VEK_EXPORT FontItem : public ChooserItem {
public:
    static constexpr int kind = UserType + 6;

    explicit FontItem(const QFont& font);

    const QFont& font() const { return m_font; }
    void setFont(const QFont& font);
    // As 0x00BBGGRR; none until the font dialog has given one.
    std::optional<std::uint32_t> colour() const { return m_colour; }
    // Whether face or size differ from the font the item was made with.
    bool isValueChanged() const;

    QVariant data(int role) const override;

protected:
    std::optional<QString> choose(QWidget* parent) override;

private:
    QFont m_font;
    QFont m_initial;
    std::optional<std::uint32_t> m_colour;
};

// A colour, kept as 0x00BBGGRR and shown as a swatch.
class VEK_EXPORT ColourItem : public ChooserItem {
public:
    static constexpr int kind = UserType + 7;

    explicit ColourItem(std::uint32_t colour);

    std::uint32_t colour() const { return data(Qt::EditRole).toUInt(); }

    QVariant data(int role) const override;

protected:
    std::optional<QString> choose(QWidget* parent) override;
};

// An image of a list with its name, chosen from a drop-down list of them.
// The value is the creator's until a choice makes it the chosen index.
class VEK_EXPORT IconListItem : public IndexListItem {
public:
    static constexpr int kind = UserType + 8;

    IconListItem(const QVariant& value, QList<QPixmap> images, QStringList names);

    QVariant data(int role) const override;
    bool paint(QPainter& painter, const QStyleOptionViewItem& option) const override;
    QWidget* createEditor(QWidget* parent) override;

protected:
    qsizetype choiceCount() const override { return m_images.size(); }

private:
    QList<QPixmap> m_images;
    QStringList m_names;
};

// One image of a list, shown and not edited.
class VEK_EXPORT IconGridItem : public PropertyItem {
public:
    static constexpr int kind = UserType + 9;

    IconGridItem(QList<QPixmap> images, int icon);

    bool paint(QPainter& painter, const QStyleOptionViewItem& option) const override;

private:
    QList<QPixmap> m_images;
    int m_icon;
};

// A push button with a caption; a click sends the item's command to the owner.
class VEK_EXPORT ButtonItem : public PropertyItem {
public:
    static constexpr int kind = UserType + 10;
    using Sender = std::function<void(unsigned command)>;

    ButtonItem(const QString& caption, unsigned command, Sender send);

    unsigned command() const { return m_command; }

    bool paint(QPainter& painter, const QStyleOptionViewItem& option) const override;
    bool click() override;

private:
    unsigned m_command;
    Sender m_send;
};

// One of a list of texts, chosen in a dialog behind the cell's button.
class VEK_EXPORT SelectItem : public ChooserItem {
public:
    static constexpr int kind = UserType + 11;

    explicit SelectItem(QStringList entries);

    const QStringList& entries() const { return m_entries; }

protected:
    std::optional<QString> choose(QWidget* parent) override;

private:
    QStringList m_entries;
};

// A whole number set with a slider; the number stays visible left of it.
class VEK_EXPORT SliderItem : public PropertyItem {
public:
    static constexpr int kind = UserType + 12;

    explicit SliderItem(int value);

    int number() const { return data(Qt::EditRole).toInt(); }

    // Only whole numbers are taken; anything else leaves the value.
    void setData(int role, const QVariant& value) override;
    QRect editorRect(const QRect& cell) const override;
    QWidget* createEditor(QWidget* parent) override;
    void setEditorData(QWidget* editor) const override;
    void setModelData(QWidget* editor) override;
};

}  // namespace prefsmith
