/*
 * Shows a picture as the face of a frameless dialog and holds some file helpers for such faces.
 * Both constructors end in setUpFace, which fixes the window to the picture's size and prepares
 * the fade timer without starting it. The first showEvent starts the timer where fading is
 * possible, and each tick turns the next alpha of m_fade into window opacity. Painting goes from
 * the picture to the note to OnDraw, so derived classes draw on top.
 */
#include "settings/popups/ImgDialogBase.h"

#include "language/LanguageHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QWindow>

namespace prefsmith {

namespace {

constexpr int kFadeInterval = 40;
constexpr int kNotePoints = 16;
// Keeps the note clear of a frame drawn along the picture's edges.
constexpr int kNoteMargin = 6;

}  // namespace

CImgDialogBase::CImgDialogBase(const QString& imageFile, QWidget* parent)
    : QDialog(parent), m_pImage(imageFile), m_bShowNote(false) {
    setUpFace();
}

CImgDialogBase::CImgDialogBase(const QImage& image, int showNote, QWidget* parent)
    : QDialog(parent), m_pImage(image), m_bShowNote(showNote != 0) {
    setUpFace();
}

void CImgDialogBase::setUpFace() {
    // The size members have no value before this point, so every constructor has to come through
    // here. A picture that failed to load is a null image and gives 0 by 0.
    m_nWidth = m_pImage.width();
    m_nHeight = m_pImage.height();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFixedSize(m_nWidth, m_nHeight);
    if (faceCanFade()) {
        setAttribute(Qt::WA_TranslucentBackground);
    }
    m_motion.setInterval(kFadeInterval);
    connect(&m_motion, &QTimer::timeout, this, &CImgDialogBase::OnFadeTick);
}

bool CImgDialogBase::faceCanFade() {
    // Only a Wayland session is sure to composite; an X session may run
    // without a compositor, where a see-through window shows black.
    return QGuiApplication::platformName() == u"wayland";
}

void CImgDialogBase::OnFadeTick() {
    m_fade.step();
    // With the default 25 steps the alpha grows by 11, so the first tick sets 11 / 255, about
    // 0.04, and the 24th reaches 1.0 after roughly 960 ms.
    setWindowOpacity(m_fade.alpha() / 255.0);
    if (m_fade.done()) {
        m_motion.stop();
    }
}

void CImgDialogBase::OnDraw(QPainter&) {}

void CImgDialogBase::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QRect(0, 0, m_nWidth, m_nHeight), m_pImage);
    if (m_bShowNote) {
        QFont font(u"sans-serif"_qs);
        font.setPointSize(kNotePoints);
        painter.setFont(font);
        painter.setPen(QColor(255, 0, 0));
        const QString note = CLanguageHelper::GetLangString(u"Designed for 8's yarn"_qs);
        // Measured after translation and with the font already set, so the note ends at the same
        // distance from the corner whatever its length.
        const QSize size = painter.fontMetrics().size(Qt::TextSingleLine, note);
        painter.drawText(QRect(QPoint(m_nWidth - size.width() - kNoteMargin,
                                      m_nHeight - size.height() - kNoteMargin),
                               size),
                         Qt::TextSingleLine, note);
    }
    // The painter arrives as the note left it: with a note shown, its font and red pen are still
    // set, so a derived class should set its own.
    OnDraw(painter);
}

void CImgDialogBase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Hiding the dialog and showing it again does not repeat the fade.
    if (m_bMotionStarted || !faceCanFade()) {
        return;
    }
    m_bMotionStarted = true;
    // The first tick is 40 ms away; without this the face would show at full opacity until then.
    setWindowOpacity(0.0);
    m_motion.start();
}

void CImgDialogBase::mousePressEvent(QMouseEvent* event) {
    // windowHandle() is null until the native window exists. The move itself is handed to the
    // windowing system, so no move events are handled here.
    if (m_bEnableDrag && event->button() == Qt::LeftButton && windowHandle() != nullptr) {
        windowHandle()->startSystemMove();
    }
    QDialog::mousePressEvent(event);
}

QString CImgDialogUtility::GetModulePath(const QString& moduleFile) {
    // "a/b/face.so" gives "a/b/"; a name without a slash gives an empty string.
    const qsizetype last = moduleFile.lastIndexOf(u'/');
    return last < 0 ? QString() : moduleFile.left(last + 1);
}

bool CImgDialogUtility::IsFileExist(const QString& path) {
    QFile file(path);
    // The test is whether the file opens for reading, so one that exists but may not be read
    // counts as missing.
    return file.open(QIODevice::ReadOnly);
}

bool CImgDialogUtility::ExtractResourceToFile(const QString& resource, const QString& file) {
    QFile source(resource);
    if (!source.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = source.readAll();
    if (bytes.isEmpty()) {
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // or short write leaves an existing file as it was.
    QSaveFile target(file);
    return target.open(QIODevice::WriteOnly) && target.write(bytes) == bytes.size() &&
           target.commit();
}

QImage CImgDialogUtility::LoadImage(const QString& resource) {
    return QImage(resource);
}

}  // namespace prefsmith
