#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;

namespace tarvex {

// A window without caption, kept above the others while a download runs: a
// smooth bar and one centred line of text, both set by the caller (the text
// is empty until it sets one).
class CProgressDlg : public QDialog {
    Q_OBJECT

public:
    explicit CProgressDlg(QWidget* parent = nullptr);

    void SetRange(int lowest, int highest);
    void SetPos(int position);
    void SetText(const QString& text);

    QProgressBar& Bar() const { return *m_bar; }
    QString Text() const;

private:
    QProgressBar* m_bar;
    QLabel* m_text;
};

}  // namespace tarvex
