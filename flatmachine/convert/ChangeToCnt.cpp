/*
 * Turns another maker's machine files into CNT sets, from the dialog down to the files on disk.
 * ChangeToCNT sorts a source by its suffix: a pack is unpacked, a loose file is gathered with its
 * companions, and both routes end in one RaynenFileSet in memory. ChangeToCNT_RN then converts
 * that set, asks for consent and writes, in this order, so a source that fails to convert raises
 * no question. One ReplaceConsent serves a whole run, and a failed source does not stop the ones
 * after it.
 */
#include "flatmachine/convert/ChangeToCnt.h"

#include "compiler/hcd/HcdWholeFile.h"
#include "flatmachine/convert/ChangeToCntDlg.h"
#include "flatmachine/convert/ConversionSources.h"
#include "flatmachine/convert/RaynenConversion.h"
#include "language/LanguageHelper.h"
#include "platform/support/RegularFile.h"
#include "settings/boxes/Message.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace velmar {
namespace {

// No file of a knitting machine's set nears this.
constexpr qint64 kLargestSourceFile = kLargestUnpackedRaynenSet;
// Counts the dot: chopping 4 from "A.CNT" or "A.001" leaves "A". A source kind with a longer
// suffix could not share this length.
constexpr qsizetype kSourceSuffixLength = 4;

std::optional<cntfile::Bytes> ReadSourceFile(const QString& path) {
    const auto read = platform::readRegularFile(path, kLargestSourceFile);
    const QByteArray* bytes = std::get_if<QByteArray>(&read);
    if (bytes == nullptr) {
        return std::nullopt;
    }
    return cntfile::Bytes(bytes->begin(), bytes->end());
}

// The file beside `path` whose name is `path`'s stem with `suffix`, in any
// case: sets copied from the other maker's machines come in either.
std::optional<QString> Companion(const QString& path, QStringView suffix) {
    const QFileInfo source(path);
    const QString wanted = source.fileName().chopped(kSourceSuffixLength).append(suffix);
    const QDir folder = source.dir();
    // Goes through the listed names instead of testing one path, since a file system may tell case
    // apart: for "a.cnt" the wanted "a.PAT" also finds "A.pat". The name is returned as it stands
    // on disk, so it can be opened.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) {
            return folder.filePath(name);
        }
    }
    return std::nullopt;
}

QString Listed(const QStringList& paths) {
    QStringList names;
    for (const QString& path : paths) {
        names.append(QDir::toNativeSeparators(path));
    }
    return names.join(u'\n');
}

}  // namespace

bool ReplaceConsent::MayReplace(const QStringList& paths) {
    const auto existing = std::find_if(paths.begin(), paths.end(),
                                       [](const QString& path) { return QFileInfo::exists(path); });
    if (existing == paths.end()) {
        return true;
    }
    // A refusal is kept like an agreement: later sources whose targets exist are turned down
    // without a question, while those with no target on disk still pass above.
    if (!m_answer) {
        m_answer = prefsmith::MessageOkCancel(
            CLanguageHelper::GetLangString(
                u"Converted files replace files of the same name, such as %1. Replace them?"_qs)
                .arg(QDir::toNativeSeparators(*existing)));
    }
    return *m_answer;
}

bool ChangeToCNT(const QString& path, int systems, ReplaceConsent& consent) {
    if (path.endsWith(u".001", Qt::CaseInsensitive)) {
        return ChangeToCNT_RN001(path, systems, consent);
    }
    // The suffix alone is not enough, as the converted files carry ".CNT" too, so IsRaynenCntFile
    // has to agree before companions are looked for.
    return path.endsWith(u".CNT", Qt::CaseInsensitive) && IsRaynenCntFile(path) &&
           ChangeToCNT_RNcnt(path, systems, consent);
}

bool ChangeToCNT_RN001(const QString& path, int systems, ReplaceConsent& consent) {
    const std::optional<cntfile::Bytes> packed = ReadSourceFile(path);
    if (!packed) {
        return false;
    }
    const std::optional<RaynenFileSet> set = UnpackRaynenArchive(*packed);
    return set &&
           ChangeToCNT_RN(path.chopped(kSourceSuffixLength) + u".CNT"_qs, *set, systems, consent);
}

bool ChangeToCNT_RNcnt(const QString& path, int systems, ReplaceConsent& consent) {
    const std::optional<QString> pat = Companion(path, u".PAT");
    const std::optional<QString> yar = Companion(path, u".YAR");
    if (!pat || !yar) {
        return false;
    }
    RaynenFileSet set;
    // Pairs each path with the field it fills; one unreadable file gives up the whole set.
    for (const auto& [file, bytes] : std::array{
             std::pair{path, &set.cnt}, std::pair{*pat, &set.pat}, std::pair{*yar, &set.yar}}) {
        std::optional<cntfile::Bytes> read = ReadSourceFile(file);
        if (!read) {
            return false;
        }
        *bytes = std::move(*read);
    }
    // A missing PRM leaves the field empty and the set goes on, but one that is there and cannot
    // be read fails the set.
    if (const std::optional<QString> prm = Companion(path, u".PRM")) {
        std::optional<cntfile::Bytes> read = ReadSourceFile(*prm);
        if (!read) {
            return false;
        }
        set.prm = std::move(*read);
    }
    // The added "_H" keeps the results apart from the sources: "A.CNT" gives "A_H.CNT" and
    // "A_H.PAT", where the bare name would land on the files just read.
    return ChangeToCNT_RN(path.chopped(kSourceSuffixLength) + u"_H.CNT"_qs, set, systems, consent);
}

bool ChangeToCNT_RN(const QString& cntPath, const RaynenFileSet& source, int systems,
                    ReplaceConsent& consent) {
    const std::optional<ConvertedCntSet> converted = ChangeToCNT_RN(source, systems);
    if (!converted) {
        return false;
    }
    const QString base = cntPath.chopped(kSourceSuffixLength);
    // The pointers lead into `converted`, which has to outlive this array.
    const std::array<std::pair<QString, const cntfile::Bytes*>, 4> files{
        {{cntPath, &converted->cnt},
         {base + u".PAT"_qs, &converted->pat},
         {base + u".YTX"_qs, &converted->ytx},
         {base + u".PRM"_qs, &converted->prm}}};
    QStringList paths;
    for (const auto& file : files) {
        paths.append(file.first);
    }
    if (!consent.MayReplace(paths)) {
        return false;
    }
    return std::all_of(files.begin(), files.end(), [](const auto& file) {
        return compile::WriteWholeFile(file.first, *file.second);
    });
}

bool ExecuteChangeToCNT(QWidget* parent) {
    CChangeToCntDlg dialog(parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    ReplaceConsent consent;
    QStringList converted;
    QStringList failed;
    // Indexes run up from 0 until the dialog has no source left. Its System() is a radio index, so
    // 1 is added: 0 to 2 become 1 to 3 systems.
    for (int index = 0;; ++index) {
        const std::optional<QString> source = dialog.GetNextFile(index);
        if (!source) {
            break;
        }
        (ChangeToCNT(*source, dialog.System() + 1, consent) ? converted : failed).append(*source);
    }
    TellConversionResults(converted, failed);
    return !converted.isEmpty();
}

void TellConversionResults(const QStringList& converted, const QStringList& failed) {
    // One converted source is enough for "Success", even with failures listed below it. A run that
    // found no sources reads "Failure" with neither list.
    QString text =
        CLanguageHelper::GetLangString(converted.isEmpty() ? u"Failure"_qs : u"Success"_qs);
    if (!converted.isEmpty()) {
        text += u"\n\n"_qs + CLanguageHelper::GetLangString(u"Converted:"_qs) + u'\n' +
                Listed(converted);
    }
    if (!failed.isEmpty()) {
        text += u"\n\n"_qs + CLanguageHelper::GetLangString(u"Not converted:"_qs) + u'\n' +
                Listed(failed);
    }
    prefsmith::Message(text, QString(), prefsmith::MB_OK | prefsmith::MB_ICONINFORMATION);
}

}  // namespace velmar
