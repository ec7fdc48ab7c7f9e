#pragma once

#include "flatmachine/controls/ActionTables.h"

#include <QFrame>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <span>

namespace velmar {

// Shows one knitting action of an action table as its colour with its name
// on it. A click steps to the next action while the Velmar setting
// "ChangeAct" is on; a double click opens the table's choice dialog. Both
// tell the parent (WM_CONTROL_CHANGED). Two statics of the combined table can
// be linked, so that each shows one of the two actions a combined action is
// made of.
class CColorStatic : public QFrame {
    Q_OBJECT

public:
    // `kind` picks the action table (see actionTable) for good.
    explicit CColorStatic(int kind, QWidget* parent = nullptr);

    // Makes `partner` show the other half of every action shown here:
    // `nameMode` 1 shows name A here and name H there, 0 the other way round.
    // Ignored for the tables of one action set.
    void SetLinkedCombo(CColorStatic* partner, int nameMode);
    // Shows the first action with `code`, the table's first when none has it.
    void SetAction(std::uint8_t code);
    std::uint8_t GetAction() const;
    // True for the transfers of either set and for the pick.
    bool IsMarkedAction() const;

    int GetIndex() const { return m_nIndex; }
    std::uint32_t GetColor() const { return m_crColor; }
    const QString& GetCaption() const { return m_strCaption; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void ShowEntry(int index);
    void Show(std::uint32_t colour, const QString& caption, int index);
    // Moves `steps` entries on, wrapping at either end, and tells the parent.
    void StepBy(int steps);

    int m_nKind;
    std::span<const ActionEntry> m_actions;
    std::uint32_t m_crColor;
    QString m_strCaption;
    QPointer<CColorStatic> m_partner;
    int m_nNameMode = 0;
    int m_nIndex = 0;
};

}  // namespace velmar
