/*
 * Turns the XML text of a garment piece into a PlainweftPiece and sorts its outline by neck shape.
 * Reading builds a small element tree within fixed limits, then copies the fields out of it by
 * lower-case name. Classifying is a separate step on the finished piece: one pass adds up rows and
 * needles and counts the descents, after which closure, the straight bottom and the neck are
 * judged in that order.
 */
#include "flatmachine/craft/imports/PlainweftCraft.h"

#include "flatmachine/craft/imports/PlainweftWalk.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

namespace velmar {
namespace {

constexpr int kMostDepth = 8;
constexpr int kMostElements = 20000;

// An element with its name in lower case, its text and its children.
struct Element {
    QString name;
    QString text;
    std::vector<std::unique_ptr<Element>> children;

    // The first child named `name` (lower case).
    const Element* Child(QStringView childName) const {
        for (const auto& child : children) {
            if (child->name == childName) {
                return child.get();
            }
        }
        return nullptr;
    }
};

// The document's root element; nothing for malformed XML, a DTD, too deep a
// nesting or too many elements.
std::unique_ptr<Element> parseTree(QStringView text) {
    QXmlStreamReader reader(text.toString());
    std::unique_ptr<Element> root;
    std::vector<Element*> open;
    int elements = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
                return nullptr;
            case QXmlStreamReader::StartElement: {
                // The depth is taken before the new element is pushed. With the root as level one,
                // a ninth level refuses the whole document, and so does element 20001.
                if (static_cast<int>(open.size()) >= kMostDepth || ++elements > kMostElements) {
                    return nullptr;
                }
                auto element = std::make_unique<Element>();
                element->name = reader.name().toString().toLower();
                Element* added = element.get();
                if (open.empty()) {
                    root = std::move(element);
                } else {
                    open.back()->children.push_back(std::move(element));
                }
                open.push_back(added);
                break;
            }
            case QXmlStreamReader::EndElement:
                open.pop_back();
                break;
            case QXmlStreamReader::Characters:
                if (!open.empty()) {
                    open.back()->text += reader.text();
                }
                break;
            default:
                break;
        }
    }
    // The loop also ends on an error, so a tree broken off halfway has to be dropped here.
    if (reader.hasError()) {
        return nullptr;
    }
    return root;
}

// Leading white space, a sign and decimal digits up to the first other
// character; none gives 0, and a value past the int range stops at its end.
int toInteger(QStringView text) {
    const QByteArray latin = text.toLatin1();
    const long long value = std::strtoll(latin.constData(), nullptr, 10);
    // Clamping instead of cutting off bits lets the later range checks see an oversized value:
    // 4294967297 becomes the largest int, not 1.
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

void readInteger(const Element& parent, QStringView name, int& value) {
    // A missing child leaves `value` alone: header fields keep their defaults, and the point and
    // edge loops carry the previous entry's number on.
    if (const Element* child = parent.Child(name)) {
        value = toInteger(child->text);
    }
}

void readFlag(const Element& parent, QStringView name, bool& value) {
    if (const Element* child = parent.Child(name)) {
        value = child->text.compare(u"True", Qt::CaseInsensitive) == 0;
    }
}

// The points of `list` (AutoMarkers) whose elements are `item` (automarker);
// a missing X or Y keeps the previous point's.
std::vector<tagPlainweftMarker> readPoints(const Element* list, QStringView item, bool halves) {
    std::vector<tagPlainweftMarker> points;
    if (list == nullptr) {
        return points;
    }
    tagPlainweftMarker point;
    for (const auto& child : list->children) {
        if (child->name != item) {
            continue;
        }
        readInteger(*child, u"x", point.X);
        readInteger(*child, u"y", point.Y);
        // A symmetric piece is held as its left half, so X 12 becomes -12. A following point
        // without an X takes over the -12.
        if (halves && point.X > 0) {
            point.X = -point.X;
        }
        points.push_back(point);
    }
    return points;
}

bool withinStep(int value) {
    return value >= -kPlainweftMostStep && value <= kPlainweftMostStep;
}

}  // namespace

std::optional<PlainweftPiece> ReadPlainweftDocument(QStringView text) {
    if (text.size() > kPlainweftMostChars) {
        return std::nullopt;
    }
    const std::unique_ptr<Element> root = parseTree(text);
    if (root == nullptr || root->name != u"autopart") {
        return std::nullopt;
    }
    const Element* head = root->Child(u"autohead");
    const Element* body = root->Child(u"autobody");
    const Element* edges = root->Child(u"autoedges");
    if (head == nullptr || body == nullptr || edges == nullptr) {
        return std::nullopt;
    }
    PlainweftPiece piece;
    readInteger(*head, u"createdate", piece.CreateDate);
    readInteger(*head, u"createtime", piece.CreateTime);
    readInteger(*head, u"interfaceversion", piece.InterfaceVersion);
    readInteger(*head, u"plainweftversion", piece.PlainweftVersion);
    readFlag(*body, u"hasmidpin", piece.HasMidPin);
    readFlag(*body, u"symetry", piece.Symetry);
    readInteger(*body, u"bottomlength", piece.BottomLength);
    readInteger(*body, u"bodylength", piece.BodyLength);
    readInteger(*body, u"bottomtype", piece.BottomType);
    if (!withinStep(piece.BottomLength) || !withinStep(piece.BodyLength)) {
        return std::nullopt;
    }
    if (const Element* colors = root->Child(u"autocolors")) {
        piece.AutoColors = colors->text;
    }
    piece.markers = readPoints(root->Child(u"automarkers"), u"automarker", piece.Symetry);
    piece.holes = readPoints(root->Child(u"autoholes"), u"autohole", piece.Symetry);
    // Lives outside the loop so that an edge can state only what changes: after row 2, pin 1,
    // times 5, an edge holding just a pin of 0 reads as row 2, pin 0, times 5.
    tagPlainweftEdge edge;
    for (const auto& child : edges->children) {
        if (child->name != u"edge") {
            continue;
        }
        readInteger(*child, u"autorow", edge.AutoRow);
        readInteger(*child, u"autopin", edge.AutoPin);
        readInteger(*child, u"autotimes", edge.AutoTimes);
        readInteger(*child, u"automargin", edge.AutoMargin);
        if (!withinStep(edge.AutoRow) || !withinStep(edge.AutoPin) || edge.AutoTimes < 0 ||
            edge.AutoTimes > kPlainweftMostStep) {
            return std::nullopt;
        }
        piece.edges.push_back(edge);
    }
    return piece;
}

PlainweftShape ClassifyPlainweftEdges(const PlainweftPiece& piece) {
    if (piece.BottomLength % 2 != 0) {
        return PlainweftShape::NotStandard;
    }
    const std::vector<tagPlainweftEdge>& edges = piece.edges;
    PlainweftRun run;
    int descents = 0;
    std::int64_t rows = 0;
    // Starting a half with a middle needle at -1 lets its needle steps add up to 1 and still pass
    // the closing test below; without that needle a sum of 1 fails.
    std::int64_t needles = piece.HasMidPin && piece.Symetry ? -1 : 0;
    int flatWidth = 0;
    int neckBottom = 0;
    // A half climbs its side and at most comes down into the neck; a whole piece also comes down
    // its far side, one descent more.
    const int mostDescents = piece.Symetry ? 1 : 2;
    for (std::size_t index = 0; index < edges.size(); ++index) {
        const tagPlainweftEdge& edge = edges[index];
        if (edge.AutoRow < 0) {
            if (!run.Down()) {
                // A new descent is accepted only at full height: with 20 bottom and 300 body rows,
                // `rows` must be exactly 320 here. Further downward edges of the same descent skip
                // this test.
                if (!run.Up() || rows != piece.TotalRows() || ++descents > mostDescents) {
                    return PlainweftShape::NotStandard;
                }
            }
        } else if (edge.AutoRow > 0) {
            if (run.Down() && run.FlatFollowed()) {
                neckBottom = flatWidth;
            }
        } else if (run.Started() && index + 1 != edges.size()) {
            flatWidth = edge.AutoPin;
            // A flat inside the walk must be a single step, because flatWidth holds one AutoPin: 4
            // needles taken 3 times would be 12 wide but stored as 4.
            if (edge.AutoTimes != 1 || edge.AutoMargin != 0) {
                return PlainweftShape::NotStandard;
            }
        }
        run.Take(edge.AutoRow);
        rows += std::int64_t{edge.AutoRow} * edge.AutoTimes;
        if (rows < 0) {
            return PlainweftShape::NotStandard;
        }
        needles += std::int64_t{edge.AutoPin} * edge.AutoTimes;
    }
    // A whole outline must return to its starting point. A half must only not pass the centre
    // line: steps of -40 and 30 leave -10 and count as closed.
    if (piece.Symetry ? needles > 0 : (needles != 0 || rows != 0)) {
        return PlainweftShape::NotClosed;
    }
    // The bottom goes straight up from either end.
    const auto straightBottom = [&](auto first, auto last, int sign) {
        while (first != last && first->AutoRow == 0) {
            ++first;
        }
        std::int64_t sum = 0;
        // Edges count whole, so one of them must end exactly at the top of the bottom: for 20
        // rows, 12 and 8 pass, while 12 and 10 reach 22 and fail even without a needle step. A
        // bottom of 0 rows tests nothing.
        for (; first != last && sum != piece.BottomLength; ++first) {
            if (first->AutoPin != 0) {
                return false;
            }
            sum += sign * std::int64_t{first->AutoRow} * first->AutoTimes;
            if (sum > piece.BottomLength) {
                return false;
            }
        }
        return true;
    };
    // Read from the end, the far side's downward edges have negative rows, which the sign -1 turns
    // into a climb. A half has only its one side to test.
    if (!straightBottom(edges.begin(), edges.end(), 1) ||
        (!piece.Symetry && !straightBottom(edges.rbegin(), edges.rend(), -1))) {
        return PlainweftShape::NotStandard;
    }
    if (descents == (piece.Symetry ? 0 : 1)) {
        return PlainweftShape::NoNeck;
    }
    // neckBottom stays 0 when no flat lay between a descent and the climb after it, so a neck that
    // runs to a point counts as narrow.
    return neckBottom >= 2 ? PlainweftShape::WideNeck : PlainweftShape::NarrowNeck;
}

}  // namespace velmar
