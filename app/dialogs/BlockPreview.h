#pragma once

#include <QFrame>
#include <QImage>

#include <map>

namespace prefsmith {
class CBitmapToolTipCtrl;
}

namespace tarvex {

// A framed place that shows a block of cells centred, each cell as many
// whole pixels as fit (a block larger than the frame shrunk into it), and
// while the pointer rests on it a tip with the block's cells and their
// numbers.
class BlockPreview : public QFrame {
public:
    // `markers`: colour index to non-zero where the tip labels the cell.
    BlockPreview(const std::map<int, int>& markers, QWidget* parent = nullptr);

    // A null block clears; the tip draws `tipScale` pixels a cell.
    void SetBlock(const QImage& block, int tipScale);
    const QImage& Block() const { return m_block; }
    bool HasBlock() const { return !m_block.isNull(); }
    const prefsmith::CBitmapToolTipCtrl& Tip() const { return *m_tip; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage m_block;
    prefsmith::CBitmapToolTipCtrl* m_tip;
};

}  // namespace tarvex
