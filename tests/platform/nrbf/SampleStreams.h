#pragma once
// Hand-built streams that use the format's freedoms: records in varied order, forward and
// backward references, metadata reuse, null runs, untyped classes, libraries announced
// inside values, and every primitive type and array record.

#include "Bytes.h"

namespace nrbf_test {

using platform::nrbf::BinaryType;
using platform::nrbf::PrimitiveType;
using platform::nrbf::RecordType;

inline unsigned bt(BinaryType t) {
    return static_cast<unsigned>(t);
}
inline unsigned pt(PrimitiveType t) {
    return static_cast<unsigned>(t);
}

// Root "Box" (1) with a string and a reference to it, raw primitives, an in-place enumeration
// value and a forward reference to an object array (4) whose items are a forward reference to
// an untyped "Part" (5), null runs and an in-place value reusing the enumeration's metadata.
inline Bytes graphStream() {
    Bytes b;
    b.header(1);
    b.record(RecordType::BinaryLibrary).i32(2).str("Game, Version=1.0.0.0");
    b.record(RecordType::ClassWithMembersAndTypes).i32(1).str("Box").i32(6);
    b.str("label").str("again").str("size").str("weight").str("kind").str("parts");
    b.u8(bt(BinaryType::String)).u8(bt(BinaryType::String)).u8(bt(BinaryType::Primitive));
    b.u8(bt(BinaryType::Primitive)).u8(bt(BinaryType::Class)).u8(bt(BinaryType::ObjectArray));
    b.u8(pt(PrimitiveType::Int32)).u8(pt(PrimitiveType::Single)).str("Kind").i32(2);
    b.i32(2);  // library of Box
    b.record(RecordType::BinaryObjectString).i32(3).str("crate \xc3\xbc");
    b.record(RecordType::MemberReference).i32(3);
    b.i32(7).f32(2.5f);
    b.record(RecordType::ClassWithMembersAndTypes).i32(-1).str("Kind").i32(1).str("value__");
    b.u8(bt(BinaryType::Primitive)).u8(pt(PrimitiveType::Int32)).i32(2).i32(4);
    b.record(RecordType::MemberReference).i32(4);
    b.record(RecordType::ArraySingleObject).i32(4).i32(6);
    b.record(RecordType::MemberReference).i32(5);
    b.record(RecordType::ObjectNullMultiple256).u8(2);
    b.record(RecordType::ObjectNull);
    b.record(RecordType::ClassWithId).i32(-2).i32(-1).i32(9);
    b.record(RecordType::ObjectNullMultiple).i32(1);
    b.record(RecordType::BinaryLibrary).i32(6).str("Other");
    b.record(RecordType::ClassWithMembers).i32(5).str("Part").i32(2).str("mass").str("tag").i32(6);
    b.record(RecordType::MemberPrimitiveTyped).u8(pt(PrimitiveType::Double)).f64(1.25);
    b.record(RecordType::BinaryLibrary).i32(7).str("Third");
    b.record(RecordType::SystemClassWithMembersAndTypes).i32(8).str("Pair").i32(1).str("a");
    b.u8(bt(BinaryType::Primitive)).u8(pt(PrimitiveType::Int16)).i16(3);
    b.end();
    return b;
}

// Root "All" (1): one raw member of every primitive type, then a rectangular Int32 array, a
// single-dimension string array with a lower bound, a string array and a byte array.
inline Bytes primitivesStream() {
    Bytes b;
    b.header(1);
    const PrimitiveType types[] = {
        PrimitiveType::Boolean, PrimitiveType::Byte,     PrimitiveType::Char,
        PrimitiveType::Decimal, PrimitiveType::Double,   PrimitiveType::Int16,
        PrimitiveType::Int32,   PrimitiveType::Int64,    PrimitiveType::SByte,
        PrimitiveType::Single,  PrimitiveType::TimeSpan, PrimitiveType::DateTime,
        PrimitiveType::UInt16,  PrimitiveType::UInt32,   PrimitiveType::UInt64};
    b.record(RecordType::SystemClassWithMembersAndTypes).i32(1).str("All").i32(19);
    for (const PrimitiveType t : types)
        b.str("p" + std::to_string(pt(t)));
    b.str("grid").str("offsets").str("strings").str("bytes");
    for (std::size_t i = 0; i < std::size(types); ++i)
        b.u8(bt(BinaryType::Primitive));
    b.u8(bt(BinaryType::PrimitiveArray)).u8(bt(BinaryType::ObjectArray));
    b.u8(bt(BinaryType::StringArray)).u8(bt(BinaryType::PrimitiveArray));
    for (const PrimitiveType t : types)
        b.u8(pt(t));
    b.u8(pt(PrimitiveType::Int32)).u8(pt(PrimitiveType::Byte));
    // Values in the order of the types above.
    b.u8(1).u8(200).u8(0xc3).u8(0xa9).str("12.5").f64(-0.5).i16(-2).i32(-3).i64(-4).u8(0xfb);
    b.f32(0.1f).i64(600000000).i64(0x48d1234567890000).i16(9).i32(10).i64(11);
    b.record(RecordType::MemberReference).i32(2);
    b.record(RecordType::MemberReference).i32(3);
    b.record(RecordType::MemberReference).i32(4);
    b.record(RecordType::MemberReference).i32(5);
    b.record(RecordType::BinaryArray).i32(2).u8(2).i32(2).i32(2).i32(3);
    b.u8(bt(BinaryType::Primitive)).u8(pt(PrimitiveType::Int32));
    for (int i = 0; i < 6; ++i)
        b.i32(i * 10);
    b.record(RecordType::BinaryArray).i32(3).u8(3).i32(1).i32(2).i32(5).u8(bt(BinaryType::String));
    b.record(RecordType::BinaryObjectString).i32(6).str("five");
    b.record(RecordType::ObjectNull);
    b.record(RecordType::ArraySingleString).i32(4).i32(2);
    b.record(RecordType::MemberReference).i32(6);
    b.record(RecordType::BinaryObjectString).i32(7).str("");
    b.record(RecordType::ArraySinglePrimitive).i32(5).i32(3).u8(pt(PrimitiveType::Byte));
    b.u8(1).u8(2).u8(3);
    b.end();
    return b;
}

}  // namespace nrbf_test
