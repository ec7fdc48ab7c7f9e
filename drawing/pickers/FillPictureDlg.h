#pragma once

#include "drawing/pickers/FillPainter.h"
#include "drawing/pickers/SampleButton.h"
#include "platform/support/Export.h"

#include <QWidget>

class QComboBox;
class QLabel;

namespace sketchkit {

class CEffectDlg;

// The layouts of a picture fill as the picture page lists them: the four
// wrap modes tile, flip horizontally, flip vertically and flip both, then
// "Center" (wrap mode 4) and "Stretch".
inline constexpr int kCentredLayout = 4;
inline constexpr int kStretchedLayout = 5;

// The layout that shows `fill`: "Stretch" for a stretched picture, else its
// wrap mode.
VEK_EXPORT int PictureLayoutOf(const FillDescription& fill);
// Makes `fill` a picture fill in `layout`; a layout outside the list leaves
// the wrap mode and the stretch flag as they were.
VEK_EXPORT void ApplyPictureLayout(int layout, FillDescription& fill);

// "Picture", the third page of "Effect": an image file and how it covers
// the area.
class VEK_EXPORT CFillPictureDlg : public QWidget, public SampleSource {
    Q_OBJECT

public:
    explicit CFillPictureDlg(CEffectDlg& dialog, QWidget* parent = nullptr);

    // The dialog's picture in the chosen layout; nothing without a layout.
    void PaintSample(QPainter& painter, const QRect& area) const override;

    // Takes the picture at `path` as "Select Picture..." does once a file is
    // chosen: a file that is no image says "Not valid image file!" and
    // changes nothing.
    void ChoosePicture(const QString& path);

private:
    void OnInitDialog();
    void OnSelectPicture();
    void ApplyLayout();

    CEffectDlg& m_dialog;
    QComboBox* m_layout;
    CSampleButton* m_sample;
    QLabel* m_fileName;
    // The file last chosen; empty when it was refused.
    QString m_strPath;
    mutable PictureCache m_picture;
};

}  // namespace sketchkit
