#pragma once

#include <QStatusBar>

#include <vector>

class QLabel;

namespace tarvex {

// The frame's status bar: the eleven panes of kStatusIndicators, the fourth
// one stretching. Writing a pane repaints that pane alone, so the panes that
// follow the mouse do not flicker.
class CustomStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit CustomStatusBar(QWidget* parent = nullptr);

    // False, changing nothing, for an index that is no pane.
    bool UpdatePaneText(unsigned index, const QString& text);
    QString paneText(unsigned index) const;
    // A pane is at least `width` wide, and wider where its text needs it
    // (the longer texts of some languages); the stretching pane gives way.
    void setPaneWidth(unsigned index, int width);
    QLabel* pane(unsigned index) const;

private:
    std::vector<QLabel*> m_panes;
};

}  // namespace tarvex
