#pragma once

#include <QStringList>

class QComboBox;

// The drop-down lists of the craft bill. Their entries are base texts in list
// order: the position of an entry is the value that fields, files and
// settings keep, so the lists never sort. Empty entries stay untranslated.
namespace velmar {

// "ribbing F" leads the ribbing kinds on machines of factory 10, "ribbing
// cycle" on all others.
QStringList RibbingKindEntries(int factoryId);
// The six sides and the empty entry, which is no side.
QStringList RibbingSideEntries();
QStringList KnitKindEntries();
QStringList NeckKindEntries();
// The whole piece (empty) and the two side pieces.
QStringList SideEntries();
// No size (empty) and sizes 1 to 7.
QStringList MarkSizeEntries();
QStringList MarkKindEntries();

// Each fills `combo` with its entries, translated.
void FillRibbingKindCombo(QComboBox& combo, int factoryId);
void FillRibbingSideCombo(QComboBox& combo);
void FillKnitKindCombo(QComboBox& combo);

}  // namespace velmar
