// The MS-NRBF writer: the standard writer's record choices, streams that read back as the
// same graph, and models it refuses to write.
#include <gtest/gtest.h>

#include <functional>

#include "SampleStreams.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"

using namespace platform::nrbf;
using nrbf_test::bt;
using nrbf_test::Bytes;
using nrbf_test::pt;

namespace {

MemberType primitive(PrimitiveType t) {
    return {BinaryType::Primitive, t, {}, 0};
}
MemberType ofKind(BinaryType t) {
    // Int32 only fills the primitive slot: String, Object and ObjectArray, the kinds passed here,
    // have no further type information in the stream.
    return {t, PrimitiveType::Int32, {}, 0};
}
MemberType classType(std::string name, std::int32_t library) {
    return {BinaryType::Class, PrimitiveType::Int32, std::move(name), library};
}

std::shared_ptr<const ClassLayout> layout(std::string name, std::optional<std::int32_t> library,
                                          std::vector<std::string> members,
                                          std::vector<MemberType> types) {
    ClassLayout l;
    l.name = std::move(name);
    l.libraryId = library;
    l.memberNames = std::move(members);
    // An empty type list makes the layout untyped, so a class without members, such as "E" below,
    // counts as untyped too.
    l.typed = !types.empty();
    l.memberTypes = std::move(types);
    return std::make_shared<const ClassLayout>(std::move(l));
}

// Taking the type of Object::body lets callers pass a class, string or array object and have it
// converted to the variant. A failed ASSERT leaves just this helper, and the calling test carries
// on.
void add(Stream& s, std::int32_t id, decltype(Object::body) body, bool inPlace = false) {
    ASSERT_TRUE(s.add({id, 0, inPlace, std::move(body)}));
}

// Two streams hold the same graph: the same objects under the same ids with equal contents.
void expectSameGraph(const Stream& a, const Stream& b) {
    EXPECT_EQ(a.rootId, b.rootId);
    EXPECT_EQ(a.libraries, b.libraries);
    ASSERT_EQ(a.objects().size(), b.objects().size());
    // The sizes are already equal, so looking up the objects of a in b by id is enough. Their
    // order in the two streams is not compared.
    for (const Object& x : a.objects()) {
        const Object* y = b.find(x.id);
        ASSERT_NE(y, nullptr) << "object " << x.id;
        // The kinds must match before the pointers from asString(), asClass() and asArray() of y
        // are dereferenced below.
        ASSERT_EQ(x.body.index(), y->body.index()) << "object " << x.id;
        if (const StringObject* s = x.asString()) {
            EXPECT_EQ(s->value, y->asString()->value) << "object " << x.id;
            // Leaves before the inPlace check, so that flag is not compared for strings.
            continue;
        }
        EXPECT_EQ(x.inPlace, y->inPlace) << "object " << x.id;
        if (const ClassObject* c = x.asClass()) {
            // Compares what the layouts hold, not their addresses, because two reads build
            // separate layout objects.
            EXPECT_EQ(*c->layout, *y->asClass()->layout) << "object " << x.id;
            EXPECT_EQ(c->values, y->asClass()->values) << "object " << x.id;
            continue;
        }
        const ArrayObject& p = *x.asArray();
        const ArrayObject& q = *y->asArray();
        EXPECT_EQ(p.record, q.record);
        EXPECT_EQ(p.arrayType, q.arrayType);
        EXPECT_EQ(p.lengths, q.lengths);
        EXPECT_EQ(p.lowerBounds, q.lowerBounds);
        EXPECT_EQ(p.itemType, q.itemType);
        EXPECT_EQ(p.items, q.items) << "object " << x.id;
    }
}

}  // namespace

// Builds a model by hand and spells out the expected stream record by record. The comparison is
// byte for byte, so record order, record kind and metadata reuse are all fixed by it.
TEST(NrbfWriter, MakesTheStandardWritersRecordChoices) {
    Stream s;
    s.rootId = 1;
    s.libraries = {{2, "Game"}};
    const auto kind = layout("Kind", 2, {"value__"}, {primitive(PrimitiveType::Int32)});
    // With its own address, this copy can match the first layout only by content. Sharing the
    // pointer would let a writer that compares addresses pass.
    const auto kindAgain = std::make_shared<const ClassLayout>(*kind);  // equal, not shared
    add(s, 1,
        ClassObject{
            layout("Box", 2, {"label", "again", "kind", "other", "parts"},
                   {ofKind(BinaryType::String), ofKind(BinaryType::String), classType("Kind", 2),
                    classType("Kind", 2), ofKind(BinaryType::ObjectArray)}),
            {Value::reference(3), Value::reference(3), Value::reference(-1), Value::reference(-2),
             Value::reference(4)}});
    add(s, 3, StringObject{"x"});
    add(s, -1, ClassObject{kind, {Value::int32(4)}}, true);
    add(s, -2, ClassObject{kindAgain, {Value::int32(5)}}, true);
    ArrayObject parts;
    parts.record = RecordType::ArraySingleObject;
    parts.lengths = {306};
    // Default values are nulls. With references at 1 and 5, the nulls form runs of one (item 0),
    // three (items 2 to 4) and 300 (items 6 to 305), one for each null record kind.
    parts.items.resize(306);
    parts.items[1] = parts.items[5] = Value::reference(5);
    add(s, 4, std::move(parts));
    // No library and no member types lead to the untyped system class record, where the value has
    // to carry its own type.
    add(s, 5, ClassObject{layout("Part", std::nullopt, {"m"}, {}), {Value::int32(7)}});
    add(s, 9, StringObject{"not reached from the root"});

    Bytes expected;
    expected.header(1).record(RecordType::BinaryLibrary).i32(2).str("Game");
    expected.record(RecordType::ClassWithMembersAndTypes).i32(1).str("Box").i32(5);
    expected.str("label").str("again").str("kind").str("other").str("parts");
    expected.u8(bt(BinaryType::String)).u8(bt(BinaryType::String)).u8(bt(BinaryType::Class));
    expected.u8(bt(BinaryType::Class)).u8(bt(BinaryType::ObjectArray));
    // The two Class members add a name and a library id each, while String and ObjectArray add
    // nothing. The last 2 is the library of Box itself.
    expected.str("Kind").i32(2).str("Kind").i32(2).i32(2);
    expected.record(RecordType::BinaryObjectString).i32(3).str("x");  // first use: in place
    expected.record(RecordType::MemberReference).i32(3);              // then by reference
    expected.record(RecordType::ClassWithMembersAndTypes).i32(-1).str("Kind").i32(1);
    expected.str("value__").u8(bt(BinaryType::Primitive)).u8(pt(PrimitiveType::Int32));
    // First the library id of Kind, then the value 4 of its member.
    expected.i32(2).i32(4);
    // The three numbers are the object's own id, the id of the object whose metadata it borrows,
    // and the member value 5.
    expected.record(RecordType::ClassWithId).i32(-2).i32(-1).i32(5);  // metadata reused
    expected.record(RecordType::MemberReference).i32(4);              // written after its owner
    expected.record(RecordType::ArraySingleObject).i32(4).i32(306);
    expected.record(RecordType::ObjectNull);
    expected.record(RecordType::MemberReference).i32(5);
    expected.record(RecordType::ObjectNullMultiple256).u8(3);
    expected.record(RecordType::MemberReference).i32(5);
    // A run of 300 does not fit the one-byte count used for the run of three, so it takes the
    // record with a 32-bit count.
    expected.record(RecordType::ObjectNullMultiple).i32(300);
    expected.record(RecordType::SystemClassWithMembers).i32(5).str("Part").i32(1).str("m");
    expected.record(RecordType::MemberPrimitiveTyped).u8(pt(PrimitiveType::Int32)).i32(7);
    // Object 9 has no record before the end, since nothing leads to it from the root.
    expected.end();

    const Result<std::vector<std::uint8_t>> bytes = write(s);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message();
    EXPECT_EQ(bytes.value(), expected.data);
}

TEST(NrbfWriter, WhatItWritesReadsBackAsTheSameGraph) {
    for (const Bytes& sample : {nrbf_test::graphStream(), nrbf_test::primitivesStream()}) {
        const Result<Stream> original = read(sample.data);
        ASSERT_TRUE(original.ok()) << original.error().message();
        // These bytes are not compared with the sample, which may use other records for the same
        // graph. The graph sample, for example, splits three nulls into a run of two and a single
        // one.
        const Result<std::vector<std::uint8_t>> bytes = write(original.value());
        ASSERT_TRUE(bytes.ok()) << bytes.error().message();
        const Result<Stream> again = read(bytes.value());
        ASSERT_TRUE(again.ok()) << again.error().message();
        expectSameGraph(original.value(), again.value());
        EXPECT_EQ(write(again.value()).value(), bytes.value()) << "writing is stable";
    }
}

TEST(NrbfWriter, RefusesModelsThatCannotBeWritten) {
    struct Case {
        const char* name;
        std::function<void(Stream&)> change;
        ErrorCode code;
    };
    // The Int32 member serves the value mismatches, and the Object member below can hold
    // references, which the missing object and the deep chain need.
    const auto one = layout("C", std::nullopt, {"v"}, {primitive(PrimitiveType::Int32)});
    const auto anyOne = layout("D", std::nullopt, {"v"}, {ofKind(BinaryType::Object)});
    const Case cases[] = {
        {"missing root", [](Stream& s) { s.rootId = 8; }, ErrorCode::MissingObject},
        {"reference to a missing object",
         [&](Stream& s) {
             add(s, 1, ClassObject{anyOne, {Value::reference(7)}});
         },
         ErrorCode::MissingObject},
        {"a Single in an Int32 member",
         [&](Stream& s) {
             add(s, 1, ClassObject{one, {Value::single(1.0f)}});
         },
         ErrorCode::BadValue},
        {"fewer values than members",
         [&](Stream& s) {
             add(s, 1, ClassObject{one, {}});
         },
         ErrorCode::BadValue},
        {"a string that is not UTF-8", [](Stream& s) { add(s, 1, StringObject{"\xff"}); },
         ErrorCode::BadString},
        {"a class of an unnamed library",
         [](Stream& s) {
             // The stream starts with no libraries, so id 4 has no name to be written.
             add(s, 1, ClassObject{layout("E", 4, {}, {}), {}});
         },
         ErrorCode::UnknownLibrary},
        {"an array whose items do not fill its lengths",
         [](Stream& s) {
             ArrayObject a;
             // Lengths of 2 and 2 call for four items, one more than the three given.
             a.lengths = {2, 2};
             a.items.resize(3);
             add(s, 1, std::move(a));
         },
         ErrorCode::BadValue},
        {"in-place objects 65 deep",
         [&](Stream& s) {
             // Object 1 is the ordinary root and objects 2 to 66 are in place, each inside the one
             // before, which gives 65 nested levels. The last holds a null and ends the chain.
             for (std::int32_t id = 1; id <= 66; ++id) {
                 add(s, id, ClassObject{anyOne, {id < 66 ? Value::reference(id + 1) : Value{}}},
                     id > 1);
             }
         },
         ErrorCode::LimitExceeded},
    };
    for (const Case& c : cases) {
        // A fresh stream per case keeps objects added by one change out of the next.
        Stream s;
        s.rootId = 1;
        c.change(s);
        const Result<std::vector<std::uint8_t>> bytes = write(s);
        ASSERT_FALSE(bytes.ok()) << c.name;
        EXPECT_EQ(bytes.error().code, c.code) << c.name << ": " << bytes.error().message();
    }
}
