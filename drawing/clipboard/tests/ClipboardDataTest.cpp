/*
 * Checks both clipboard forms at the byte level and through their readers. The range tests write a
 * clip from a small canvas, take the bytes apart with an ArchiveReader and read the clip back; the
 * object tests do the same for a list of shapes. Damaged input is made by cutting good data short
 * or by building lists by hand, and must end in an ArchiveError.
 */
#include "drawing/clipboard/ClipboardData.h"
#include "drawing/objects/DrawPoly.h"
#include "drawing/objects/DrawRange.h"
#include "drawing/objects/DrawRect.h"
#include "drawing/objects/DrawText.h"
#include "drawing/tests/DrawFixture.h"
#include "platform/archive/Archive.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <typeindex>

#include <typeinfo>

namespace {

// The class an object was made as.
std::type_index DynamicType(const sketchkit::CDrawObj& object) {
    // For a reference to a polymorphic class, typeid gives the class of the actual object, not
    // CDrawObj.
    return typeid(object);
}

using platform::ArchiveError;
using platform::ArchiveReader;
using platform::ArchiveWriter;
using platform::Rect;
using sketchkit::CDrawObj;
using sketchkit::CDrawPoly;
using sketchkit::CDrawRange;
using sketchkit::CDrawRect;
using sketchkit::CDrawText;

class ClipboardData : public StartedStore {
protected:
    ClipboardData() {
        // One marked cell, colour 2 at column 3, row 2, lets a test tell whether the copied cells
        // come from the right place.
        m_document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {8, 6});
        m_document.m_canvases.front()->pBitmap->setPixel(3, 2, 2);
    }

    // The document takes ownership, so the returned reference is good only while the object stays
    // in m_document.
    CDrawRange& addRange(const Rect& cells) {
        return static_cast<CDrawRange&>(
            *m_document.Add(std::make_unique<CDrawRange>(cells, Rect{0, 0, 8, 6}), 0, -1));
    }

    drawtest::TestDocument m_document;
};

TEST_F(ClipboardData, TheRangeFormLeadsWithTheReferenceAndItsOffsetThenTheRange) {
    // Drawn from its lower right: the offset is taken from the normalised
    // top-left corner.
    const CDrawRange& range = addRange({5, 4, 2, 2});
    // The corners normalise to columns 2 to 4 and rows 2 to 3, so cell (4, 3) lies (2, 1) from the
    // top-left.
    const QByteArray data = sketchkit::WriteRangeClip({4, 3}, range);

    ArchiveReader reader(data);
    EXPECT_EQ(reader.readI32(), 4);
    EXPECT_EQ(reader.readI32(), 3);
    EXPECT_EQ(reader.readI32(), 2);
    EXPECT_EQ(reader.readI32(), 1);
    ArchiveWriter body;
    range.Serialize(body);
    // Past the 16 header bytes, the clip must equal the range's own archive form byte for byte.
    EXPECT_EQ(data.sliced(reader.position()), body.data());

    const sketchkit::RangeClip clip = sketchkit::ReadRangeClip(data, &m_document);
    EXPECT_EQ(clip.copyFillOffset, QPoint(2, 1));
    ASSERT_EQ(clip.image.size(), QSize(3, 2));
    // Canvas cell (3, 2) less the top-left corner (2, 2) is image pixel (1, 0).
    EXPECT_EQ(clip.image.pixel(1, 0), drawtest::kItemColors[2]);
}

TEST_F(ClipboardData, ACopyWithoutAReferenceCellLeavesNoCopyFillOffset) {
    const QByteArray data = sketchkit::WriteRangeClip({-1, -1}, addRange({2, 2, 5, 4}));
    ArchiveReader reader(data);
    EXPECT_EQ(reader.readI32(), -1);
    EXPECT_EQ(reader.readI32(), -1);
    // The offset is still computed from the -1 marks, -1 - 2 = -3, so the sign of a missing
    // reference is the -1 pair, not the offset.
    EXPECT_EQ(reader.readI32(), -3);
    EXPECT_EQ(reader.readI32(), -3);
    EXPECT_EQ(sketchkit::ReadRangeClip(data, &m_document).copyFillOffset, std::nullopt);
}

TEST_F(ClipboardData, ADamagedRangeFormIsRefusedWhole) {
    const QByteArray data = sketchkit::WriteRangeClip({1, 1}, addRange({2, 2, 5, 4}));
    // Nothing at all, three of the four leading int32 values, and everything but the last byte.
    for (const qsizetype cut : {qsizetype{0}, qsizetype{12}, data.size() - 1}) {
        EXPECT_THROW(sketchkit::ReadRangeClip(data.first(cut), &m_document), ArchiveError) << cut;
    }
}

TEST_F(ClipboardData, TheObjectFormTagsEachClassOnceAndReadsBackItsObjects) {
    CDrawRect ellipse({1, 1, 4, 3}, CDrawRect::kEllipse);
    CDrawText text({0, 0, 5, 2});
    CDrawRect square({2, 2, 3, 3});
    CDrawPoly poly({0, 0, 2, 2});
    poly.AddPoint({0, 0}, false, nullptr);
    poly.AddPoint({2, 2}, false, nullptr);
    const QByteArray data = sketchkit::WriteObjectClip({&ellipse, &text, &square, &poly});

    ArchiveReader reader(data);
    EXPECT_EQ(reader.readU16(), 4);
    EXPECT_EQ(reader.readU16(), 0xFFFF);  // a new class
    EXPECT_EQ(reader.readU16(), 0);       // schema
    EXPECT_EQ(reader.readU16(), 9);
    EXPECT_EQ(reader.readBytes(9), "CDrawRect");

    const auto objects = sketchkit::ReadObjectClip(data, &m_document);
    ASSERT_EQ(objects.size(), 4U);
    EXPECT_EQ(DynamicType(*objects[0]), std::type_index(typeid(CDrawRect)));
    EXPECT_EQ(static_cast<const CDrawRect&>(*objects[0]).GetKind(), CDrawRect::kEllipse);
    EXPECT_EQ(objects[0]->GetRect(), ellipse.GetRect());
    EXPECT_EQ(DynamicType(*objects[1]), std::type_index(typeid(CDrawText)));
    // The second rectangle refers to its class by index 1.
    EXPECT_EQ(DynamicType(*objects[2]), std::type_index(typeid(CDrawRect)));
    EXPECT_EQ(objects[2]->GetRect(), square.GetRect());
    EXPECT_EQ(static_cast<const CDrawPoly&>(*objects[3]).GetPointCount(), 2);
}

TEST_F(ClipboardData, AnObjectListTheWriterCannotHaveMadeIsRefused) {
    CDrawRect square({2, 2, 3, 3});
    ArchiveWriter object;
    square.Serialize(object);
    // Writes the given 16-bit words, a class name and then a complete rectangle, so that a case
    // fails through its head and not for want of object bytes, unless it is cut afterwards.
    const auto list = [&](std::initializer_list<std::uint16_t> head, QByteArrayView name) {
        ArchiveWriter writer;
        for (const std::uint16_t word : head) {
            writer.writeU16(word);
        }
        writer.writeBytes(name);
        writer.writeBytes(object.data());
        return writer.data();
    };
    struct Case {
        const char* name;
        QByteArray data;
    };
    // A count of 0xFFFF announces a 32-bit count, here 0x7FFFFFFF. The last case keeps 20 bytes: 8
    // of head, 9 of name and 3 of the rectangle.
    for (const Case& c : {
             Case{"unknown class", list({1, 0xFFFF, 0, 7}, "CObject")},
             Case{"class of another schema", list({1, 0xFFFF, 1, 9}, "CDrawRect")},
             Case{"class name too long", list({1, 0xFFFF, 0, 64}, QByteArray(64, 'C'))},
             Case{"class index never given", list({1, 0x8001}, {})},
             Case{"null object", list({1, 0}, {})},
             Case{"object referenced twice", list({1, 2}, {})},
             Case{"more objects than bytes", list({0xFFFF}, "\xFF\xFF\xFF\x7F")},
             Case{"object cut short", list({1, 0xFFFF, 0, 9}, "CDrawRect").first(20)},
         }) {
        EXPECT_THROW(sketchkit::ReadObjectClip(c.data, &m_document), ArchiveError) << c.name;
    }
}

}  // namespace
