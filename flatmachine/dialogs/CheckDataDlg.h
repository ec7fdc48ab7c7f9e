#pragma once

#include <QDialog>
#include <QImage>

#include <vector>

class QLabel;
class QPushButton;

namespace velmar {

// The notice that lists what a check found, one message a line, under an
// icon of the kind of message.
class CCheckDataDlg final : public QDialog {
    Q_OBJECT

public:
    // The icons of the kinds of message.
    enum TypeIcon { InformationIcon = 0, WarningIcon = 1, ErrorIcon = 2 };

    explicit CCheckDataDlg(QWidget* parent = nullptr);

    // Shows icon `index`; nothing for an index without an icon.
    void SetTypeIcon(int index);
    void ClearText();
    // Appends one line: both texts translated, one after the other.
    void AddMessage(const QString& text, const QString& more);
    // The translated text followed by the number, or by both numbers
    // separated by a comma.
    void AddMessage(const QString& text, int number);
    void AddMessage(const QString& text, int first, int second);

    QString Text() const;
    QPushButton& OkButton() const { return *m_ok; }
    QPushButton& CancelButton() const { return *m_cancel; }

private:
    void AppendLine(const QString& line);

    std::vector<QImage> m_typeIcons;
    QLabel* m_icon;
    QLabel* m_message;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

}  // namespace velmar
