/*
 * Builds a message notice with icons painted in code and gathers translated lines in one label.
 * The constructor renders the icons once into m_typeIcons, in the order of TypeIcon, so
 * SetTypeIcon() needs just an index. The AddMessage() overloads end in AppendLine(), which uses
 * the label itself as the store, and Text() reads it back. Lines stay until ClearText(), so a
 * dialog shown again for a new check needs that call first.
 */
#include "flatmachine/dialogs/CheckDataDlg.h"

#include "language/LanguageHelper.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

namespace velmar {
namespace {

constexpr int kTypeIconSize = 32;
constexpr int kButtonIconSize = 16;

QImage BlankIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be filled before anything is drawn around the
    // sign.
    icon.fill(Qt::transparent);
    return icon;
}

// A round badge with a sign on it: the information and the error icons.
QImage RoundIcon(const QColor& fill, const QString& sign) {
    QImage icon = BlankIcon(kTypeIconSize);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(fill.darker(140), 1.5));
    painter.setBrush(fill);
    // The 2 pixel inset leaves room for the outer half of the 1.5 pixel pen, which would otherwise
    // be cut off at the image's edge.
    painter.drawEllipse(QRectF(2, 2, kTypeIconSize - 4, kTypeIconSize - 4));
    QFont font = painter.font();
    font.setBold(true);
    // A size in pixels keeps the sign in proportion to the fixed 32 pixel image whatever the
    // screen's resolution.
    font.setPixelSize(20);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(icon.rect(), Qt::AlignCenter, sign);
    return icon;
}

QImage TriangleIcon() {
    QImage icon = BlankIcon(kTypeIconSize);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(kTypeIconSize / 2.0, 2);
    triangle.lineTo(kTypeIconSize - 2, kTypeIconSize - 3);
    triangle.lineTo(2, kTypeIconSize - 3);
    triangle.closeSubpath();
    painter.setPen(QPen(QColor(160, 120, 0), 1.5));
    painter.setBrush(QColor(250, 200, 30));
    painter.drawPath(triangle);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Moving the top of the text box down by 6 lowers its centre from 16 to 19, into the wider
    // part of the triangle.
    painter.drawText(icon.rect().adjusted(0, 6, 0, 0), Qt::AlignCenter, u"!"_qs);
    return icon;
}

QIcon CheckMark() {
    QImage icon = BlankIcon(kButtonIconSize);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 140, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(7, 12), QPointF(13, 4)}));
    // Painting is finished before the image is turned into a pixmap.
    painter.end();
    return QIcon(QPixmap::fromImage(icon));
}

QIcon Cross() {
    QImage icon = BlankIcon(kButtonIconSize);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4, 4), QPointF(12, 12));
    painter.drawLine(QPointF(12, 4), QPointF(4, 12));
    painter.end();
    return QIcon(QPixmap::fromImage(icon));
}

}  // namespace

CCheckDataDlg::CCheckDataDlg(QWidget* parent)
    : QDialog(parent),
      m_typeIcons{RoundIcon(QColor(30, 90, 200), u"i"_qs), TriangleIcon(),
                  RoundIcon(QColor(200, 30, 30), u"\u00D7"_qs)},
      m_icon(new QLabel(this)),
      m_message(new QLabel(this)) {
    m_icon->setFixedSize(kTypeIconSize, kTypeIconSize);
    // Left to itself, QLabel guesses from the content whether a text is rich text. Plain text
    // shows characters such as < as they are and keeps the line breaks of AppendLine().
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* buttons = new QDialogButtonBox(this);
    m_ok =
        buttons->addButton(CLanguageHelper::GetLangString(u"OK"_qs), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(CLanguageHelper::GetLangString(u"Cancel"_qs),
                                  QDialogButtonBox::RejectRole);
    m_ok->setIcon(CheckMark());
    m_cancel->setIcon(Cross());
    connect(buttons, &QDialogButtonBox::accepted, this, &CCheckDataDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCheckDataDlg::reject);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_icon, 0, 0, Qt::AlignTop);
    layout->addWidget(m_message, 0, 1);
    layout->setColumnStretch(1, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);
    // Needs m_icon to exist; it gives the dialog an icon even when the caller picks none.
    SetTypeIcon(InformationIcon);
}

void CCheckDataDlg::SetTypeIcon(int index) {
    // An index outside 0 to 2 leaves the icon shown before in place.
    if (index < 0 || static_cast<std::size_t>(index) >= m_typeIcons.size()) {
        return;
    }
    m_icon->setPixmap(QPixmap::fromImage(m_typeIcons[static_cast<std::size_t>(index)]));
}

void CCheckDataDlg::ClearText() {
    m_message->clear();
}

// Each half is looked up on its own and no space is put between them, so any gap has to come from
// the texts.
void CCheckDataDlg::AddMessage(const QString& text, const QString& more) {
    AppendLine(CLanguageHelper::GetLangString(text) + CLanguageHelper::GetLangString(more));
}

void CCheckDataDlg::AddMessage(const QString& text, int number) {
    AppendLine(CLanguageHelper::GetLangString(text) + QString::number(number));
}

// With an untranslated text "At ", 3 and 7 give "At 3,7".
void CCheckDataDlg::AddMessage(const QString& text, int first, int second) {
    AppendLine(CLanguageHelper::GetLangString(text) + QString::number(first) + u',' +
               QString::number(second));
}

QString CCheckDataDlg::Text() const {
    return m_message->text();
}

void CCheckDataDlg::AppendLine(const QString& line) {
    const QString text = m_message->text();
    // The first line goes in without a line break: "A" and then "B" give "A\nB". An empty line
    // added to an empty label therefore leaves no trace, while a later one shows as a blank line.
    m_message->setText(text.isEmpty() ? line : text + u'\n' + line);
}

}  // namespace velmar
