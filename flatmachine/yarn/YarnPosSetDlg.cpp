/*
 * Shows a grid of carriers with three radio buttons each and turns the choices into position
 * values. The constructor reads the carriers and builds the lines, paintEvent draws the frames
 * around them from the same line height, and accept copies the checked ids into the positions
 * before it stores them. Carriers, lines and positions share one index.
 */
#include "flatmachine/yarn/YarnPosSetDlg.h"

#include "flatmachine/yarn/MachineYarns.h"
#include "language/LanguageHelper.h"
#include "machinebase/MachineDatabase.h"
#include "settings/groups/VelmarSettings.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionFrame>

namespace velmar {
namespace {

constexpr int kLineHeight = 24;
constexpr int kControlHeight = 20;
// Two pixels below kFrameTop, which centres a control 20 pixels high in its frame of 24.
constexpr int kFirstLine = 22;
constexpr int kFrameLeft = 20;
constexpr int kFrameTop = 20;
constexpr int kNameWidth = 100;
constexpr int kPositionWidth = 80;
// The order of the radio buttons from left to right; it must match the headings Left, Right and No
// Use in BuildLines.
constexpr std::array kPositionOrder{YarnLeft, YarnRight, YarnNotUsed};

int LineTop(int line) {
    return kFirstLine + kLineHeight * line;
}

QLabel* NewLabel(const QString& text, int left, int right, int line, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(left, LineTop(line), right - left, kControlHeight);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QString ShownName(const YarnPosRow& row) {
    const QString blanks(4, u' ');
    return row.shifted ? blanks + row.name : row.name + blanks;
}

}  // namespace

CYarnPosSetDlg::CYarnPosSetDlg(platform::db::Connection* database, const Positions& positions,
                               QWidget* parent)
    : QDialog(parent), m_database(database), m_positions(positions) {
    setWindowTitle(CLanguageHelper::GetLangString(u"Yarn Position"_qs));
    if (m_database != nullptr) {
        BuildLines();
    }
    auto* ok = new QPushButton(CLanguageHelper::GetLangString(u"OK"_qs), this);
    auto* cancel = new QPushButton(CLanguageHelper::GetLangString(u"Cancel"_qs), this);
    ok->setDefault(true);
    // m_rowCount is the number of carriers read, or stays 16 when there are none: the buttons then
    // sit at 24 × 16 + 54 = 438 in a window 478 high.
    const int buttonsTop = kLineHeight * m_rowCount + 54;
    ok->setGeometry(20, buttonsTop, 80, 24);
    cancel->setGeometry(280, buttonsTop, 80, 24);
    connect(ok, &QPushButton::clicked, this, &CYarnPosSetDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CYarnPosSetDlg::reject);
    setFixedSize(380, kLineHeight * m_rowCount + 134 - 40);
}

void CYarnPosSetDlg::BuildLines() {
    NewLabel(CLanguageHelper::GetLangString(u"Yarn No"_qs), 22, 118, 0, this);
    NewLabel(CLanguageHelper::GetLangString(u"Left"_qs), 122, 198, 0, this);
    NewLabel(CLanguageHelper::GetLangString(u"Right"_qs), 202, 278, 0, this);
    NewLabel(CLanguageHelper::GetLangString(u"No Use"_qs), 282, 358, 0, this);
    // m_rows is assigned only after the whole read, so a read that throws leaves it empty.
    stitchbed::guardMachineDatabase(m_database, [&](platform::db::Connection& database) {
        m_rows = ReadYarnPosRows(database);
        return true;
    });
    if (!m_rows.empty()) {
        m_rowCount = static_cast<int>(m_rows.size());
    }
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        const int line = static_cast<int>(row) + 1;
        NewLabel(ShownName(m_rows[row]), 22, 118, line, this);
        // The radio buttons of all lines have the dialog as parent; without a group for each line
        // Qt would treat them as one exclusive set.
        auto* group = new QButtonGroup(this);
        for (std::size_t choice = 0; choice < kPositionOrder.size(); ++choice) {
            auto* button = new QRadioButton(this);
            // Near the middle of each position column: 158, 238 and 318, where the frames begin at
            // 120, 200 and 280.
            const int left = 158 + 80 * static_cast<int>(choice);
            button->setGeometry(left, LineTop(line), 38, kControlHeight);
            group->addButton(button, kPositionOrder[choice]);
        }
        if (row < kPositions) {
            // The button ids are position values, so a value that matches none finds no button and
            // leaves the line unchecked.
            if (QAbstractButton* set = group->button(m_positions[row])) {
                set->setChecked(true);
            }
        } else {
            for (QAbstractButton* button : group->buttons()) {
                button->setEnabled(false);
            }
        }
        m_lines.push_back(group);
    }
}

// Positions belong to carriers by line number, not by ID. A line with nothing checked gives -1 and
// becomes YarnNotUsed; positions beyond the last line keep the values that the constructor
// received.
void CYarnPosSetDlg::accept() {
    const std::size_t kept = std::min(m_lines.size(), kPositions);
    for (std::size_t row = 0; row < kept; ++row) {
        const int chosen = m_lines[row]->checkedId();
        m_positions[row] = static_cast<std::uint8_t>(chosen < 0 ? YarnNotUsed : chosen);
    }
    if (m_database != nullptr && !m_rows.empty() && GetVelmarParameters(VelmarYarnPos) != 0) {
        stitchbed::guardMachineDatabase(m_database, [&](platform::db::Connection& database) {
            StoreYarnPositions(database, m_rows, m_positions);
            return true;
        });
    }
    QDialog::accept();
}

void CYarnPosSetDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (m_database == nullptr) {
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.frameShape = QFrame::Box;
    frame.state |= QStyle::State_Sunken;
    frame.lineWidth = 1;
    for (int line = 0; line <= static_cast<int>(m_rows.size()); ++line) {
        int left = kFrameLeft;
        for (const int width : {kNameWidth, kPositionWidth, kPositionWidth, kPositionWidth}) {
            frame.rect = QRect(left, kFrameTop + kLineHeight * line, width, kLineHeight);
            style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, this);
            left += width;
        }
    }
}

}  // namespace velmar
