#pragma once

#include "platform/support/Export.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

namespace prefsmith {

// A pop-up notice in the bottom-right corner of the work area, over a
// picture, that goes away by itself: it stays while the pointer rests on it
// until it loses the focus, and a click closes it at once. It deletes itself
// when closed; the creator keeps no pointer to it.
class VEK_EXPORT CNoticeWnd : public QWidget {
    Q_OBJECT

public:
    ~CNoticeWnd() override;

    // Replaces the caption by the translation of `text`.
    void SetPromptCaption(const QString& text);
    const QString& caption() const { return m_strCaption; }

    // The wait before the notice goes; runs while the notice stays.
    QTimer& stayTimer() { return m_stay; }
    // The stay is over: the notice starts to go.
    virtual void onStayOver() = 0;

protected:
    explicit CNoticeWnd(const QString& caption);

    // What each notice draws over its picture and caption.
    virtual void drawMessage(QPainter& painter) = 0;

    QFont noticeFont() const;

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    static constexpr int kStayAfterFocus = 3000;

private:
    QImage m_bmpBack;
    QString m_strCaption;
    bool m_bMouseIn = false;
    QTimer m_stay;
};

}  // namespace prefsmith
