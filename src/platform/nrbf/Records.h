#pragma once
// The record model of an MS-NRBF stream (the .NET binary serialization format): the objects a
// stream holds, keyed by their object ids, as the records describe them. It knows no classes of
// its own; callers map class objects onto their types by class and member names.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace platform::nrbf {

// ---- Enumerations of the format ----------------------------------------------------------------

// The first byte of every record.
enum class RecordType : std::uint8_t {
    SerializationHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// How a member's (or an array item's) type is given.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// The primitive value types. Null and String occur only in remoting records, never as values.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// The shape of a BinaryArray record.
enum class ArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// ---- Types and layouts -------------------------------------------------------------------------

// The declared type of one class member or of an array's items (MemberTypeInfo).
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitiveType = PrimitiveType::Int32;  // Primitive and PrimitiveArray only
    std::string className;                               // SystemClass and Class only
    std::int32_t libraryId = 0;                          // Class only

    bool operator==(const MemberType&) const = default;
};

// A class as its first record states it; later objects of the class may share it (ClassWithId).
struct ClassLayout {
    std::string name;                       // full type name, e.g. "Outer+Inner"
    std::optional<std::int32_t> libraryId;  // none for classes of the system library
    std::vector<std::string> memberNames;   // in stream order
    std::vector<MemberType> memberTypes;    // one per member when typed, else empty
    bool typed = true;  // the record states the member types; untyped members hold records

    // The index of the member with this name, or -1.
    int memberIndex(std::string_view memberName) const;

    bool operator==(const ClassLayout&) const = default;
};

// ---- Values ------------------------------------------------------------------------------------

// A member's or an array item's value: null, a primitive, or a reference to an object by id.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };

    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::Int32;  // Primitive only
    std::uint64_t bits = 0;  // Primitive: the raw little-endian bits; a Char's code point
    std::string text;        // Primitive Decimal only: its text
    std::int32_t id = 0;     // Reference only

    static Value null() { return {}; }
    static Value reference(std::int32_t objectId);
    static Value primitive(PrimitiveType type, std::uint64_t bits);
    static Value int32(std::int32_t v);
    static Value single(float v);
    static Value boolean(bool v);

    bool isNull() const { return kind == Kind::Null; }
    bool isPrimitive(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
    bool isReference() const { return kind == Kind::Reference; }
    std::int32_t asInt32() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    }
    float asSingle() const;
    bool asBoolean() const { return bits != 0; }

    bool operator==(const Value&) const = default;
};

// ---- Objects -----------------------------------------------------------------------------------

struct StringObject {
    std::string value;  // UTF-8
};

struct ClassObject {
    std::shared_ptr<const ClassLayout> layout;
    std::vector<Value> values;  // one per member of the layout, in its order
};

struct ArrayObject {
    // The record that carries the array: ArraySinglePrimitive, ArraySingleObject,
    // ArraySingleString or BinaryArray. The single kinds are one-dimensional from 0.
    RecordType record = RecordType::BinaryArray;
    ArrayType arrayType = ArrayType::Single;  // BinaryArray only
    std::vector<std::int32_t> lengths;        // one per dimension
    std::vector<std::int32_t> lowerBounds;    // one per dimension for the offset kinds, else empty
    MemberType itemType;                      // what each item is
    std::vector<Value> items;                 // all items, last dimension fastest
};

struct Object {
    std::int32_t id = 0;
    std::size_t offset = 0;  // where its record starts in the stream it was read from
    // Written where it is used instead of as a top-level record (value types such as
    // enumerations); a writer writes such an object at its first use.
    bool inPlace = false;
    std::variant<StringObject, ClassObject, ArrayObject> body;

    const StringObject* asString() const { return std::get_if<StringObject>(&body); }
    const ClassObject* asClass() const { return std::get_if<ClassObject>(&body); }
    const ArrayObject* asArray() const { return std::get_if<ArrayObject>(&body); }
};

// ---- The stream --------------------------------------------------------------------------------

// One serialized graph: its root, its libraries and every object its records hold.
class Stream {
  public:
    std::int32_t rootId = 0;
    std::map<std::int32_t, std::string> libraries;  // library id -> library name

    // Adds an object; false (and nothing added) when its id is taken.
    bool add(Object object);
    // The object with this id, or null.
    const Object* find(std::int32_t id) const;
    Object* find(std::int32_t id);
    // Every object in the order it was added (for a read stream: the order of its records).
    const std::vector<Object>& objects() const { return objects_; }

  private:
    std::vector<Object> objects_;
    std::unordered_map<std::int32_t, std::size_t> index_;
};

}  // namespace platform::nrbf
