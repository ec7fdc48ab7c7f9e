#pragma once

#include "platform/presenter/MessagePresenter.h"
#include "platform/support/Export.h"

#include <QString>

namespace prefsmith {

// The files of option schemes that a dialog exports and imports (compile
// options, shadow settings, colour replacements): chosen in a file dialog
// that starts in the folder of the last one, whose folder a Main string key
// keeps.
struct SchemeFileKind {
    // The base text naming the files in the filter ("SHS Files").
    QString filterName;
    // The extension without its dot, in capitals ("SHS").
    QString extension;
    // The Main string key of the folder; kNoFolderKey starts in the working
    // folder and remembers none.
    int folderKey;

    static constexpr int kNoFolderKey = -1;
};

// The chosen path of a scheme file, its folder remembered and the path kept
// in `rememberedPath` to be proposed next time; empty when the dialog was
// cancelled or the name does not end in the kind's extension (any case),
// which the user is told as "file error".
VEK_EXPORT QString ChooseSchemeFile(platform::FileDialogKind dialog, const SchemeFileKind& kind,
                                    QString& rememberedPath);

}  // namespace prefsmith
