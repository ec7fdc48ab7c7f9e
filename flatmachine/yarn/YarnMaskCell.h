#pragma once

#include "flatmachine/controls/InPlaceEdit.h"
#include "flatmachine/controls/TableCell.h"

namespace velmar {

// A carrier cell of the yarn settings table: its editor is the mask editor.
class CYarnMaskCell : public CTableCell {
public:
    bool Edit(int row, int column, QRect rect, int id) override;
};

// The in-place editor of a carrier cell: two typing places around a dash
// ("_-_"), which take only the digits 1 to 9 and A to F (either case); typing
// overwrites and steps over the dash, Backspace blanks the place before the
// caret, Insert and Delete do nothing. Every character taken is also kept in
// the opening text, so Esc keeps what was typed.
class CYarnMaskEdit : public CInPlaceEdit {
    Q_OBJECT

public:
    CYarnMaskEdit(CTableCtrl& table, const QRect& rect, int id, int row, int column,
                  const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Whether a typed character may be taken; steps over a literal of the
    // mask first. Drops any selection.
    bool CheckChar(QChar character);
    // Writes the character over the one after the caret, in the text and in
    // its copy, and moves the caret past it.
    void Overwrite(QChar character);
    void OnBackspace();

    QString m_strMask = u"_-_"_qs;
    QString m_strValid = u"123456789abcdefABCDEF"_qs;
    bool m_bUseMask = true;
    QChar m_cBlank = u' ';
};

}  // namespace velmar
