/*
 * Edits the drawing, move and selection parameters on one page, working on member copies that the
 * constructor loads from the settings. Bindings tie the copies to the controls, except for the
 * selection colour, which is carried over by hand. Change handlers refresh the copies, and with
 * the "Insert equal Delete" box checked they also keep the insert and delete counts equal.
 * OnInitDialog() fills the combo boxes and shows the values again; OnApply() validates the copies
 * and then writes them, giving every key of a shared run the same value.
 */
#include "settings/pages/PropertyDraw.h"

#include "settings/groups/DrawingToolSettings.h"
#include "settings/pages/ColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <initializer_list>

namespace prefsmith {

namespace {

// Draw keys. Pairs and runs that share one stored name are written together.
constexpr std::initializer_list<int> kMirror = {DrawMirror1, DrawMirror2};
constexpr std::initializer_list<int> kInsertRows = {DrawInsertRowNumber1, DrawInsertRowNumber2};
constexpr std::initializer_list<int> kInsertCols = {DrawInsertColNumber1, DrawInsertColNumber2};
constexpr std::initializer_list<int> kBorder = {
    DrawBorderNumber1, DrawBorderNumber2, DrawBorderNumber3, DrawBorderNumber4, DrawBorderNumber5};

// Move keys.
constexpr int kUpDown = 0;
constexpr int kLeftRight = 1;

// A run is read from its last key, as the tools read it.
int readRun(std::initializer_list<int> keys) {
    // Needs a list that is not empty. For the border run this is DrawBorderNumber5; the insert and
    // mirror pairs are read from their first key in the constructor instead. After writeRun() all
    // keys of a run agree, so the choice matters only where stored values differ.
    return GetDrawParameters(*(keys.end() - 1));
}

void writeRun(std::initializer_list<int> keys, int value) {
    for (const int key : keys) {
        SetDrawParameters(key, value);
    }
}

}  // namespace

CPropertyDraw::CPropertyDraw(QWidget* parent)
    : BoundPage(u"Draw"_qs, parent),
      m_insertRowValue(GetDrawParameters(*kInsertRows.begin())),
      m_insertColValue(GetDrawParameters(*kInsertCols.begin())),
      m_deleteRowValue(GetDrawParameters(DrawDeleteRowNumber)),
      m_deleteColValue(GetDrawParameters(DrawDeleteColNumber)),
      m_borderValue(readRun(kBorder)),
      m_equalValue(GetDrawParameters(DrawInsertEqualDelete)),
      m_copyFuncLine(GetDrawParameters(DrawCopyFuncLine)),
      m_upDownValue(GetMoveParameters(kUpDown)),
      m_leftRightValue(GetMoveParameters(kLeftRight)),
      m_selection(GetDrawParameters(DrawSelection)),
      m_selectionColorValue(GetDrawParameters(DrawSelectionColor)),
      m_pastePoint(GetDrawParameters(DrawPastePoint)),
      m_deleteOnHide(GetDrawParameters(DrawDeleteOnHide)),
      m_hideRange(GetDrawParameters(DrawHideRange)),
      m_mirror(GetDrawParameters(*kMirror.begin())),
      m_insertRows(prefsmith::newNumberEdit()),
      m_insertCols(prefsmith::newNumberEdit()),
      m_deleteRows(prefsmith::newNumberEdit()),
      m_deleteCols(prefsmith::newNumberEdit()),
      m_border(prefsmith::newNumberEdit()),
      m_upDown(prefsmith::newNumberEdit()),
      m_leftRight(prefsmith::newNumberEdit()),
      m_equal(new QCheckBox(u"Insert equal Delete"_qs)),
      m_selectionColor(new CColorButton),
      m_selectionType(new QComboBox),
      m_pastePointCombo(new QComboBox) {
    auto* copyFuncLine = new QCheckBox(u"Copy Function Line"_qs);
    auto* mirror = new QCheckBox(u"Support Hori Mirror"_qs);
    auto* deleteOnHide = new QCheckBox(u"Delete On Hide"_qs);
    auto* hideRange = new QCheckBox(u"AutoHide Selection"_qs);

    auto* size = new QGroupBox(u"Size"_qs);
    auto* sizeForm = new QFormLayout(size);
    sizeForm->addRow(new QLabel(u"Insert Rows"_qs), m_insertRows);
    sizeForm->addRow(new QLabel(u"Insert Cols"_qs), m_insertCols);
    sizeForm->addRow(new QLabel(u"Delete Rows"_qs), m_deleteRows);
    sizeForm->addRow(new QLabel(u"Delete Cols"_qs), m_deleteCols);
    sizeForm->addRow(new QLabel(u"Border Width"_qs), m_border);
    sizeForm->addRow(m_equal);
    sizeForm->addRow(copyFuncLine);

    auto* move = new QGroupBox(u"Move"_qs);
    auto* moveForm = new QFormLayout(move);
    moveForm->addRow(new QLabel(u"Up Down Number"_qs), m_upDown);
    moveForm->addRow(new QLabel(u"Left Right Number"_qs), m_leftRight);

    auto* other = new QGroupBox(u"Other"_qs);
    auto* otherForm = new QFormLayout(other);
    otherForm->addRow(new QLabel(u"Selection Type"_qs), m_selectionType);
    otherForm->addRow(new QLabel(u"Selection Color"_qs), m_selectionColor);
    otherForm->addRow(new QLabel(u"Paste Point"_qs), m_pastePointCombo);
    otherForm->addRow(deleteOnHide);
    otherForm->addRow(hideRange);
    otherForm->addRow(mirror);

    auto* right = new QVBoxLayout;
    right->addWidget(move);
    right->addWidget(other);
    right->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(size);
    left->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    m_bindings.number(m_insertRows, m_insertRowValue);
    m_bindings.number(m_insertCols, m_insertColValue);
    m_bindings.number(m_deleteRows, m_deleteRowValue);
    m_bindings.number(m_deleteCols, m_deleteColValue);
    m_bindings.number(m_border, m_borderValue);
    m_bindings.number(m_upDown, m_upDownValue);
    m_bindings.number(m_leftRight, m_leftRightValue);
    m_bindings.check(m_equal, m_equalValue);
    m_bindings.check(copyFuncLine, m_copyFuncLine);
    m_bindings.check(mirror, m_mirror);
    m_bindings.check(deleteOnHide, m_deleteOnHide);
    m_bindings.check(hideRange, m_hideRange);
    m_bindings.index(m_selectionType, m_selection);
    m_bindings.index(m_pastePointCombo, m_pastePoint);
    // The combo boxes are still empty here, so they show no selection. Their fields keep the
    // stored indexes, because an index of -1 is not read back.
    m_bindings.show();
    // The colour has no binding, so show() does not reach it and the button is set directly.
    m_selectionColor->SetButtonColor(static_cast<std::uint32_t>(m_selectionColorValue));

    using prefsmith::PageBindings;
    // Each edit passes its own field first and its counterpart second, so the value the user typed
    // last is the one that wins, in either direction.
    PageBindings::onChange(m_insertRows, [this] { couple(m_insertRowValue, m_deleteRowValue); });
    PageBindings::onChange(m_deleteRows, [this] { couple(m_deleteRowValue, m_insertRowValue); });
    PageBindings::onChange(m_insertCols, [this] { couple(m_insertColValue, m_deleteColValue); });
    PageBindings::onChange(m_deleteCols, [this] { couple(m_deleteColValue, m_insertColValue); });
    PageBindings::onChange(m_equal, [this] { OnEqualClicked(); });
    // Connected apart from the others, since a click on this button opens a choice and is not yet
    // a change.
    connect(m_selectionColor, &QPushButton::clicked, this, &CPropertyDraw::OnSelectionColor);
    prefsmith::PageBindings::onChange({m_border, m_upDown, m_leftRight, copyFuncLine, mirror,
                                       deleteOnHide, hideRange, m_selectionType, m_pastePointCombo},
                                      [this] { OnChange(); });
}

void CPropertyDraw::OnInitDialog() {
    prefsmith::translateCaptions(*this);
    prefsmith::fillTranslated(*m_selectionType, {u"Line"_qs, u"Circle"_qs, u"Round Rectangle"_qs});
    prefsmith::fillTranslated(*m_pastePointCombo,
                              {u"Left Up"_qs, u"Left Down"_qs, u"Right Up"_qs, u"Right Down"_qs,
                               u"Top Center"_qs, u"Bottom Center"_qs});
    // Filling leaves the first item selected in both boxes. A stored paste point of 3 would show
    // as "Left Up", and be read back as 0, without this second show().
    m_bindings.show();
}

// Takes references on purpose: the caller names the fields before OnChange() has refreshed them,
// and a copy of `from` would hold the count from before the edit.
void CPropertyDraw::couple(const int& from, int& to) {
    OnChange();
    // With the box checked, typing 4 insert rows over 2 delete rows makes both 4. show() keeps the
    // counterpart's signal quiet, so its own handler does not couple back.
    if (m_equalValue != 0) {
        to = from;
        m_bindings.show();
    }
}

void CPropertyDraw::OnEqualClicked() {
    OnChange();
    // Checking the box makes the insert counts win: insert 3 by 2 with delete 1 by 5 turns into 3
    // by 2 for both. Unchecking leaves all four counts alone.
    if (m_equalValue != 0) {
        m_deleteRowValue = m_insertRowValue;
        m_deleteColValue = m_insertColValue;
        m_bindings.show();
    }
}

void CPropertyDraw::OnSelectionColor() {
    // When ChooseColor() returns false, neither the value nor the page's modified state is
    // touched.
    if (m_selectionColor->ChooseColor()) {
        // Stored before OnChange(), as no binding would pick the colour up from the button.
        m_selectionColorValue = static_cast<int>(m_selectionColor->GetButtonColor());
        OnChange();
    }
}

bool CPropertyDraw::CheckData() {
    // An empty edit reads as 0, so the lower limit of 1 also catches counts left blank. The tests
    // follow the order of the edits on the page, so the first bad one from the top gets the
    // message and the focus.
    return prefsmith::meetsAll({
        {m_insertRowValue >= 1, u"please input insert rows"_qs, m_insertRows},
        {m_insertColValue >= 1, u"please input insert cols"_qs, m_insertCols},
        {m_deleteRowValue >= 1, u"please input delete rows"_qs, m_deleteRows},
        {m_deleteColValue >= 1, u"please input delete cols"_qs, m_deleteCols},
        {m_borderValue >= 1, u"please input border width"_qs, m_border},
        {m_upDownValue >= 1, u"please input up down number"_qs, m_upDown},
        {m_leftRightValue >= 1, u"please input left right number"_qs, m_leftRight},
    });
}

// The values are those the change handlers last read.
bool CPropertyDraw::OnApply() {
    // All checks come before the first write, so a refused page leaves every stored parameter
    // unchanged.
    if (!CheckData()) {
        return false;
    }
    // Writes both keys of the pair; updating just one would leave the two with different values,
    // and the constructor reads only the first.
    writeRun(kInsertRows, m_insertRowValue);
    writeRun(kInsertCols, m_insertColValue);
    SetDrawParameters(DrawDeleteRowNumber, m_deleteRowValue);
    SetDrawParameters(DrawDeleteColNumber, m_deleteColValue);
    // All five border keys get the one value shown, so the last key, which readRun() uses next
    // time, agrees with the rest.
    writeRun(kBorder, m_borderValue);
    SetDrawParameters(DrawInsertEqualDelete, m_equalValue);
    SetDrawParameters(DrawCopyFuncLine, m_copyFuncLine);
    SetMoveParameters(kUpDown, m_upDownValue);
    SetMoveParameters(kLeftRight, m_leftRightValue);
    writeRun(kMirror, m_mirror);
    SetDrawParameters(DrawDeleteOnHide, m_deleteOnHide);
    SetDrawParameters(DrawSelection, m_selection);
    SetDrawParameters(DrawHideRange, m_hideRange);
    SetDrawParameters(DrawSelectionColor, m_selectionColorValue);
    SetDrawParameters(DrawPastePoint, m_pastePoint);
    return true;
}

}  // namespace prefsmith
