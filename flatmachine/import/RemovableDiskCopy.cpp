#include "flatmachine/DocumentPath.h"
#include "flatmachine/VelmarType.h"
#include "language/LanguageHelper.h"
#include "machinebase/files/PatternFileSet.h"
#include "settings/boxes/Message.h"
#include "utility/files/FileWrite.h"
#include "utility/files/StagedCopy.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace velmar {
namespace {

// The machine files the controller reads; the yarn file only when it holds
// anything.
constexpr std::array<QStringView, 3> kMachineFiles{u".CNT", u".PAT", u".PRM"};
constexpr QStringView kYarnFile = u".YTX";
// Everything of a pattern, in copy order.
constexpr std::array<QStringView, 16> kAllFiles{
    u".VEK", u".BMP", u".INA", u".OPT", u".YSY", u".PAT", u".CNT", u".PRM",
    u".UWD", u".1X1", u".PXP", u".JQD", u".SET", u".YTX", u".WOK", u".HCD",
};

// The files of one send: the pattern's beside its document and their
// namesakes in the root of the volume. They are sent as one save and one
// compile left them: what a save or compile that stopped half way left is put
// right first, and neither replaces them while they are copied.
class SendFiles {
public:
    SendFiles(const QString& documentPath, QString drivePath)
        : m_source(CompileFileBase(documentPath)) {
        if (!drivePath.endsWith(u'/')) {
            drivePath += u'/';
        }
        m_target = drivePath + QFileInfo(m_source).fileName();
    }

    QString source(QStringView suffix) const { return QString(m_source).append(suffix); }
    QString target(QStringView suffix) const { return QString(m_target).append(suffix); }

    // True when none of the targets exists or the user lets them be replaced.
    template <typename Suffixes>
    bool mayReplace(const Suffixes& suffixes) const {
        const bool anyExists = std::any_of(suffixes.begin(), suffixes.end(), [this](QStringView s) {
            return QFileInfo::exists(target(s));
        });
        return !anyExists || prefsmith::MessageOkCancel(u"file is exist! override?"_qs);
    }

    // The yarn file goes only when it holds anything.
    bool sends(QStringView suffix) const {
        const QFileInfo file(source(suffix));
        return file.isFile() && (suffix != kYarnFile || file.size() > 0);
    }

private:
    QString m_source;
    QString m_target;
};

void TellFailedFiles(const QStringList& targets) {
    QStringList names;
    for (const QString& target : targets) {
        names.append(QFileInfo(target).fileName());
    }
    prefsmith::Message(CLanguageHelper::GetLangString(u"These files could not be copied:\n%1"_qs)
                           .arg(names.join(u'\n')));
}

}  // namespace

bool CVelmarType::DoSendMachineFilesToRemovableDisk(QWidget* /*parent*/,
                                                    const QString& documentPath,
                                                    const QString& drivePath) {
    const std::unique_ptr<platform::PatternLock> reading =
        stitchbed::PatternFileSet::holdForReading(documentPath);
    const SendFiles files(documentPath, drivePath);
    if (!std::all_of(kMachineFiles.begin(), kMachineFiles.end(),
                     [&files](QStringView suffix) { return files.sends(suffix); })) {
        prefsmith::Message(u"please compile first"_qs);
        return false;
    }
    const std::array<QStringView, 4> targets{kMachineFiles[0], kMachineFiles[1], kMachineFiles[2],
                                             kYarnFile};
    if (!files.mayReplace(targets)) {
        return false;
    }
    // Nothing on the disk changes until every file has been copied whole, so
    // that the controller never finds a mixed set.
    handykit::StagedCopy copy;
    for (const QStringView suffix : targets) {
        if (files.sends(suffix) && !copy.stage(files.source(suffix), files.target(suffix))) {
            prefsmith::Message(u"failed"_qs);
            return false;
        }
    }
    if (const QStringList failed = copy.commit(); !failed.isEmpty()) {
        TellFailedFiles(failed);
        return false;
    }
    if (!files.sends(kYarnFile)) {
        handykit::RemoveFile(files.target(kYarnFile));
    }
    return true;
}

bool CVelmarType::DoSendAllFilesToRemovableDisk(QWidget* /*parent*/, const QString& documentPath,
                                                const QString& drivePath) {
    const std::unique_ptr<platform::PatternLock> reading =
        stitchbed::PatternFileSet::holdForReading(documentPath);
    const SendFiles files(documentPath, drivePath);
    if (!files.mayReplace(kAllFiles)) {
        return false;
    }
    handykit::StagedCopy copy;
    QStringList failed;
    for (const QStringView suffix : kAllFiles) {
        if (!files.sends(suffix)) {
            // No earlier file stays beside the new ones as if it belonged to them.
            handykit::RemoveFile(files.target(suffix));
        } else if (!copy.stage(files.source(suffix), files.target(suffix))) {
            handykit::RemoveFile(files.target(suffix));
            failed.append(files.target(suffix));
        }
    }
    failed.append(copy.commit());
    if (!failed.isEmpty()) {
        TellFailedFiles(failed);
        return false;
    }
    return true;
}

}  // namespace velmar
