#pragma once

#include <QWidget>

namespace tarvex {

// The caption above a page of a tool box, drawn by the application look as
// the page's button.
class ToolBoxCaption : public QWidget {
    Q_OBJECT

public:
    explicit ToolBoxCaption(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

}  // namespace tarvex
