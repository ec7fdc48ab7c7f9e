#pragma once

#include "platform/presenter/MessagePresenter.h"
#include "platform/support/Export.h"

namespace prefsmith {

// The presenter of the running editor: real modal message boxes and file
// dialogs, owned by the box's window or else by the active window. The only
// code of the suite that opens either.
class VEK_EXPORT WidgetPresenter : public platform::MessagePresenter {
public:
    platform::BoxAnswer present(const platform::MessageBox& box) override;
    QString chooseFile(const platform::FileRequest& request) override;
    QStringList chooseFiles(const platform::FileRequest& request) override;
};

}  // namespace prefsmith
