#pragma once

#include "platform/support/Export.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <set>

class QHBoxLayout;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace platform {
class WindowMessage;
}

namespace prefsmith {

class PropertyPage;

// The one property sheet of the suite: pages under translated titles, as tabs
// or as a list beside the page area, with OK, Cancel and Apply and no Help.
// A single page shows only OK and Cancel, in the places of Cancel and Apply.
// A page that changed the store behind the others' backs sends the sheet
// WM_SET_MODIFIED; the sheet relays it to every created page and enables Apply.
class VEK_EXPORT CPropertySetting : public QDialog {
    Q_OBJECT

public:
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr int ID_APPLY_NOW = 12321;

    static constexpr int kTabLook = 0;
    static constexpr int kListLook = 4;

    // `caption` is shown as given; `selectPage` is the page shown first.
    explicit CPropertySetting(const QString& caption, QWidget* parent = nullptr,
                              int selectPage = 0);

    // Tabs (kTabLook, any look but the list) or a list of `listWidth` pixels
    // beside the pages (kListLook). Chosen before the sheet is first shown.
    void SetLook(int look, int listWidth = 100);
    // Pages are added before the sheet is first shown and live as long as it.
    void AddPage(std::unique_ptr<prefsmith::PropertyPage> page);
    int GetPageCount() const;
    prefsmith::PropertyPage* GetPage(int index) const;
    void SetActivePage(int index);
    // IDOK, IDCANCEL or ID_APPLY_NOW; null for any other id.
    QPushButton* button(int id) const;

    // Runs the sheet; IDOK when it was closed with OK, else IDCANCEL.
    int DoModal();

    // OK: applies the created pages in order and closes unless one refuses.
    void accept() override;
    void setVisible(bool visible) override;

protected:
    // Lays out the chosen look and translates the page titles, once, before
    // the sheet first shows. A sheet that adds to it runs this first.
    virtual void OnInitDialog();
    // WM_SET_MODIFIED: relays it to every created page, then enables Apply.
    virtual void OnModified(const platform::WindowMessage& message);

    void customEvent(QEvent* event) override;

private:
    friend class prefsmith::PropertyPage;
    void pageModified(prefsmith::PropertyPage* page, bool modified);

    void buildList();
    void fitList();
    void translateTitles();
    bool applyPages();
    void apply();

    QTabWidget* m_tabs;
    QHBoxLayout* m_body;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_apply;
    QListWidget* m_list = nullptr;
    int m_look = kTabLook;
    int m_listWidth = 100;
    int m_selectPage;
    bool m_initialised = false;
    std::set<const prefsmith::PropertyPage*> m_changed;
};

}  // namespace prefsmith
