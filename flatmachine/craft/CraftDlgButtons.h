#pragma once

#include <QString>
#include <QStringList>

#include <map>

class QHBoxLayout;
class QPushButton;
class QWidget;

// The push buttons the garment and the gloves craft dialogs make alike.
namespace velmar {

// A dialog's buttons by their base texts.
using CraftButtons = std::map<QString, QPushButton*>;

// The width of a number edit on the craft dialogs and their pages.
inline constexpr int kCraftNumberWidth = 80;

// A button of `dialog`, translated, that never takes Enter for itself; kept
// in `buttons` by its base text.
QPushButton* AddCraftButton(QWidget& dialog, CraftButtons& buttons, const QString& baseText);

// Lays out in `row` the `commands` on the left, a stretch, then OK, the
// default button, and Cancel; returns OK.
QPushButton* AddCraftButtonRow(QWidget& dialog, CraftButtons& buttons, QHBoxLayout& row,
                               const QStringList& commands);

}  // namespace velmar
