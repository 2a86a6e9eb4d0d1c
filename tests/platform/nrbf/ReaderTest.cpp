// The MS-NRBF reader: what the format allows is read into the record model; every fault is an
// error value naming the fault and its offset, never a crash or an unbounded allocation.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SampleStreams.h"
#include "platform/nrbf/Reader.h"

using namespace platform::nrbf;
using nrbf_test::bt;
using nrbf_test::Bytes;
using nrbf_test::pt;

namespace {

// The reference points into the stream's own objects, so the Result that holds the stream must
// outlive it. Ids may be negative, as for objects marked inPlace.
const ClassObject& classOf(const Stream& s, std::int32_t id) {
    const Object* o = s.find(id);
    EXPECT_NE(o, nullptr) << "object " << id;
    EXPECT_NE(o->asClass(), nullptr) << "object " << id;
    return *o->asClass();
}

const ArrayObject& arrayOf(const Stream& s, std::int32_t id) {
    const Object* o = s.find(id);
    EXPECT_NE(o, nullptr) << "object " << id;
    EXPECT_NE(o->asArray(), nullptr) << "object " << id;
    return *o->asArray();
}

Result<Stream> readBytes(const Bytes& b, const ReaderLimits& limits = {}) {
    return read(b.data, limits);
}

}  // namespace

TEST(NrbfReader, ReadsReferencesInAnyOrderMetadataReuseNullRunsAndUntypedClasses) {
    const Result<Stream> result = readBytes(nrbf_test::graphStream());
    ASSERT_TRUE(result.ok()) << result.error().message();
    const Stream& s = result.value();

    EXPECT_EQ(s.rootId, 1);
    EXPECT_EQ(s.libraries, (std::map<std::int32_t, std::string>{
                               {2, "Game, Version=1.0.0.0"}, {6, "Other"}, {7, "Third"}}));

    const ClassObject& box = classOf(s, 1);
    EXPECT_EQ(box.layout->name, "Box");
    EXPECT_EQ(box.layout->libraryId, 2);
    EXPECT_EQ(box.layout->memberTypes[4].className, "Kind");
    // An ASSERT rather than an EXPECT, because the lines below index up to values[5] and must not
    // run on a shorter list.
    ASSERT_EQ(box.values.size(), 6u);
    EXPECT_EQ(box.values[0], Value::reference(3));
    EXPECT_EQ(box.values[1], Value::reference(3)) << "the second use of a string refers to it";
    EXPECT_EQ(s.find(3)->asString()->value, "crate \xc3\xbc");
    EXPECT_EQ(box.values[2], Value::int32(7));
    EXPECT_EQ(box.values[3], Value::single(2.5f));
    // The slot holds a reference here too. Object -1 is marked inPlace and is looked up through
    // find like one with a positive id, so code walking the graph needs no special case for it.
    EXPECT_EQ(box.values[4], Value::reference(-1));
    EXPECT_TRUE(s.find(-1)->inPlace);
    EXPECT_EQ(classOf(s, -1).values, std::vector<Value>{Value::int32(4)});
    EXPECT_EQ(box.values[5], Value::reference(4)) << "a reference to a later record";

    const ArrayObject& parts = arrayOf(s, 4);
    EXPECT_EQ(parts.record, RecordType::ArraySingleObject);
    // Each element has its own entry, nulls included, so a position in items is the position in
    // the array and a run of nulls takes as many entries as it stands for.
    EXPECT_EQ(parts.items,
              (std::vector<Value>{Value::reference(5), Value::null(), Value::null(), Value::null(),
                                  Value::reference(-2), Value::null()}));
    EXPECT_EQ(classOf(s, -2).layout, classOf(s, -1).layout) << "ClassWithId shares the layout";
    EXPECT_EQ(classOf(s, -2).values, std::vector<Value>{Value::int32(9)});

    const ClassObject& part = classOf(s, 5);
    // An untyped layout names its members but not their types, so each value's type comes from the
    // record found in its slot, as with the Double below.
    EXPECT_FALSE(part.layout->typed);
    EXPECT_EQ(part.layout->libraryId, 6);
    EXPECT_EQ(part.values[0].type, PrimitiveType::Double);
    // Compares the raw bit pattern, so the double must come through exactly and not merely close
    // to 1.25.
    EXPECT_EQ(part.values[0].bits, std::bit_cast<std::uint64_t>(1.25));
    EXPECT_EQ(part.values[1], Value::reference(8)) << "after a library announced in the slot";
    EXPECT_EQ(classOf(s, 8).values[0], Value::primitive(PrimitiveType::Int16, 3));
    // An absent library id marks a system class, which is different from naming a library that was
    // not announced: the latter is an error.
    EXPECT_FALSE(classOf(s, 8).layout->libraryId.has_value());
}

TEST(NrbfReader, TheRootMayComeAfterWhatItRefersTo) {
    Bytes b;
    // The header names object 2 as the root although its record is written last, so the root can't
    // be looked up until the whole stream has been read.
    b.header(2);
    b.record(RecordType::BinaryObjectString).i32(1).str("first");
    // The array has a single item. The library record that comes next must not use up that slot,
    // or the reference after it would have nowhere to go.
    b.record(RecordType::ArraySingleString).i32(3).i32(1);
    b.record(RecordType::BinaryLibrary).i32(9).str("Lib");  // announced inside an item slot
    b.record(RecordType::MemberReference).i32(1);
    b.record(RecordType::ArraySingleObject).i32(2).i32(2);
    b.record(RecordType::MemberReference).i32(3);
    b.record(RecordType::MemberReference).i32(1);
    b.end();
    const Result<Stream> result = readBytes(b);
    ASSERT_TRUE(result.ok()) << result.error().message();
    EXPECT_EQ(result.value().rootId, 2);
    EXPECT_EQ(arrayOf(result.value(), 2).items,
              (std::vector<Value>{Value::reference(3), Value::reference(1)}));
    EXPECT_EQ(arrayOf(result.value(), 3).items, std::vector<Value>{Value::reference(1)});
    EXPECT_EQ(result.value().libraries.at(9), "Lib");
}

TEST(NrbfReader, ReadsEveryPrimitiveTypeAndArrayRecord) {
    const Result<Stream> result = readBytes(nrbf_test::primitivesStream());
    ASSERT_TRUE(result.ok()) << result.error().message();
    const Stream& s = result.value();
    const ClassObject& all = classOf(s, 1);
    // How each value sits in the 64 bits of a Value. Negative integers keep just the bits of their
    // own width and are not sign-extended: -2 in 16 bits is 0xfffe, while the 64-bit -4 fills the
    // whole word. A Single is its 32-bit pattern with zeros above. The zero in fourth place
    // belongs to the member whose value is held as text.
    const std::vector<std::uint64_t> bits = {1,
                                             200,
                                             0xe9,  // 'é' as a code point
                                             0,
                                             std::bit_cast<std::uint64_t>(-0.5),
                                             0xfffe,
                                             0xfffffffd,
                                             static_cast<std::uint64_t>(-4),
                                             0xfb,
                                             std::bit_cast<std::uint32_t>(0.1f),
                                             600000000,
                                             0x48d1234567890000,
                                             9,
                                             10,
                                             11};
    for (std::size_t i = 0; i < bits.size(); ++i) {
        EXPECT_EQ(all.values[i].kind, Value::Kind::Primitive) << all.layout->memberNames[i];
        EXPECT_EQ(all.values[i].bits, bits[i]) << all.layout->memberNames[i];
    }
    EXPECT_EQ(all.values[3].text, "12.5");

    const ArrayObject& grid = arrayOf(s, 2);
    EXPECT_EQ(grid.arrayType, ArrayType::Rectangular);
    EXPECT_EQ(grid.lengths, (std::vector<std::int32_t>{2, 3}));
    // A rectangular array is stored flat, so lengths of 2 and 3 give 2 * 3 = 6 items, and index 5
    // is the last of them.
    ASSERT_EQ(grid.items.size(), 6u);
    EXPECT_EQ(grid.items[5], Value::int32(50));

    const ArrayObject& offsets = arrayOf(s, 3);
    // The lower bound is recorded beside the items and does not shift them: the first item is at
    // position 0 in the vector although its index in the array is 5.
    EXPECT_EQ(offsets.lowerBounds, std::vector<std::int32_t>{5});
    EXPECT_EQ(offsets.items, (std::vector<Value>{Value::reference(6), Value::null()}));

    EXPECT_EQ(arrayOf(s, 4).items, (std::vector<Value>{Value::reference(6), Value::reference(7)}));
    // An empty string is an object with an id of its own and is kept apart from a null.
    EXPECT_EQ(s.find(7)->asString()->value, "");
    EXPECT_EQ(arrayOf(s, 5).items[2], Value::primitive(PrimitiveType::Byte, 3));
}

TEST(NrbfReader, EveryTruncationIsAnErrorWithinTheBytesGiven) {
    for (const Bytes& whole : {nrbf_test::graphStream(), nrbf_test::primitivesStream()}) {
        // Stops one short of the full size, since the complete stream is valid. The longest prefix
        // lacks just the message end, and even that must count as Truncated although the records
        // before it are whole.
        for (std::size_t cut = 0; cut < whole.size(); ++cut) {
            const std::span<const std::uint8_t> prefix(whole.data.data(), cut);
            const Result<Stream> result = read(prefix);
            ASSERT_FALSE(result.ok()) << "cut at " << cut;
            EXPECT_EQ(result.error().code, ErrorCode::Truncated) << result.error().message();
            // An offset beyond the cut would mean the reader had gone past the bytes it was given.
            EXPECT_LE(result.error().offset, cut);
        }
    }
}

namespace {

// A root "Root" (1) whose one member "v" is declared with `type` and holds what `value` writes.
Bytes oneMember(BinaryType type, const std::function<void(Bytes&)>& value,
                PrimitiveType primitive = PrimitiveType::Int32) {
    // The callback receives the builder with the class record complete, so b.size() on entry is
    // the offset of the member's value. It must also write whatever follows, the message end
    // included, as nothing is added after it returns.
    Bytes b;
    b.header(1);
    b.record(RecordType::SystemClassWithMembersAndTypes).i32(1).str("Root").i32(1).str("v");
    b.u8(bt(type));
    // Just the Primitive type is followed by a further byte saying which primitive it is; Object
    // has none. Types that need a class name after them can't be built with this helper.
    if (type == BinaryType::Primitive) b.u8(pt(primitive));
    value(b);
    return b;
}

struct Fault {
    const char* name;
    // The offset is passed out by reference because it is known only while the bytes are being
    // written. Some builders capture variables, which a plain function pointer could not hold.
    std::function<Bytes(std::size_t& at)> build;  // sets `at` to where the fault is
    ErrorCode code;
};

}  // namespace

TEST(NrbfReader, RejectsEachFaultWithItsCodeAndOffset) {
    const auto object = BinaryType::Object;
    const Fault faults[] = {
        {"empty input",
         [](std::size_t& at) {
             at = 0;
             return Bytes{};
         },
         ErrorCode::Truncated},
        {"no header first",
         [](std::size_t& at) {
             at = 0;
             Bytes b;
             b.record(RecordType::BinaryLibrary).i32(2).str("x");
             return b;
         },
         ErrorCode::BadHeader},
        {"format version 2.0",
         [](std::size_t& at) {
             // The major version comes after the record byte and two 32-bit ids: 1 + 4 + 4 = 9.
             at = 9;
             Bytes b;
             b.record(RecordType::SerializationHeader).i32(1).i32(-1).i32(2).i32(0).end();
             return b;
         },
         ErrorCode::BadHeader},
        {"remoting record",
         [](std::size_t& at) {
             Bytes b;
             b.header(1);
             at = b.size();
             b.u8(21);
             return b;
         },
         ErrorCode::UnknownRecord},
        {"reference at the top level",
         [](std::size_t& at) {
             Bytes b;
             b.header(1);
             at = b.size();
             // A reference fills a slot in a class or an array. At the top level there is no slot
             // to fill, so the record is refused before its target matters.
             b.record(RecordType::MemberReference).i32(1);
             return b;
         },
         ErrorCode::MisplacedRecord},
        {"null run in a class member",
         [&](std::size_t& at) {
             return oneMember(object, [&](Bytes& b) {
                 // A member is one slot, and runs are for array items. Even a run of one is
                 // refused here, so the record's kind decides and not its count.
                 at = b.size();
                 b.record(RecordType::ObjectNullMultiple256).u8(1).end();
             });
         },
         ErrorCode::MisplacedRecord},
        {"message end inside an object",
         [&](std::size_t& at) {
             return oneMember(object, [&](Bytes& b) {
                 at = b.size();
                 b.end();
             });
         },
         ErrorCode::MisplacedRecord},
        {"null run longer than the array",
         [](std::size_t& at) {
             // Three items, one of them taken by the single null, leave two. The run of three goes
             // one too far, and the error points at the run's record rather than at its count.
             Bytes b;
             b.header(1).record(RecordType::ArraySingleObject).i32(1).i32(3);
             b.record(RecordType::ObjectNull);
             at = b.size();
             b.record(RecordType::ObjectNullMultiple).i32(3).end();
             return b;
         },
         ErrorCode::BadValue},
        {"null run of none",
         [](std::size_t& at) {
             Bytes b;
             b.header(1).record(RecordType::ArraySingleObject).i32(1).i32(3);
             at = b.size();
             b.record(RecordType::ObjectNullMultiple256).u8(0).end();
             return b;
         },
         ErrorCode::BadValue},
        {"one id twice",
         [](std::size_t& at) {
             Bytes b;
             b.header(1).record(RecordType::BinaryObjectString).i32(1).str("a");
             // The second use of the id is at fault, so the offset is the start of the later
             // record.
             at = b.size();
             b.record(RecordType::BinaryObjectString).i32(1).str("b").end();
             return b;
         },
         ErrorCode::DuplicateId},
        {"one library id twice",
         [](std::size_t& at) {
             Bytes b;
             b.header(1).record(RecordType::BinaryLibrary).i32(2).str("a");
             at = b.size();
             b.record(RecordType::BinaryLibrary).i32(2).str("b");
             return b;
         },
         ErrorCode::DuplicateId},
        {"object id 0",
         [](std::size_t& at) {
             Bytes b;
             // The header also names 0 as the root, yet the expected offset is that of the string
             // record, so the header by itself passes and the object's id is what is refused.
             b.header(0);
             at = b.size();
             b.record(RecordType::BinaryObjectString).i32(0).str("a").end();
             return b;
         },
         ErrorCode::BadValue},
        {"metadata of no earlier class",
         [](std::size_t& at) {
             Bytes b;
             b.header(1);
             at = b.size();
             // The first number is the object's own id, the second the id of an earlier object
             // whose class layout it borrows. No object 7 has been read, so the number of values
             // to expect is unknown.
             b.record(RecordType::ClassWithId).i32(1).i32(7).end();
             return b;
         },
         ErrorCode::UnknownMetadata},
        {"class of an unannounced library",
         [](std::size_t& at) {
             Bytes b;
             b.header(1).record(RecordType::ClassWithMembers).i32(1).str("C").i32(0);
             // Marked after the class name and the member count of 0, so the fault is placed at
             // the library id field and not at the start of the record.
             at = b.size();
             b.i32(2).end();
             return b;
         },
         ErrorCode::UnknownLibrary},
        {"reference to a missing object",
         [&](std::size_t& at) {
             return oneMember(object, [&](Bytes& b) {
                 // References may point forward, so a missing target is known only once the stream
                 // has ended. The error must still lead back to the reference that asked for it.
                 at = b.size();
                 b.record(RecordType::MemberReference).i32(9).end();
             });
         },
         ErrorCode::MissingObject},
        {"missing root",
         [](std::size_t& at) {
             // The root id is the header's first field, directly after its one-byte record type.
             at = 1;
             Bytes b;
             b.header(5).record(RecordType::BinaryObjectString).i32(1).str("a").end();
             return b;
         },
         ErrorCode::MissingObject},
        {"objects in a ring",
         [&](std::size_t& at) {
             Bytes b =
                 oneMember(object, [](Bytes& v) { v.record(RecordType::MemberReference).i32(2); });
             // Object 1 refers to 2, and object 2, which borrows the layout of 1, refers back. The
             // expected offset is where object 2's record starts, not where either reference
             // stands.
             at = b.size();
             b.record(RecordType::ClassWithId).i32(2).i32(1);
             b.record(RecordType::MemberReference).i32(1).end();
             return b;
         },
         ErrorCode::Cycle},
        {"an object that holds itself",
         [&](std::size_t& at) {
             // The header takes 1 + 4 * 4 = 17 bytes, so this is the start of the root's own
             // record.
             at = 17;
             return oneMember(object,
                              [](Bytes& b) { b.record(RecordType::MemberReference).i32(1).end(); });
         },
         ErrorCode::Cycle},
        {"Boolean of 2",
         [&](std::size_t& at) {
             return oneMember(
                 BinaryType::Primitive,
                 [&](Bytes& b) {
                     // A member declared as a primitive is written as a bare value without a
                     // record type, so the fault is the value byte itself.
                     at = b.size();
                     b.u8(2).end();
                 },
                 PrimitiveType::Boolean);
         },
         ErrorCode::BadValue},
        {"string that is not UTF-8",
         [](std::size_t& at) {
             Bytes b;
             b.header(1).record(RecordType::BinaryObjectString).i32(1);
             // In UTF-8, 0xc3 opens a two-byte character and 0x28 can't continue it. The offset is
             // that of the string's length prefix, not of the bad byte.
             at = b.size();
             b.str("\xc3\x28").end();
             return b;
         },
         ErrorCode::BadString},
        {"length prefix beyond 2^31 - 1",
         [](std::size_t& at) {
             Bytes b;
             b.header(1).record(RecordType::BinaryObjectString).i32(1);
             at = b.size();
             // Five groups of seven set bits give 2^35 - 1, which does not fit a signed 32-bit
             // length. The last byte has its top bit clear, so the prefix is well formed and its
             // value alone is wrong.
             b.u8(0xff).u8(0xff).u8(0xff).u8(0xff).u8(0x7f).end();
             return b;
         },
         ErrorCode::BadString},
        {"binary type 9",
         [](std::size_t& at) {
             Bytes b;
             b.header(1).record(RecordType::SystemClassWithMembersAndTypes).i32(1).str("C");
             b.i32(1).str("v");
             at = b.size();
             b.u8(9).end();
             return b;
         },
         ErrorCode::BadValue},
        {"primitive type String as a value",
         [](std::size_t& at) {
             Bytes b;
             b.header(1).record(RecordType::SystemClassWithMembersAndTypes).i32(1).str("C");
             b.i32(1).str("v").u8(bt(BinaryType::Primitive));
             // Strings have records of their own and can't be stored as bare primitive values, so
             // the type byte is refused before any value is read.
             at = b.size();
             b.u8(pt(PrimitiveType::String)).end();
             return b;
         },
         ErrorCode::BadValue},
        {"one member name twice",
         [](std::size_t& at) {
             Bytes b;
             b.header(1).record(RecordType::SystemClassWithMembers).i32(1).str("C");
             // The fault is placed at the member count that opens the list of names, not at the
             // second "v".
             at = b.size();
             b.i32(2).str("v").str("v");
             b.record(RecordType::ObjectNull).record(RecordType::ObjectNull).end();
             return b;
         },
         ErrorCode::BadValue},
        {"negative array length",
         [](std::size_t& at) {
             Bytes b;
             b.header(1).record(RecordType::ArraySingleObject).i32(1);
             at = b.size();
             b.i32(-1).end();
             return b;
         },
         ErrorCode::BadValue},
        {"array of rank 0",
         [](std::size_t& at) {
             Bytes b;
             b.header(1).record(RecordType::BinaryArray).i32(1).u8(2);
             at = b.size();
             b.i32(0).u8(bt(BinaryType::Object)).end();
             return b;
         },
         ErrorCode::BadValue},
        {"bytes after the message end",
         [](std::size_t& at) {
             Bytes b;
             b.header(1).record(RecordType::BinaryObjectString).i32(1).str("a").end();
             // The message is complete at this point, so a single further byte is enough to be
             // refused.
             at = b.size();
             b.u8(0);
             return b;
         },
         ErrorCode::TrailingData},
    };
    for (const Fault& fault : faults) {
        std::size_t at = 0;
        // Must run before `at` is used, since building the bytes is what sets it.
        const Bytes bytes = fault.build(at);
        const Result<Stream> result = readBytes(bytes);
        ASSERT_FALSE(result.ok()) << fault.name;
        EXPECT_EQ(result.error().code, fault.code)
            << fault.name << ": " << result.error().message();
        EXPECT_EQ(result.error().offset, at) << fault.name << ": " << result.error().message();
        EXPECT_NE(result.error().message().find("offset " + std::to_string(at)), std::string::npos);
    }
}

namespace {

// Class records nested `depth` deep through an untyped member, the innermost holding null.
Bytes nested(std::size_t depth) {
    Bytes b;
    b.header(1);
    b.record(RecordType::SystemClassWithMembers).i32(1).str("Node").i32(1).str("child");
    // Each record lands in the "child" slot of the one before and borrows the layout of object 1.
    // With a depth of 3, objects 2 and 3 are added, and the one null at the end completes all
    // three at once.
    for (std::size_t i = 2; i <= depth; ++i) {
        b.record(RecordType::ClassWithId).i32(static_cast<std::int32_t>(i)).i32(1);
    }
    b.record(RecordType::ObjectNull).end();
    return b;
}

}  // namespace

TEST(NrbfReader, NestingIsFollowedWithoutRecursionAndBoundedByTheLimit) {
    // The pair brackets the default limit: 65 levels are one top-level record with 64 inside it
    // and pass, while one level more is refused.
    EXPECT_TRUE(readBytes(nested(65)).ok()) << "64 records inside the top-level one";
    const Result<Stream> deep = readBytes(nested(66));
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error().code, ErrorCode::LimitExceeded);

    // A recursive reader would exhaust the stack long before this depth.
    ReaderLimits generous;
    // Both limits have to be raised above 300000, because each level of nesting is also one more
    // object.
    generous.maxDepth = 1 << 20;
    generous.maxObjects = 1 << 20;
    const Result<Stream> deepest = readBytes(nested(300000), generous);
    ASSERT_TRUE(deepest.ok()) << deepest.error().message();
    EXPECT_EQ(deepest.value().objects().size(), 300000u);
}

TEST(NrbfReader, CountsAreBoundedBeforeAnythingIsAllocated) {
    struct Case {
        const char* name;
        Bytes bytes;
        ErrorCode code;
    };
    Bytes hugeNullRun;
    // The run fills the array exactly, so its length is no fault in itself and just the limit can
    // stop a few bytes from turning into 2^30 entries.
    hugeNullRun.header(1).record(RecordType::ArraySingleObject).i32(1).i32(1 << 30);
    hugeNullRun.record(RecordType::ObjectNullMultiple).i32(1 << 30).end();
    Bytes hugePrimitiveArray;
    // At eight bytes each, these items would need 2^33 bytes, but one value and the message end
    // are all that follow. Comparing that need with the bytes left gives Truncated without
    // reserving room first.
    hugePrimitiveArray.header(1).record(RecordType::ArraySinglePrimitive).i32(1).i32(1 << 30);
    hugePrimitiveArray.u8(pt(PrimitiveType::Int64)).i64(0).end();
    Bytes hugeRectangle;
    hugeRectangle.header(1).record(RecordType::BinaryArray).i32(1).u8(2).i32(3);
    // 2^20 * 2^20 * 2^20 = 2^60, whose low 32 bits are all zero. A product kept in 32 bits would
    // look like an empty array and pass.
    hugeRectangle.i32(1 << 20).i32(1 << 20).i32(1 << 20).u8(bt(BinaryType::Object)).end();
    Bytes hugeString;
    hugeString.header(1).record(RecordType::BinaryObjectString).i32(1);
    // Four groups of seven bits and three more make 2^31 - 1, the largest length a prefix may
    // give. The prefix is therefore accepted, and the missing bytes are what fails.
    hugeString.u8(0xff).u8(0xff).u8(0xff).u8(0xff).u8(0x07).end();
    Bytes manyMembers;
    // The stream stops right after the count, yet BadValue is expected rather than Truncated, so
    // the count has to be checked before the first name is read.
    manyMembers.header(1).record(RecordType::SystemClassWithMembers).i32(1).str("C").i32(5000);
    Bytes manyValues;  // a class of 200 members reused with few bytes left
    manyValues.header(1).record(RecordType::SystemClassWithMembers).i32(1).str("C").i32(200);
    for (int i = 0; i < 200; ++i)
        manyValues.str("m" + std::to_string(i));
    // Completes the first object, so its layout is valid and can be borrowed by the next record.
    for (int i = 0; i < 200; ++i)
        manyValues.record(RecordType::ObjectNull);
    // The borrowed layout calls for 200 more values. Members can't share a null run, so each needs
    // at least a byte, and only the message end is left.
    manyValues.record(RecordType::ClassWithId).i32(2).i32(1).end();

    const Case cases[] = {
        {"a null run standing for 2^30 items", hugeNullRun, ErrorCode::LimitExceeded},
        {"2^30 primitives in a few bytes", hugePrimitiveArray, ErrorCode::Truncated},
        {"a rectangle of 2^60 items", hugeRectangle, ErrorCode::LimitExceeded},
        {"a string of 2^31 - 1 bytes", hugeString, ErrorCode::Truncated},
        {"a class of 5000 members", manyMembers, ErrorCode::BadValue},
        {"200 member values in 1 byte", manyValues, ErrorCode::Truncated},
    };
    for (const Case& c : cases) {
        const Result<Stream> result = readBytes(c.bytes);
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.error().code, c.code) << c.name << ": " << result.error().message();
    }

    ReaderLimits few;
    // The stream is the one read successfully in the first test, where seven different objects are
    // looked up, so a limit of three is sure to be passed and is the sole cause of the failure.
    few.maxObjects = 3;
    const Result<Stream> many = readBytes(nrbf_test::graphStream(), few);
    ASSERT_FALSE(many.ok());
    EXPECT_EQ(many.error().code, ErrorCode::LimitExceeded);
}
