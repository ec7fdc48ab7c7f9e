#include "flatmachine/craft/imports/B2hCraftImport.h"

#include "flatmachine/craft/CraftCxFields.h"
#include "platform/codepage/CodePage.h"

#include <QStringList>

#include <limits>
#include <optional>

namespace velmar {
namespace {

// The section headers, by part, and the end of the data.
constexpr std::array<QStringView, PartCount> kHeaders{u"左身数据", u"右身数据", u"左领数据",
                                                      u"右领数据"};
constexpr QStringView kEnd = u"END";
constexpr int kEndOfData = PartCount;

// Leading white space, a sign and decimal digits up to the first other
// character; none gives 0, and a value past the int range stops at its end.
int readInteger(QStringView line) {
    qsizetype at = 0;
    while (at < line.size() && line[at].isSpace()) {
        ++at;
    }
    bool negative = false;
    if (at < line.size() && (line[at] == u'-' || line[at] == u'+')) {
        negative = line[at] == u'-';
        ++at;
    }
    std::int64_t value = 0;
    constexpr std::int64_t most = std::numeric_limits<int>::max();
    for (; at < line.size() && line[at] >= u'0' && line[at] <= u'9'; ++at) {
        value = std::min(value * 10 + (line[at].unicode() - u'0'), most + 1);
    }
    value = negative ? -value : std::min(value, most);
    return static_cast<int>(std::max<std::int64_t>(value, std::numeric_limits<int>::min()));
}

// Leading white space, then the longest decimal number: sign, digits, point,
// digits and an exponent; none gives 0.
double readFloating(QStringView line) {
    qsizetype at = 0;
    while (at < line.size() && line[at].isSpace()) {
        ++at;
    }
    const qsizetype start = at;
    const auto digits = [&] {
        const qsizetype from = at;
        while (at < line.size() && line[at] >= u'0' && line[at] <= u'9') {
            ++at;
        }
        return at > from;
    };
    if (at < line.size() && (line[at] == u'-' || line[at] == u'+')) {
        ++at;
    }
    bool any = digits();
    if (at < line.size() && line[at] == u'.') {
        ++at;
        any = digits() || any;
    }
    if (!any) {
        return 0.0;
    }
    const qsizetype mantissaEnd = at;
    if (at < line.size() && (line[at] == u'e' || line[at] == u'E')) {
        ++at;
        if (at < line.size() && (line[at] == u'-' || line[at] == u'+')) {
            ++at;
        }
        if (!digits()) {
            at = mantissaEnd;
        }
    }
    return line.sliced(start, at - start).toDouble();
}

// The lines of the text, one after the other, with their double quotes
// removed; nothing past the last one.
class B2hLines {
public:
    explicit B2hLines(QByteArrayView file) : m_lines(platform::decodeAnsi(file).split(u'\n')) {
        if (!m_lines.isEmpty() && m_lines.last().isEmpty()) {
            m_lines.removeLast();  // the text's closing line break
        }
    }

    std::optional<QString> Next() {
        if (m_next >= m_lines.size()) {
            return std::nullopt;
        }
        QString line = m_lines[m_next++];
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        return line.remove(u'"');
    }

private:
    QStringList m_lines;
    qsizetype m_next = 0;
};

// The section a header line opens, the end of the data, or nothing for a row.
std::optional<int> headerOf(const QString& line) {
    for (int part = 0; part < PartCount; ++part) {
        if (line.compare(kHeaders[static_cast<std::size_t>(part)], Qt::CaseInsensitive) == 0) {
            return part;
        }
    }
    if (line.compare(kEnd, Qt::CaseInsensitive) == 0) {
        return kEndOfData;
    }
    return std::nullopt;
}

// The file counts a neck's needles the other way round; the most negative
// count has no opposite and takes the largest.
int NeckNeedles(int value) {
    return value == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -value;
}

// The six lines after a row's Revolution; nothing when the text ends first.
std::optional<tagCraftCx10DataRow> readRow(B2hLines& lines, double revolutions, int section,
                                           int knitMode) {
    std::array<int, 6> values{};
    for (int& value : values) {
        const std::optional<QString> line = lines.Next();
        if (!line) {
            return std::nullopt;
        }
        value = readInteger(*line);
    }
    const bool body = section == PartLeftBody || section == PartRightBody;
    tagCraftCx10DataRow row;
    row.revolutions = revolutions;
    row.Needle = body ? values[0] : NeckNeedles(values[0]);
    row.Times = values[1];
    row.Margin = values[2];
    row.HideNeedles = values[3];
    row.ValidNeedles = values[4];
    if (body) {
        row.Other = values[5];
        row.Knit = knitMode;
    }
    return row;
}

// Reads the rows of `section` into `craft` and gives the section that
// follows, or kEndOfData.
int readSection(B2hLines& lines, int section, int knitMode, B2hCraft& craft) {
    std::vector<tagCraftCx10DataRow> rows;
    int next = kEndOfData;
    for (;;) {
        std::optional<QString> line = lines.Next();
        if (!line || line->remove(u' ').isEmpty()) {
            break;
        }
        if (const std::optional<int> header = headerOf(*line)) {
            next = *header;
            break;
        }
        const std::optional<tagCraftCx10DataRow> row =
            readRow(lines, readFloating(*line), section, knitMode);
        if (!row) {
            break;
        }
        if (row->IsKnittable() && static_cast<int>(rows.size()) < kCraftCxMaxRows) {
            rows.push_back(*row);
        }
    }
    if (!rows.empty()) {
        craft.parts[static_cast<std::size_t>(section)] = std::move(rows);
    }
    return next;
}

}  // namespace

void B2hCraft::ApplyTo(tagCraftCxFields& fields) const {
    int* const targets[kHeaderLines] = {
        &fields.StartNeedles, &fields.NeedlesOffset, &fields.MiddleNeedles, &fields.LeftNeedles,
        &fields.RightNeedles, &fields.NeckOffset,    &fields.RibbingKind,   &fields.RibbingSide,
        &fields.Ribbings,     &fields.NeckKind,      &fields.SymmetryBody,  &fields.SymmetryNeck};
    for (std::size_t line = 0; line < header.size(); ++line) {
        *targets[line] = header[line];
    }
    if (fields.NeckKind < tagCraftCxFields::VNeck || fields.NeckKind > tagCraftCxFields::Sleeve) {
        fields.NeckKind = -1;
    }
    fields.SymmetryBody = fields.SymmetryBody != 0 ? 1 : 0;
    fields.SymmetryNeck = fields.SymmetryNeck != 0 ? 1 : 0;
}

B2hCraft ReadB2hCraft(QByteArrayView file, int knitMode) {
    B2hLines lines(file);
    B2hCraft craft;
    for (int& value : craft.header) {
        const std::optional<QString> line = lines.Next();
        if (!line) {
            return craft;
        }
        value = readInteger(*line);
    }
    for (int section = PartLeftBody; section != kEndOfData;) {
        section = readSection(lines, section, knitMode, craft);
    }
    return craft;
}

}  // namespace velmar
