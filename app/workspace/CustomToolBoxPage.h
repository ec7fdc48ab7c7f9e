#pragma once

#include "app/workspace/CustomToolBoxButton.h"
#include "app/workspace/RepeatTimer.h"

#include <QIcon>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace tarvex {

class CCustomToolBoxEx;

// One page of a tool box: a grid of image buttons made from a list of images,
// with a label (shown as the tool tip) and a latching flag per button. The
// page keeps the selected button and the one selected before the last press
// or right click, so a refused tool can be taken back. A repeating page
// clicks its held button again and again (see RepeatSchedule).
class CCustomToolBoxPage : public QWidget {
    Q_OBJECT

public:
    // Makes the buttons of the page; pages of other tool boxes give buttons
    // of their own class.
    using ButtonFactory = std::function<std::unique_ptr<CCustomToolBoxButton>()>;

    explicit CCustomToolBoxPage(QWidget* parent = nullptr);
    ~CCustomToolBoxPage() override;

    // Fill an empty page with one button per image. Labels and latching
    // states are taken by position; a button past the end of `labels` has no
    // label, one past the end of `states` latches. False when there are no
    // images (or the strip cannot be read) or the factory makes no button.
    bool CreateFromImages(const QList<QIcon>& images, QSize imageSize, const QStringList& labels,
                          const QList<bool>& states, ButtonFactory factory = {});
    // The images cut from a horizontal strip, each `imageWidth` wide.
    bool CreateFromResource(const QString& stripPath, int imageWidth, const QStringList& labels,
                            const QList<bool>& states, ButtonFactory factory = {});
    // Replace the buttons; a negative `count` means one button per image.
    bool ReloadFromImages(const QList<QIcon>& images, QSize imageSize, int count,
                          const QStringList& labels, const QList<bool>& states,
                          ButtonFactory factory = {});
    bool ReloadFromResource(const QString& stripPath, int imageWidth, int count,
                            const QStringList& labels, const QList<bool>& states,
                            ButtonFactory factory = {});
    void ClearButtons();

    // Presses (`check`) or releases the button at `index` (nothing outside
    // the buttons); pressing makes it the selection, and with `notify` the
    // owner's OnClickTool follows.
    virtual void SetSelected(bool check, int index, bool notify);
    void UncheckButton(int index);

    int GetSelected() const { return m_selected; }
    // The selection before the last press or right click; -1 for none.
    int GetPreviousSelected() const { return m_previousSelected; }
    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }
    CCustomToolBoxButton* GetButton(int index) const;

    // A new page selects its first button as it is filled, unless told not to.
    void SetSelectFirstButton(bool selectFirst) { m_selectFirst = selectFirst; }
    // Icons only, in a grid; otherwise one button a row with its label.
    void SetImagesOnly(bool imagesOnly);
    // A grid of `columns` buttons a row whatever the width, for pages whose
    // buttons form a picture (a pad of arrows); 0 fits the width.
    void SetColumnCount(int columns);

    void SetRepeat(bool repeat) { m_repeat = repeat; }
    bool IsRepeat() const { return m_repeat; }
    void SetRepeatTimer(std::unique_ptr<RepeatTimer> timer);

    void SetOwner(CCustomToolBoxEx* owner) { m_owner = owner; }
    CCustomToolBoxEx* GetOwner() const { return m_owner; }

    // The height of the rows of buttons at `width`.
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool InitFromImages(const QList<QIcon>& images, QSize imageSize, int count,
                        const QStringList& labels, const QList<bool>& states,
                        const ButtonFactory& factory);
    std::unique_ptr<CCustomToolBoxButton> MakeButton(const ButtonFactory& factory) const;
    void ConnectButton(CCustomToolBoxButton& button);
    void OnLeftButtonDown(int index);
    void OnLeftButtonUp(int index);
    void OnPointerMoved(int index, bool onButton);
    void OnLeftDoubleClick(int index);
    void OnContextMenu(int index, QPoint globalPosition);
    void OnRepeatTimer();
    void StopRepeat();
    int PageNumber() const;
    QSize ButtonSize() const;
    int ColumnsFor(int width) const;
    void LayoutButtons();

    std::vector<std::unique_ptr<CCustomToolBoxButton>> m_buttons;
    QList<QIcon> m_images;
    QSize m_imageSize;
    CCustomToolBoxEx* m_owner = nullptr;
    int m_selected = -1;
    int m_previousSelected = -1;
    bool m_selectFirst = true;
    bool m_imagesOnly = true;
    int m_columns = 0;
    bool m_repeat = false;
    int m_repeatInterval = RepeatSchedule::kFirstInterval;
    std::unique_ptr<RepeatTimer> m_repeatTimer;
    // The button under the held left button, and whether the pointer is on it.
    int m_held = -1;
    bool m_pointerOnHeld = false;
};

}  // namespace tarvex
