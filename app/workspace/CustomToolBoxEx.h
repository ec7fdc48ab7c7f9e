#pragma once

#include "app/workspace/CustomToolBoxPage.h"

#include <QPoint>
#include <QScrollArea>

#include <memory>
#include <vector>

class QVBoxLayout;

namespace tarvex {

// A docking tool box: a column of captioned pages of image buttons, scrolled
// when they do not fit. The pages report their clicks here; a workspace
// derives from the tool box and gives the clicks their meaning.
class CCustomToolBoxEx : public QScrollArea {
    Q_OBJECT

public:
    explicit CCustomToolBoxEx(QWidget* parent = nullptr);
    ~CCustomToolBoxEx() override;

    // Add a page under `caption`, filled from the images of a strip (see
    // CCustomToolBoxPage::CreateFromResource). `page` is the page object to
    // fill (a plain page when empty); it does not select its first button.
    // False, with nothing added, without a caption or when the page cannot
    // be filled.
    bool AddToolsPage(const QString& caption, const QString& stripPath, int imageWidth,
                      const QStringList& labels, const QList<bool>& states,
                      std::unique_ptr<CCustomToolBoxPage> page = {},
                      CCustomToolBoxPage::ButtonFactory factory = {});
    // The same from images; an empty caption gives a page without a title.
    bool AddToolsPageFromImages(const QString& caption, const QList<QIcon>& images, QSize imageSize,
                                const QStringList& labels, const QList<bool>& states,
                                std::unique_ptr<CCustomToolBoxPage> page = {},
                                CCustomToolBoxPage::ButtonFactory factory = {});
    // Removes the page `page` with its caption; the later pages move up.
    void RemovePage(int page);

    int GetPageCount() const { return static_cast<int>(m_groups.size()); }
    CCustomToolBoxPage* GetPage(int page) const;
    // The number of `page` in this tool box; -1 when it is not one of its.
    int PageNumberOf(const CCustomToolBoxPage* page) const;
    // The caption shown above `page`; an empty caption hides the title.
    void SetPageCaption(int page, const QString& caption);

    // A button of `page` was pressed (or is held on a repeating page).
    virtual void OnClickTool(int page, int index);
    // The second kind of click: a double click on a button.
    virtual void OnClickToolAlt(int page, int index);
    // A right click on a button; true when the owner handled it.
    virtual bool OnShowToolboxMenu(QPoint globalPosition, int page, int index);

private:
    struct Group;

    // The page given, or a plain one, not selecting its first button.
    static std::unique_ptr<CCustomToolBoxPage> PageToFill(std::unique_ptr<CCustomToolBoxPage> page);
    bool AddFilledPage(const QString& caption, std::unique_ptr<CCustomToolBoxPage> page);

    QWidget* m_column;
    QVBoxLayout* m_layout;
    std::vector<std::unique_ptr<Group>> m_groups;
};

}  // namespace tarvex
