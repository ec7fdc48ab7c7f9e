#pragma once

#include "flatmachine/controls/ActionTables.h"

#include <QDialog>

#include <memory>
#include <span>

class QAbstractButton;
class QButtonGroup;

namespace velmar {

// "Action Select": one radio button per action of a table, opened at the
// mouse pointer. The chosen position in the table is the dialog's index.
class CActionChoiceDlg : public QDialog {
    Q_OBJECT

public:
    // The radio button checked; 0 until set.
    int GetIndex() const { return m_nIndex; }
    // An index that is no entry's checks none.
    void SetIndex(int index);
    QAbstractButton* Radio(int index) const;

    void accept() override;

protected:
    CActionChoiceDlg(std::span<const ActionEntry> actions, QWidget* parent);

    void showEvent(QShowEvent* event) override;

private:
    QButtonGroup* m_radios;
    int m_nIndex = 0;
};

// The choice among the combined actions, among the first action set's and
// among the second's.
class CSelActDlg final : public CActionChoiceDlg {
    Q_OBJECT

public:
    explicit CSelActDlg(QWidget* parent = nullptr);
};

class CSelActADlg final : public CActionChoiceDlg {
    Q_OBJECT

public:
    explicit CSelActADlg(QWidget* parent = nullptr);
};

class CSelActHDlg final : public CActionChoiceDlg {
    Q_OBJECT

public:
    explicit CSelActHDlg(QWidget* parent = nullptr);
};

// The choice dialog of the action table of `kind` (see actionTable).
std::unique_ptr<CActionChoiceDlg> makeActionChoiceDlg(int kind, QWidget* parent = nullptr);

}  // namespace velmar
