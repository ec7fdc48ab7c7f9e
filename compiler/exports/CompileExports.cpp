/*
 * Turns plain C calls into calls on CCompileImpl, so callers need only UTF-16 pointers and a fixed
 * record. Each call answers 0 for a null pointer, converts the path to a QString and passes on the
 * library's 1 or 0. CP_1 fills the record; CP_2 reads back from it just the three texts that can
 * be rewritten.
 */
#include "compiler/exports/CompileExports.h"

#include "compiler/exports/CompileImpl.h"
#include "compiler/hcd/HcdThumbnail.h"

#include <QString>

#include <algorithm>
#include <iterator>
#include <span>

namespace {

// At most a character fewer than the array, so a cleared record keeps a
// terminator.
void copyText(std::span<char16_t> array, const QString& text) {
    compile::CopyTextToArray(array, array.size() - 1, text);
}

// The text of an array up to its first NUL, never past its end.
QString textOf(std::span<const char16_t> array) {
    const auto end = std::find(array.begin(), array.end(), u'\0');
    // The length is passed because a text that fills its array has no NUL: 33 characters in text3
    // give a length of 33.
    return QString::fromUtf16(array.data(), std::distance(array.begin(), end));
}

}  // namespace

extern "C" {

int CP_1(const char16_t* path, tagHcdSummaryRecord* summary) {
    if (path == nullptr || summary == nullptr) {
        return 0;
    }
    compile::tagHcdSummaryInfo info;
    // The record is written only after this succeeds, so a failed read leaves it as the caller
    // passed it.
    if (compile::CCompileImpl::CF_3(QString::fromUtf16(path), info) == 0) {
        return 0;
    }
    summary->version = info.version;
    summary->modificationCount = info.modificationCount;
    copyText(summary->text1, info.texts[0]);
    copyText(summary->text2, info.texts[1]);
    copyText(summary->text3, info.texts[2]);
    copyText(summary->text4, info.texts[3]);
    copyText(summary->text5, info.texts[4]);
    // Callers find a value by its position, so the order is fixed. The 13 entries must match
    // values[13], as std::copy checks no bounds.
    const std::uint32_t values[] = {info.creationDate,  info.creationTime,    info.lastWriteDate,
                                    info.lastWriteTime, info.knittingSystems, info.value612,
                                    info.cntPageCount,  info.value620,        info.firstPatWord,
                                    info.secondPatWord, info.value632,        info.value636,
                                    info.value640};
    std::copy(std::begin(values), std::end(values), summary->values);
    return 1;
}

int CP_2(const char16_t* path, const tagHcdSummaryRecord* summary) {
    if (path == nullptr || summary == nullptr) {
        return 0;
    }
    compile::tagHcdModifyInfo modify;
    modify.text3 = textOf(summary->text3);
    modify.text4 = textOf(summary->text4);
    modify.text5 = textOf(summary->text5);
    return compile::CCompileImpl::CF_4(QString::fromUtf16(path), modify);
}

int CP_3(const char16_t* path) {
    if (path == nullptr) {
        return 0;
    }
    compile::tagHcdBufferInfo output;
    const compile::tagMachineCompileParameter options;
    const compile::tagBuildHcdInfo build{.keepSectioned = 1};
    return compile::CCompileImpl::CF_7(QString::fromUtf16(path), output, options, build);
}
}
