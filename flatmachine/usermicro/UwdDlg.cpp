/*
 * Lets the user edit the user-micro pages in two areas: a grid that gives a colour to each row and
 * micro colour, and a strip of value columns, one per micro function line. Both areas are child
 * widgets that read the dialog's page, scroll and colour state when they paint and pass clicks
 * back to it. Edits go into m_pages, and the owner receives them only through accept. SetUwdData
 * has to run before each new showing, since it reloads the micro items that fix the width of the
 * strip and the meaning of its columns.
 */
#include "flatmachine/usermicro/UwdDlg.h"

#include "flatmachine/VelmarType.h"
#include "flatmachine/dialogs/AssignPageDlg.h"
#include "flatmachine/usermicro/MicroItems.h"
#include "flatmachine/usermicro/UwdFile.h"
#include "language/LanguageHelper.h"
#include "machinebase/MainWindowSends.h"
#include "machinebase/funclines/FuncLineCommand.h"
#include "machinebase/icons/TipIconStyle.h"
#include "platform/presenter/MessagePresenter.h"
#include "settings/boxes/KeyNumber.h"
#include "settings/boxes/Message.h"
#include "settings/calculators/CalculatorDlg.h"
#include "settings/groups/MainSettings.h"

#include <QAction>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>

namespace velmar {
namespace {

constexpr int kGridLeft = 20;
// The buttons above the grid start at y 2 and are 24 high, so they end at 26 and leave 4 pixels
// free above 30.
constexpr int kGridTop = 30;
// Painting, hit testing and layout of the value area all use this width, so a column is drawn
// where a click finds it.
constexpr int kUwdValueWidth = 8;
constexpr int kScrollThickness = 16;
constexpr int kButtonHeight = 24;
constexpr std::uint32_t kNextPage = 42844;
constexpr std::uint32_t kAssignPage = 42843;
constexpr std::uint32_t kClear = 42845;

// Both ends of the range count as micro colours. These numbers head the grid's columns, and
// SetCurrentColor refuses them as the colour to draw with.
bool IsMicroColour(int colour) {
    return colour >= compile::FirstUserMicroColor && colour <= compile::LastUserMicroColor;
}

// Puts the number where the translated text has its "%d".
QString WithNumber(const QString& text, int number) {
    QString filled = CLanguageHelper::GetLangString(text);
    return filled.replace(u"%d"_qs, QString::number(number));
}

void DrawHeader(QPainter& painter, const QRect& rect, const QString& text) {
    painter.fillRect(rect, QColor(224, 224, 224));
    // drawRect with a one pixel pen covers one pixel more than the rectangle's width and height,
    // so the rectangle is shrunk to keep the frame inside the cell.
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    painter.drawText(rect, Qt::AlignCenter, text);
}

}  // namespace

// The cells of the page with their row and column headers and the colour
// button, painted as one widget whose origin is the grid's top left.
class CUwdDlg::CellGridWidget final : public QWidget {
public:
    explicit CellGridWidget(CUwdDlg& dialog) : QWidget(&dialog), m_dialog(dialog) {}

    // Row 0 is the lowest visible row. With 14 rows and a cell size of 20, row 0 starts at y 260
    // and row 13 at y 0. Columns start one cell plus a gap of 2 pixels from the left, which leaves
    // room for the row headers. Rows and columns here are visible ones, before scrolling.
    QRect Cell(int row, int column) const {
        const int s = m_dialog.m_nCell;
        return {2 + (column + 1) * s, (m_dialog.m_nRows - 1 - row) * s, s, s};
    }
    QRect RowHeader(int row) const {
        return {0, Cell(row, 0).top(), m_dialog.m_nCell, m_dialog.m_nCell};
    }
    QRect ColumnHeader(int column) const {
        return {Cell(0, column).left(), 2 + m_dialog.m_nRows * m_dialog.m_nCell, m_dialog.m_nCell,
                m_dialog.m_nCell};
    }
    // The corner where the row headers and the column headers would meet; it shows the current
    // colour.
    QRect ColourButton() const {
        return {0, 2 + m_dialog.m_nRows * m_dialog.m_nCell, m_dialog.m_nCell, m_dialog.m_nCell};
    }
    // LayoutControls sizes the widget from this: the cells plus one header cell and the 2 pixel
    // gap in each direction.
    QSize sizeHint() const override {
        const int s = m_dialog.m_nCell;
        return {2 + (m_dialog.m_nColumns + 1) * s, 2 + (m_dialog.m_nRows + 1) * s};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const CUwdDlg& d = m_dialog;
        for (int i = 0; i < d.m_nRows; ++i) {
            // The header shows the row within the page, counted from 1, so it changes as the grid
            // scrolls.
            DrawHeader(painter, RowHeader(i), QString::number(d.PageRow(i) + 1));
            for (int j = 0; j < d.m_nColumns; ++j) {
                DrawIcon(painter, Cell(i, j),
                         d.m_pages.Colour(d.m_nPage, d.PageRow(i), j + d.m_nColumnScroll));
            }
        }
        for (int j = 0; j < d.m_nColumns; ++j) {
            DrawHeader(painter, ColumnHeader(j),
                       QString::number(compile::FirstUserMicroColor + d.m_nColumnScroll + j));
        }
        DrawIcon(painter, ColourButton(), static_cast<std::uint8_t>(d.m_nShownColor));
    }
    void mousePressEvent(QMouseEvent* event) override {
        const auto cell = CellAt(event->position().toPoint());
        // An ignored press travels on to the dialog, whose mousePressEvent ends a selection on a
        // right click. Cells take no colour while a selection is open.
        if (event->button() != Qt::LeftButton || !cell || m_dialog.m_bSelecting) {
            event->ignore();
            return;
        }
        // CellAt returns the column as x and the row as y, hence the swapped order.
        m_dialog.OnCellClicked(cell->y(), cell->x());
    }
    bool event(QEvent* event) override {
        if (event->type() != QEvent::ToolTip) {
            return QWidget::event(event);
        }
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString name = NameAt(help->pos());
        // Colour 0 and colours without a colour item have no name, so a tip left from another cell
        // is hidden.
        if (name.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), name, this);
        }
        return true;
    }

private:
    // Takes a point in widget coordinates and returns the visible column as x and the visible row
    // as y; headers and the gap give none.
    std::optional<QPoint> CellAt(QPoint at) const {
        for (int i = 0; i < m_dialog.m_nRows; ++i) {
            for (int j = 0; j < m_dialog.m_nColumns; ++j) {
                if (Cell(i, j).contains(at)) {
                    return QPoint(j, i);
                }
            }
        }
        return std::nullopt;
    }
    QString NameAt(QPoint at) const {
        const CUwdDlg& d = m_dialog;
        if (ColourButton().contains(at)) {
            return d.ColorName(static_cast<std::uint8_t>(d.m_nShownColor));
        }
        const auto cell = CellAt(at);
        return cell ? d.ColorName(d.m_pages.Colour(d.m_nPage, d.PageRow(cell->y()),
                                                   cell->x() + d.m_nColumnScroll))
                    : QString();
    }
    void DrawIcon(QPainter& painter, const QRect& rect, std::uint8_t colour) const {
        painter.fillRect(rect, palette().button());
        painter.setPen(palette().mid().color());
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        if (const QImage* icon = m_dialog.Icon(colour)) {
            // QRect::center rounds down for even sizes, which the added point makes up for. In a
            // cell 24 wide at 0 the centre is 11, so a 16 wide icon starts at 11 - 8 + 1 = 4, with
            // 4 pixels free on both sides.
            const QPoint corner = rect.center() - QPoint(icon->width() / 2, icon->height() / 2);
            painter.drawImage(corner + QPoint(1, 1), *icon);
        }
    }

    CUwdDlg& m_dialog;
};

// The value area: one column a micro function line, the rows' values in
// the display colours of their colour items.
class CUwdDlg::ValueAreaWidget final : public QWidget {
public:
    explicit ValueAreaWidget(CUwdDlg& dialog) : QWidget(&dialog), m_dialog(dialog) {
        // Without tracking, Qt reports moves only while a button is held. The hint and the
        // selection, which is stretched between two separate clicks, need moves with no button
        // down.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const CUwdDlg& d = m_dialog;
        // The area is composed in an image first, because the raster operation used for the grid
        // lines needs a raster paint device.
        QImage picture(size(), QImage::Format_RGB32);
        // The background is the display colour of value 0, or white when colour 0 has no item.
        picture.fill(d.DisplayColor(0).value_or(qRgb(255, 255, 255)));
        QPainter painter(&picture);
        for (int column = 0; column < static_cast<int>(d.m_microItems.size()); ++column) {
            for (int row = 0; row < d.m_nRows; ++row) {
                const auto colour =
                    d.DisplayColor(d.m_pages.Value(d.m_nPage, d.PageRow(row), column));
                if (colour && *colour != picture.pixel(0, 0)) {
                    painter.fillRect(d.ValueRect(column, row), QColor::fromRgb(*colour));
                }
            }
        }
        // The selection covers the values but goes below the grid lines, so the rows in it can
        // still be told apart.
        PaintSelection(painter);
        // XOR with 128 flips the top bit of each colour channel, so a line differs from whatever
        // it crosses: 255 becomes 127 and 0 becomes 128.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QColor(128, 128, 128));
        for (int row = 1; row < d.m_nRows; ++row) {
            painter.drawLine(0, row * d.m_nCell, width() - 1, row * d.m_nCell);
        }
        for (int column = 1; column < static_cast<int>(d.m_microItems.size()); ++column) {
            painter.drawLine(column * kUwdValueWidth, 0, column * kUwdValueWidth, height() - 1);
        }
        painter.end();
        QPainter(this).drawImage(0, 0, picture);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        m_dialog.OnValueMove(event->position().toPoint(), event->globalPosition().toPoint());
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            m_dialog.OnValueLeftClick(event->position().toPoint());
        } else if (event->button() == Qt::RightButton) {
            m_dialog.OnValueRightClick(event->position().toPoint(),
                                       event->globalPosition().toPoint());
        }
    }

private:
    void PaintSelection(QPainter& painter) const {
        const CUwdDlg& d = m_dialog;
        if (!d.m_bSelecting) {
            return;
        }
        // Shows the fill colour in advance; a colour without an item is shown black.
        const QColor colour =
            QColor::fromRgb(d.DisplayColor(static_cast<std::uint8_t>(d.m_nColor)).value_or(0));
        // m_selection holds two points rather than an area: top is the row of the first click and
        // bottom the row reached since. Dragging from row 9 to row 4 leaves bottom below top, so
        // the two are sorted here.
        const int first = std::min(d.m_selection.top(), d.m_selection.bottom());
        const int last = std::max(d.m_selection.top(), d.m_selection.bottom());
        for (int row = 0; row < d.m_nRows; ++row) {
            // The selection is kept in page rows, so it stays on the same data when the grid is
            // scrolled.
            if (d.PageRow(row) >= first && d.PageRow(row) <= last) {
                painter.fillRect(d.ValueRect(d.m_selection.left(), row), colour);
            }
        }
    }

    CUwdDlg& m_dialog;
};

// Builds the controls once for the icon mode set at that moment: 10 rows and columns when the mode
// is not 0, otherwise 14. m_nColumns is initialised from m_nRows, so m_nRows must stay declared
// before it in the class.
CUwdDlg::CUwdDlg(CVelmarType& owner, QWidget* parent)
    : QDialog(parent),
      m_owner(owner),
      m_nRows(GetMainParameters(MainIconMode) != 0 ? 10 : 14),
      m_nColumns(m_nRows),
      m_nCell(GetMainIconSize(GetMainParameters(MainIconMode), true) +
              (GetMainParameters(MainIconMode) != 0 ? 4 : 8)),
      m_strPageFormat(CLanguageHelper::GetLangString(u"- %d -"_qs)),
      m_pageLabel(new QLabel(this)),
      m_hint(new QLabel(CLanguageHelper::GetLangString(u"Hint"_qs), this)),
      m_grid(new CellGridWidget(*this)),
      m_valueArea(new ValueAreaWidget(*this)),
      m_vertical(new QScrollBar(Qt::Vertical, this)),
      m_horizontal(new QScrollBar(Qt::Horizontal, this)),
      m_next(new QPushButton(u"+"_qs, this)),
      m_previous(new QPushButton(u"-"_qs, this)),
      m_copyTo(new QPushButton(CLanguageHelper::GetLangString(u"Copy To"_qs), this)),
      m_load(new QPushButton(CLanguageHelper::GetLangString(u"Load"_qs), this)),
      m_ok(new QPushButton(CLanguageHelper::GetLangString(u"OK"_qs), this)),
      m_cancel(new QPushButton(CLanguageHelper::GetLangString(u"Cancel"_qs), this)),
      m_copyMenu(std::make_unique<QMenu>()) {
    setWindowTitle(CLanguageHelper::GetLangString(u"User Micro"_qs));
    const auto addCopy = [this](const char16_t* text, std::uint32_t id) {
        QAction* action =
            m_copyMenu->addAction(CLanguageHelper::GetLangString(QString::fromUtf16(text)));
        action->setData(id);
        return action;
    };
    m_nextPage = addCopy(u"Next Page", kNextPage);
    m_assignPage = addCopy(u"Assign Page", kAssignPage);
    m_clear = addCopy(u"Clear", kClear);
    // QPushButton does not take ownership of its menu, which is why the dialog holds it in
    // m_copyMenu.
    m_copyTo->setMenu(m_copyMenu.get());
    connect(m_nextPage, &QAction::triggered, this, &CUwdDlg::OnNextPage);
    connect(m_assignPage, &QAction::triggered, this, &CUwdDlg::OnAssignPage);
    connect(m_clear, &QAction::triggered, this, &CUwdDlg::OnClear);
    connect(m_next, &QPushButton::clicked, this, [this] { ShowPage(m_nPage + 1); });
    connect(m_previous, &QPushButton::clicked, this, [this] { ShowPage(m_nPage - 1); });
    connect(m_load, &QPushButton::clicked, this, &CUwdDlg::OnLoad);
    connect(m_ok, &QPushButton::clicked, this, &CUwdDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CUwdDlg::reject);
    m_ok->setDefault(true);
    m_pageLabel->setCursor(Qt::PointingHandCursor);
    // QLabel has no signal for a plain click, so eventFilter watches for the press.
    m_pageLabel->installEventFilter(this);
    m_vertical->setRange(0, UwdPages::kRows - m_nRows);
    m_vertical->setPageStep(1);
    m_horizontal->setRange(0, UwdPages::kColours - m_nColumns);
    m_horizontal->setPageStep(1);
    // The bar runs against the row numbers because row 0 is at the bottom: its maximum gives a row
    // scroll of 0, and one step up gives 1.
    connect(m_vertical, &QScrollBar::valueChanged, this, [this](int position) {
        m_nRowScroll = (UwdPages::kRows - m_nRows) - position;
        Refresh();
    });
    connect(m_horizontal, &QScrollBar::valueChanged, this, [this](int position) {
        m_nColumnScroll = position;
        Refresh();
    });
    // Comes after the connection, so that the handler sets the row scroll to match the bar.
    m_vertical->setValue(m_vertical->maximum());
    BuildIcons();
    // Gives the dialog a valid layout and empty pages before the owner supplies data.
    SetUwdData({});
}

CUwdDlg::~CUwdDlg() = default;

void CUwdDlg::BuildIcons() {
    const stitchbed::ColorItemMap* items = m_owner.GetColorItemDefMap(u"VIEW_TYPE_KNIT"_qs);
    if (items == nullptr) {
        return;
    }
    m_icons = stitchbed::BuildTipIcons(*items, QImage(), stitchbed::TipIconStyle::FromSettings());
    for (std::size_t code = 0; code < m_icons.size(); ++code) {
        // Codes without a colour item get a null image, which Icon reports as no icon.
        if (!items->contains(static_cast<std::uint8_t>(code))) {
            m_icons[code] = QImage();
        }
    }
}

// Places all controls from the cell size and the number of micro items, so it must run again when
// m_microItems changes. Later positions are read from geometry set earlier, which makes the order
// matter.
void CUwdDlg::LayoutControls() {
    const int s = m_nCell;
    const QSize grid = m_grid->sizeHint();
    m_grid->setGeometry(QRect(QPoint(kGridLeft, kGridTop), grid));
    const int gridRight = kGridLeft + grid.width();
    m_vertical->setGeometry(gridRight + 2, kGridTop, kScrollThickness, m_nRows * s);
    const int hTop = kGridTop + grid.height() + 2;
    // Starts where column 0 of the cells starts, past the row headers and the gap.
    m_horizontal->setGeometry(kGridLeft + 2 + s, hTop, m_nColumns * s, kScrollThickness);
    // QRect::right is the last pixel inside the bar, so 1 leads just past it and 2 more make the
    // gap.
    const int valueLeft = m_vertical->geometry().right() + 1 + 2;
    const int valueWidth = kUwdValueWidth * static_cast<int>(m_microItems.size());
    m_valueArea->setGeometry(valueLeft, kGridTop, valueWidth, m_nRows * s);
    m_hint->setGeometry(valueLeft, kGridTop + m_nRows * s + 4, std::max(valueWidth, 120),
                        kButtonHeight);
    // The top row has five equal slots: the page label takes the first and the four buttons take
    // the others, each 4 pixels narrower than its slot.
    const int slot = grid.width() / 5;
    m_pageLabel->setGeometry(kGridLeft, 2, slot, kButtonHeight);
    QPushButton* const top[] = {m_next, m_previous, m_copyTo, m_load};
    for (int k = 0; k < 4; ++k) {
        top[k]->setGeometry(kGridLeft + (k + 1) * slot, 2, slot - 4, kButtonHeight);
    }
    const int bottom = hTop + kScrollThickness + 8;
    m_ok->setGeometry(kGridLeft + grid.width() - 2 * slot, bottom, slot - 4, kButtonHeight);
    m_cancel->setGeometry(kGridLeft + grid.width() - slot, bottom, slot - 4, kButtonHeight);
    // The right edge is the hint or the scroll bar, whichever reaches further. The hint is at
    // least 120 wide, so its text has room even with few or no micro items.
    const int right = std::max(m_hint->geometry().right(), gridRight + kScrollThickness) + 10;
    setFixedSize(right, bottom + kButtonHeight + 10);
}

// Starts a new editing session on page 0, scrolled to the first row and column. Without a
// function-line canvas the pointer stays null, so there are no micro items and the value area has
// no width.
void CUwdDlg::SetUwdData(std::span<const std::uint8_t> micros) {
    stitchbed::CanvasInfoTag* funcLine = nullptr;
    m_owner.GetCanvasInfo(funcLine, stitchbed::kViewTypeFuncLine.toString());
    m_microItems = MicroItems(funcLine);
    m_pages.Assign(micros);
    m_nPage = 0;
    CancelSelection();
    m_vertical->setValue(m_vertical->maximum());
    m_horizontal->setValue(0);
    // Needs the new m_microItems, whose count sets the width of the value area.
    LayoutControls();
    Refresh();
}

// Called with the owner's colour and after a typed digit. A micro colour leaves the shown colour
// as it was.
void CUwdDlg::SetCurrentColor(std::uint8_t colour) {
    if (IsMicroColour(colour)) {
        return;
    }
    m_nColor = colour;
    m_nShownColor = colour;
    m_grid->update();
}

QWidget& CUwdDlg::CellGrid() const {
    return *m_grid;
}

QWidget& CUwdDlg::ValueArea() const {
    return *m_valueArea;
}

QRect CUwdDlg::CellRect(int row, int column) const {
    return m_grid->Cell(row, column);
}

// Takes the column first, unlike CellRect, and uses the same bottom-up rows so that values line up
// with the grid rows beside them.
QRect CUwdDlg::ValueRect(int column, int row) const {
    return {column * kUwdValueWidth, (m_nRows - 1 - row) * m_nCell, kUwdValueWidth, m_nCell};
}

QString CUwdDlg::ColorName(std::uint8_t colour) const {
    const stitchbed::ColorItemMap* items = m_owner.GetColorItemDefMap(u"VIEW_TYPE_KNIT"_qs);
    if (colour == 0 || items == nullptr) {
        return {};
    }
    const auto found = items->find(colour);
    return found == items->end() ? QString() : found->second->strName;
}

// Unlike ColorName, this looks up colour 0 too, since the value area takes its background from it.
std::optional<QRgb> CUwdDlg::DisplayColor(std::uint8_t colour) const {
    const stitchbed::ColorItemMap* items = m_owner.GetColorItemDefMap(u"VIEW_TYPE_KNIT"_qs);
    if (items == nullptr) {
        return std::nullopt;
    }
    const auto found = items->find(colour);
    return found == items->end() ? std::nullopt : std::optional(found->second->clrValue);
}

// The pointer leads into m_icons and is valid as long as that container is unchanged; null means
// there is nothing to draw.
const QImage* CUwdDlg::Icon(std::uint8_t colour) const {
    if (colour == 0 || colour >= m_icons.size() || m_icons[colour].isNull()) {
        return nullptr;
    }
    return &m_icons[colour];
}

void CUwdDlg::Refresh() {
    // replace changes the string it is called on, so a copy is used and m_strPageFormat keeps its
    // "%d". Page 0 appears as "- 1 -".
    m_pageLabel->setText(QString(m_strPageFormat).replace(u"%d"_qs, QString::number(m_nPage + 1)));
    m_grid->update();
    m_valueArea->update();
}

// Pages count from 0. A page outside the range is ignored, so + on the last page and - on the
// first do nothing.
void CUwdDlg::ShowPage(int page) {
    if (page < 0 || page >= UwdPages::kPages || page == m_nPage) {
        return;
    }
    m_nPage = page;
    // The selection's rows belong to the page being left.
    CancelSelection();
    Refresh();
}

void CUwdDlg::OnCellClicked(int row, int column) {
    m_pages.SetColour(m_nPage, PageRow(row), column + m_nColumnScroll,
                      static_cast<std::uint8_t>(m_nColor));
    // Repaints just the changed cell, in visible coordinates, while the data was written in page
    // coordinates.
    m_grid->update(m_grid->Cell(row, column));
}

void CUwdDlg::keyPressEvent(QKeyEvent* event) {
    const std::optional<int> digit = prefsmith::GetKeyNumber(*event);
    if (!digit) {
        // Keys that are not digits keep their usual dialog behaviour, such as Escape closing it.
        QDialog::keyPressEvent(event);
        return;
    }
    m_nColor = m_colorEntry.Type(*digit, ColorNumberEntry::Clock::now());
    SetCurrentColor(static_cast<std::uint8_t>(m_nColor));
}

// Handles a left press on the page label and returns true, so that the press goes no further.
bool CUwdDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pageLabel && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        OnPageLabel();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Receives right clicks outside the value area, including those the grid ignores, so a selection
// can be given up from there too.
void CUwdDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && m_bSelecting) {
        CancelSelection();
        return;
    }
    QDialog::mousePressEvent(event);
}

void CUwdDlg::OnPageLabel() {
    CAssignPageDlg ask(UwdPages::kPages, -1, this);
    if (ask.exec() == QDialog::Accepted) {
        // The page dialog counts from 1 and ShowPage from 0.
        ShowPage(ask.Page() - 1);
    }
}

void CUwdDlg::OnNextPage() {
    m_pages.CopyPage(m_nPage, m_nPage + 1);
}

void CUwdDlg::OnAssignPage() {
    CAssignPageDlg ask(UwdPages::kPages, m_nPage, this);
    if (ask.exec() == QDialog::Accepted) {
        // The page on display is only read here, so nothing has to be repainted.
        m_pages.CopyPage(m_nPage, ask.Page() - 1);
    }
}

void CUwdDlg::OnClear() {
    m_pages.ClearPage(m_nPage);
    Refresh();
}

void CUwdDlg::OnLoad() {
    const QString path = platform::presentFileDialog(
        {.kind = platform::FileDialogKind::Open,
         .filter = CLanguageHelper::GetLangString(u"UWD Files"_qs) + u" (*.UWD *.uwd)"_qs,
         .defaultSuffix = u"UWD"_qs});
    // The suffix takes 4 characters, so a usable path has at least 5. An empty path ends here as
    // well, without a message.
    if (path.size() < 5 || !path.endsWith(u".UWD"_qs, Qt::CaseInsensitive)) {
        return;
    }
    const auto loaded = ReadUwdFile(path, UwdPages::kBytes);
    if (!loaded) {
        prefsmith::Message(CLanguageHelper::GetLangString(u"%1 could not be read."_qs).arg(path));
        return;
    }
    // Replaces the data of all pages but stays on the current page; the owner's data is untouched
    // until accept.
    m_pages.Assign(*loaded);
    Refresh();
}

// Maps a point in the value area to a visible column and row. With 14 rows and a cell size of 20,
// the point (17, 45) gives column 17 / 8 = 2 and row 13 - 2 = 11.
std::optional<QPoint> CUwdDlg::ValueCellAt(QPoint at) const {
    const int column = at.x() / kUwdValueWidth;
    const int row = m_nRows - 1 - at.y() / m_nCell;
    // Division rounds towards zero, so x = -1 would pass as column 0; negative coordinates are
    // therefore tested themselves. A point below the last row gives a negative row.
    if (at.x() < 0 || at.y() < 0 || column >= static_cast<int>(m_microItems.size()) || row < 0) {
        return std::nullopt;
    }
    return QPoint(column, row);
}

void CUwdDlg::OnValueMove(QPoint at, QPoint global) {
    const auto cell = ValueCellAt(at);
    if (!cell) {
        return;
    }
    if (m_bSelecting) {
        // Only the row follows the mouse; the column stays that of the first click.
        m_selection.setBottom(PageRow(cell->y()));
        m_valueArea->update();
        return;
    }
    QString name;
    m_owner.GetFuncLineName(cell->x(), name, true);
    m_hint->setText(name);
    const std::uint8_t value = m_pages.Value(m_nPage, PageRow(cell->y()), cell->x());
    // Value 0 gets no tip, though the hint already names the function line.
    if (value == 0) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(global, WithNumber(u"%d - "_qs, value) + name, m_valueArea);
}

// The first click opens a selection of one row and the second fills it with the current colour.
// The second click may land in another column, but the fill stays in the first. A click outside
// the columns changes nothing and leaves an open selection open.
void CUwdDlg::OnValueLeftClick(QPoint at) {
    const auto cell = ValueCellAt(at);
    if (!cell) {
        return;
    }
    if (!m_bSelecting) {
        m_bSelecting = true;
        m_selection =
            QRect(QPoint(cell->x(), PageRow(cell->y())), QPoint(cell->x(), PageRow(cell->y())));
        m_valueArea->update();
        return;
    }
    m_selection.setBottom(PageRow(cell->y()));
    m_pages.FillValue(m_nPage, m_selection.left(), m_selection.top(), m_selection.bottom(),
                      static_cast<std::uint8_t>(m_nColor));
    // Its repaint also brings the filled values to the screen.
    CancelSelection();
}

void CUwdDlg::OnValueRightClick(QPoint at, QPoint global) {
    // While a selection is open, a right click only ends it; the menu needs another click.
    if (m_bSelecting) {
        CancelSelection();
        return;
    }
    const auto cell = ValueCellAt(at);
    if (!cell) {
        return;
    }
    const QString& typeName = m_microItems[static_cast<std::size_t>(cell->x())].strTypeName;
    QMenu* menu = m_owner.GetFuncLineMenu(stitchbed::kViewTypeFuncLine.toString(), typeName,
                                          stitchbed::kFuncLineMenuBase);
    if (menu == nullptr) {
        return;
    }
    m_nContextItem = cell->x();
    m_nContextRow = cell->y();
    // exec waits for the choice and returns null when the menu is dismissed.
    if (const QAction* chosen = menu->exec(global)) {
        OnFuncLineCommand(m_nContextItem, m_nContextRow, chosen->data().toUInt());
    }
}

// Runs a menu command for a visible row: the command is resolved to a list of writes, each with a
// column offset and a value, and those are stored in the page.
void CUwdDlg::OnFuncLineCommand(int column, int row, std::uint32_t id) {
    if (column < 0 || column >= static_cast<int>(m_microItems.size())) {
        return;
    }
    // A copy, so the name does not depend on m_microItems while the calculator is open.
    const QString typeName = m_microItems[static_cast<std::size_t>(column)].strTypeName;
    const auto askOnCalculator = [](const QString& caption, int minimum,
                                    int maximum) -> std::optional<int> {
        int typed = minimum;
        return prefsmith::DoCalculator(caption, minimum, maximum, &typed, false)
                   ? std::optional(typed)
                   : std::nullopt;
    };
    const auto result = stitchbed::ResolveFuncLineCommand(id, typeName, m_owner, askOnCalculator);
    // No result means no value is changed.
    if (!result) {
        return;
    }
    for (const stitchbed::FuncLineWrite& write : result->writes) {
        // Offsets count from the first column of the type, not from the column clicked.
        const auto target = MicroValueColumn(m_microItems, typeName, write.offset);
        // A write is skipped when its column does not exist or its value has no colour item to be
        // shown with; the other writes still go ahead.
        if (target && DisplayColor(write.value)) {
            m_pages.SetValue(m_nPage, PageRow(row), *target, write.value);
        }
    }
    m_valueArea->update();
}

void CUwdDlg::CancelSelection() {
    m_bSelecting = false;
    m_valueArea->update();
}

// Hands the used bytes to the owner before the main window is told of the change, so the pattern
// already holds the new data by then.
void CUwdDlg::accept() {
    m_owner.ResizeUwd(m_pages.UsedBytes());
    if (parentWidget() != nullptr) {
        stitchbed::SendSetModified(parentWidget());
    }
    QDialog::accept();
}

// Drops the edits without touching the owner; SetUwdData fills the pages again at the next
// opening.
void CUwdDlg::reject() {
    m_pages.Clear();
    CancelSelection();
    QDialog::reject();
}

}  // namespace velmar
