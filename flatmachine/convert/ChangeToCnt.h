#pragma once

#include "flatmachine/convert/RaynenFiles.h"

#include <QString>

#include <optional>

class QWidget;

// "Change To CNT File": other makers' machine files converted into our CNT
// file sets for a chosen number of knitting systems.
namespace velmar {

// Asks at most once a run before converted files replace existing ones,
// naming the first of them; the answer holds for the rest of the run.
class ReplaceConsent {
public:
    // True when none of `paths` exists, or the user agreed to replace them.
    bool MayReplace(const QStringList& paths);

private:
    std::optional<bool> m_answer;
};

// Converts one source: a ".001" pack into the CNT set of its own name beside
// it, a loose ".CNT" file (with its ".PAT" and ".YAR", and ".PRM" when there
// is one) into the set of its name with "_H" added. False, with nothing
// written, for any other file or a set that cannot be converted whole.
bool ChangeToCNT(const QString& path, int systems, ReplaceConsent& consent);
bool ChangeToCNT_RN001(const QString& path, int systems, ReplaceConsent& consent);
bool ChangeToCNT_RNcnt(const QString& path, int systems, ReplaceConsent& consent);

// Converts `source` and writes the CNT file to `cntPath` and the PAT, YTX
// and PRM files beside it under the same name, each through a temporary file.
bool ChangeToCNT_RN(const QString& cntPath, const RaynenFileSet& source, int systems,
                    ReplaceConsent& consent);

// The command: the dialog, then every source it names converted in turn, and
// one message that lists what was converted and what was not. True when at
// least one source was converted.
bool ExecuteChangeToCNT(QWidget* parent);

// One message: "Success" (or "Failure" when nothing was converted), then the
// files converted and those not converted.
void TellConversionResults(const QStringList& converted, const QStringList& failed);

}  // namespace velmar
