#pragma once

// The set the compile makes from plain jersey of a given size, read back:
// its CNT and PAT bytes and the PAT canvas the PAT file paints.
#include "bench/support/CompiledSwatch.h"
#include "cntformat/PatFile.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <map>
#include <memory>

namespace vekbench {

inline cntfile::Bytes ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    return cntfile::Bytes(bytes.begin(), bytes.end());
}

// A compiled swatch's CNT bytes and its PAT file, with the PAT canvas that
// the file's lines paint, line 1 at the bottom.
struct ReplayInput {
    explicit ReplayInput(SwatchSize size) {
        const CompiledSwatch swatch(SwatchKind::Plain, size);
        if (const QString failure = swatch.Compile(); !failure.isEmpty()) {
            qFatal("the swatch does not compile: %s", qPrintable(failure));
        }
        cnt = ReadAll(swatch.Path(u"CNT"_qs));
        pat = ReadAll(swatch.Path(u"PAT"_qs));
        const std::optional<cntfile::PatFileView> view = cntfile::PatFileView::Of(pat);
        if (!view) {
            qFatal("the swatch has no PAT file");
        }
        const int lines = static_cast<int>(view->LineCount());
        canvas = QImage(static_cast<int>(size.needles), lines, QImage::Format_Indexed8);
        canvas.fill(0);
        for (int r = 1; r <= lines; ++r) {
            const cntfile::PatLine codes = *view->Line(static_cast<std::size_t>(r));
            std::copy_n(codes.begin(), std::min<std::size_t>(codes.size(), size.needles),
                        canvas.scanLine(lines - r));
        }
    }

    cntfile::Bytes cnt;
    cntfile::Bytes pat;
    QImage canvas;
};

// Compiled at the first use, so that a filtered run compiles only what it runs.
inline const ReplayInput& Jersey(SwatchSize size) {
    static std::map<std::uint32_t, std::unique_ptr<ReplayInput>> inputs;
    std::unique_ptr<ReplayInput>& input = inputs[size.rows];
    if (!input) {
        input = std::make_unique<ReplayInput>(size);
    }
    return *input;
}

}  // namespace vekbench
