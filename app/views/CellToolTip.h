#pragma once

#include "app/views/CellTipText.h"
#include "settings/popups/CustomToolTipCtrl.h"

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

namespace tarvex {

// What one cell tip shows: its words, the stitch icon (-1 for none) and the
// cell and range they belong to.
struct CellTip {
    CellTipText words;
    int icon = -1;
    QPoint cell;
    QSize range;
};

// The pattern view's cell tip: a pop-up beside the pointer with the stitch
// icon, the text and the description under it. It belongs to the cells under
// the pointer, so it goes when the pointer leaves its owner, when the owner
// hides and when a modal window blocks the owner's window.
class CCellToolTip : public QWidget, public prefsmith::CCustomToolTipCtrl {
public:
    explicit CCellToolTip(QWidget* owner);

    // Shows `tip` beside the pointer, or hides for an empty text; false, with
    // the pop-up left alone, when it shows that tip already.
    bool Show(const CellTip& tip);
    // Hides the pop-up until the next tip is shown.
    void Pop();

    const QString& GetText() const { return m_strText; }
    bool IsActive() const { return m_bActive; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The owner's window, which may change until the tip first shows.
    void WatchOwnerWindow();
    bool Holds(const CellTip& tip);
    void Place();
    QFont TextFont() const;
    QSize ContentSize();

    QString m_strText;
    bool m_bActive = false;
    QPointer<QWidget> m_watchedWindow;
};

}  // namespace tarvex
