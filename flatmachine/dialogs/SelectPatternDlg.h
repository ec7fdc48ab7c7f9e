#pragma once

#include "platform/support/Rect.h"

#include <QDialog>
#include <QImage>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace velmar {

// The DAT picture shown at its size when it fits, else stretched over the
// whole control; a double click on a cell reports that cell.
class CDatPicture final : public QWidget {
    Q_OBJECT

public:
    CDatPicture(const QImage& dat, QWidget* parent);

    QSize sizeHint() const override;
    // Where the picture is drawn.
    QRect PictureRect() const;

Q_SIGNALS:
    void CellDoubleClicked(QPoint cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QSize m_cells;
    QImage m_screen;
};

// "Select pattern": the DAT picture, in which a double click picks the
// pattern framed around the cell, and the conversion options of the DAT
// import (settings group ShimaConvert, saved when a pattern is picked).
// Closing it otherwise cancels.
class CSelectPatternDlg final : public QDialog {
    Q_OBJECT

public:
    // The ribbing kinds listed are those of the machine's factory.
    CSelectPatternDlg(const QImage& dat, int factoryId, QWidget* parent);

    // The chosen pattern's rectangle of the DAT picture; valid after accept.
    const platform::Rect& Selection() const { return m_selection; }
    // The pattern framed around a cell of the picture: accepts, or says
    // "Please select pattern." and stays open.
    void PickPattern(QPoint cell);
    CDatPicture& Picture() const { return *m_picture; }

private:
    void ReadOptions();
    void SaveOptions() const;
    void UpdateControls();
    // Kinds without a side take the empty side, and the side list is off.
    void ApplyRibbingKind();

    const QImage& m_dat;
    platform::Rect m_selection;
    CDatPicture* m_picture;
    QCheckBox* m_pull;
    QCheckBox* m_colour;
    QCheckBox* m_frontFall;
    QCheckBox* m_backRevolution;
    QSpinBox* m_rubbishs;
    QSpinBox* m_ribbings;
    QComboBox* m_ribbing;
    QComboBox* m_package;
};

}  // namespace velmar
