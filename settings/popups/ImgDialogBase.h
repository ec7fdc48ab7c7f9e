#pragma once

#include "platform/support/Export.h"
#include "settings/popups/FaceFade.h"

#include <QDialog>
#include <QImage>
#include <QTimer>

namespace prefsmith {

// A dialog whose face is a picture with see-through parts instead of a
// window frame; its controls lie on the picture. Where the windowing system
// composites windows the face fades in when the dialog is first shown and
// the picture's transparent parts show what lies beneath; elsewhere it is a
// plain dialog with the picture as its background. A press anywhere on the
// face drags the dialog unless dragging is turned off.
class VEK_EXPORT CImgDialogBase : public QDialog {
    Q_OBJECT

public:
    // The picture from an image file; no note.
    CImgDialogBase(const QString& imageFile, QWidget* parent = nullptr);
    // The picture given; a non-zero `showNote` draws the note in the corner.
    CImgDialogBase(const QImage& image, int showNote, QWidget* parent = nullptr);

    void EnableDrag(bool enable) { m_bEnableDrag = enable; }
    bool dragEnabled() const { return m_bEnableDrag; }
    // Redraws the face.
    void Refresh() { update(); }

    // Whether this windowing system shows see-through windows and window
    // opacity; without it the face does not fade.
    static bool faceCanFade();

    int alpha() const { return m_fade.alpha(); }
    // One step of the fade-in, as its timer runs it.
    void OnFadeTick();
    // Number of fade steps (0 counts as 10); set before the dialog is shown.
    void SetMotionSteps(int steps) { m_fade = prefsmith::FaceFade(steps); }

protected:
    // Derived faces draw here, over the picture and the note.
    virtual void OnDraw(QPainter& painter);

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setUpFace();

    QImage m_pImage;
    int m_nWidth;
    int m_nHeight;
    bool m_bEnableDrag = true;
    bool m_bShowNote;
    bool m_bMotionStarted = false;
    prefsmith::FaceFade m_fade{25};
    QTimer m_motion;
};

// Helpers of image faces: module folders, files and resources.
class VEK_EXPORT CImgDialogUtility {
public:
    // The folder of `moduleFile`, with its trailing separator.
    static QString GetModulePath(const QString& moduleFile);
    static bool IsFileExist(const QString& path);
    // Writes the bytes of `resource` (a resource path such as ":/face.png",
    // or a file) to `file`; false when the resource is missing or empty, the
    // file cannot be written or not all bytes were. A missing resource
    // creates no file.
    static bool ExtractResourceToFile(const QString& resource, const QString& file);
    // A null image when the resource is missing.
    static QImage LoadImage(const QString& resource);
};

}  // namespace prefsmith
