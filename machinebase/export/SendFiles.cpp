#include "language/LanguageHelper.h"
#include "machinebase/StitchbedType.h"
#include "platform/presenter/MessagePresenter.h"
#include "settings/boxes/Message.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace stitchbed {
namespace {

constexpr QStringView kPatternSuffix = u".VEK";
// Anything shorter cannot name a file with its extension.
constexpr qsizetype kShortestPath = 4;

QString withForwardSlashes(QString path) {
    path.replace(u'\\', u'/');
    return path;
}

std::filesystem::path nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// One folder, however it is spelt: the same clean absolute path, or two names
// that the file system leads to one folder (through a link, or on a volume
// that ignores case).
bool isSameFolder(const QString& a, const QString& b) {
    if (QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
        QDir::cleanPath(QFileInfo(b).absoluteFilePath())) {
        return true;
    }
    std::error_code error;
    return std::filesystem::equivalent(nativePath(a), nativePath(b), error);
}

// A saved pattern document is sent from where it lies; an unsaved pattern
// from where its machine files were last compiled.
bool sendToCustom(CStitchbedType& machine, QWidget* parent, const QString& file,
                  const QString& compileName, bool all) {
    const bool isPattern =
        file.size() > kShortestPath && file.endsWith(kPatternSuffix, Qt::CaseInsensitive);
    const QString& path = isPattern ? file : compileName;
    if (path.size() > kShortestPath) {
        return machine.DoSendFilesTo(parent, path, all);
    }
    prefsmith::Message(u"please save first"_qs);
    return false;
}

}  // namespace

bool CStitchbedType::DoSendMachineFilesToCustom(QWidget* parent, const QString& file) {
    return sendToCustom(*this, parent, file, m_strCompileName, false);
}

bool CStitchbedType::DoSendAllFilesToCustom(QWidget* parent, const QString& file) {
    return sendToCustom(*this, parent, file, m_strCompileName, true);
}

bool CStitchbedType::DoSendFilesTo(QWidget* parent, const QString& file, bool all) {
    const QString sourceFolder = QFileInfo(withForwardSlashes(file)).absolutePath();
    QString folder = withForwardSlashes(platform::presentFileDialog(
        {platform::FileDialogKind::Folder,
         {},
         {},
         CLanguageHelper::GetLangString(u"please select destination path"_qs)}));
    if (folder.isEmpty()) {
        return false;
    }
    if (isSameFolder(folder, sourceFolder)) {
        return true;
    }
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    return all ? DoSendAllFilesToRemovableDisk(parent, file, folder)
               : DoSendMachineFilesToRemovableDisk(parent, file, folder);
}

}  // namespace stitchbed
