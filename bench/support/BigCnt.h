#pragma once

// A CNT file of 40 000 pages of 2000 needles beside a compiled jersey
// swatch: the swatch's pages taken in turn, of which the last alone uses PAT
// line kLastPagesLine. Made once a process; and the "View CNT" page with it
// loaded.
#include "bench/support/CompiledSwatch.h"
#include "cntformat/CntFile.h"
#include "flatmachine/cntview/ActionView.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <vector>

namespace vekbench {

inline constexpr SwatchSize kBigCntSwatch{2000, 10000};
inline constexpr std::size_t kBigCntPages = 40000;
inline constexpr std::uint16_t kLastPagesLine = 16383;

// The big file beside the compiled swatch, whose last page alone uses PAT
// line kLastPagesLine.
struct BigCnt {
    CompiledSwatch swatch{SwatchKind::Plain, kBigCntSwatch};
    QString path;
    QByteArray bytes;
};

inline const BigCnt& Big() {
    static const std::unique_ptr<BigCnt> big = [] {
        auto made = std::make_unique<BigCnt>();
        if (const QString failure = made->swatch.Compile(); !failure.isEmpty()) {
            qFatal("the swatch does not compile: %s", qPrintable(failure));
        }
        QFile compiled(made->swatch.Path(u"CNT"_qs));
        if (!compiled.open(QIODevice::ReadOnly)) {
            qFatal("no CNT file");
        }
        const QByteArray read = compiled.readAll();
        std::optional<cntfile::CntFile> file =
            cntfile::ReadCntFile({reinterpret_cast<const std::uint8_t*>(read.constData()),
                                  static_cast<std::size_t>(read.size())});
        if (!file || file->pages.empty()) {
            qFatal("the CNT file holds no page");
        }
        std::vector<cntfile::tagPellokCntPage> pages;
        pages.reserve(kBigCntPages);
        for (std::size_t i = 0; i < kBigCntPages; ++i) {
            pages.push_back(file->pages[i % file->pages.size()]);
            pages.back().end = 0;
        }
        pages.back().end = 1;
        pages.back().systems[0].front.patLine = kLastPagesLine;
        file->pages = std::move(pages);
        cntfile::Bytes bytes = *cntfile::WriteCntFile(*file);
        cntfile::CompleteCntHeader(bytes);
        made->bytes = QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                 static_cast<qsizetype>(bytes.size()));
        made->path = made->swatch.Path(u"BIG.CNT"_qs);
        WriteFile(made->path, made->bytes);
        return made;
    }();
    return *big;
}

// A page with the big file loaded.
class LoadedPage {
public:
    LoadedPage() { page.LoadCntFile(Big().path, false, false); }
    velmar::CActionView page;
};

}  // namespace vekbench
