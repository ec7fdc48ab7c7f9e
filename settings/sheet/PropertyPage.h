#pragma once

#include "platform/support/Export.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform {
class WindowMessage;
}

namespace prefsmith {

class CPropertySetting;

// A page of a CPropertySetting sheet. Its window counts as created once it has
// been shown: only created pages are applied and hear the sheet's relay.
class VEK_EXPORT PropertyPage : public QWidget {
    Q_OBJECT

public:
    // `title` is a base text; the sheet shows its translation.
    explicit PropertyPage(const QString& title, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    bool isCreated() const { return m_created; }
    // The sheet the page was added to; null before.
    prefsmith::CPropertySetting* sheet() const;

    // Writes the page's values; false refuses, after the page's own message,
    // and keeps the sheet open.
    virtual bool OnApply();

    // Tells the sheet that the page holds changes (Apply enabled) or none.
    void SetModified(bool modified);

protected:
    // Once, when the page is first shown.
    virtual void OnInitDialog() {}
    // Each time the page comes to the front.
    virtual void OnSetActive() {}
    // Whether the values may be stored; a page that validates shows the first
    // failure's message, puts the focus on the control and returns false.
    virtual bool CheckData();
    // WM_SET_MODIFIED: the store may have changed behind the page's back. The
    // message's sender tells the sheet's relay from the page's own controls.
    virtual void OnModified(const platform::WindowMessage& message);

    void showEvent(QShowEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    friend class CPropertySetting;
    void attachTo(prefsmith::CPropertySetting* sheet);

    QString m_title;
    QPointer<prefsmith::CPropertySetting> m_sheet;
    bool m_created = false;
};

}  // namespace prefsmith
