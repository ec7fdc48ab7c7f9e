#pragma once

#include "platform/support/Export.h"

#include <QMetaObject>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace platform {
class ArchiveReader;
class ArchiveWriter;
}  // namespace platform

namespace stitchbed {

class CStitchbedType;

// The base of a machine type's work and action pages, shown inside a view.
//
// It deliberately has no meta-object of its own, so a page is never taken
// for an action view. Clicking a page leaves the focus where it was: the
// hosting view stays the active one. A page outlives the widget it is placed
// in: when that widget is destroyed the page is taken out of it, and the
// page's owner (the machine type's work-page list) deletes it.
class VEK_EXPORT CBaseActionPage : public QWidget {
public:
    // The machine type is not owned.
    virtual void SetOwnerMachine(CStitchbedType* machine);
    // A page's own data in a pattern document; the base stores nothing.
    virtual void Serialize(platform::ArchiveWriter& archive, std::uint32_t version);
    virtual void Serialize(platform::ArchiveReader& archive, std::uint32_t version);
    virtual void SetPageName(const QString& name);

    // The view that hosts the page; not owned.
    void SetOwnerView(QWidget* view);

protected:
    explicit CBaseActionPage(QWidget* parent = nullptr);

    bool event(QEvent* event) override;

    CStitchbedType* m_pOwnerMachine = nullptr;
    QWidget* m_pOwnerView = nullptr;
    QString m_strPageName;

private:
    // Follows the current parent so that its destruction does not take the
    // page with it.
    void watchParent();

    QMetaObject::Connection m_parentWatch;
};

}  // namespace stitchbed
