/*
 * Parses a .NET binary serialization stream (MS-NRBF) into a Stream of objects that refer to each
 * other by id. After the header, one loop reads records: an object with values opens a frame, and
 * the innermost frame takes the next values until it is full. References may point forward, so
 * they are collected and resolved only after the message end, followed by the search for rings.
 * The first fault is kept and stops the parse. Counts read from the data are checked against the
 * limits, and where possible against the bytes left, before memory is reserved for them.
 */
#include "platform/nrbf/Reader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/nrbf/Text.h"

namespace platform::nrbf {

namespace {

// readPrimitiveType casts a byte to PrimitiveType only after this test, so the switches on that
// type do not meet the unused number, null or string.
bool isValuePrimitive(std::uint8_t t) {
    return t >= 1 && t <= 16 && t != 4;  // 4 is unused; 17 (Null) and 18 (String) are no values
}

// The fewest bytes a raw value of this type takes (Char and Decimal vary).
std::size_t minimumSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        // Covers the one-byte types as well as Char and Decimal. For the fixed-size types
        // readPrimitive takes the result as the exact size, so a new wide type needs its own case
        // above.
        default:
            return 1;
    }
}

// Picks out the records that carry an object id and become an entry of the Stream. readObject
// relies on this test: it treats any type that is neither a string nor an array as a class.
bool isObjectRecord(RecordType type) {
    switch (type) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return true;
        default:
            return false;
    }
}

// What a value slot holds: raw primitive bytes, or a record.
struct Slot {
    // While false, the value comes as a record with its own type byte and primitiveType means
    // nothing.
    bool raw = false;
    PrimitiveType primitiveType = PrimitiveType::Int32;
};

// Holds the state of a single parse. run moves the finished stream out, so a Parser serves once,
// and both the bytes and the limits are borrowed and must outlive it.
class Parser {
  public:
    Parser(std::span<const std::uint8_t> bytes, const ReaderLimits& limits)
        : bytes_(bytes), limits_(limits) {}

    Result<Stream> run() {
        // The order matters: the root and the references can be looked up only once all records
        // are read, and rejectCycles follows references without testing them because
        // resolveReferences has found each target.
        if (!readHeader() || !readRecords() || !checkEnd() || !resolveReferences() ||
            !rejectCycles()) {
            // Each step that returns false has recorded an error through fail; one that did not
            // would make this read an empty optional.
            return *error_;
        }
        return std::move(stream_);
    }

  private:
    // An object whose values are still being read.
    struct Frame {
        // The owner is kept by id, not by pointer, because adding objects can move the ones
        // already stored.
        std::int32_t id;
        // Tells valueAt which kind of body to expect, an array's items or a class's values.
        bool array;
        // Index of the value to fill next, from 0 up to count; once it equals count the frame is
        // complete and the next turn removes it.
        std::size_t next;
        std::size_t count;
    };
    // A reference whose target may still follow in the stream, with the offset of its record for
    // the error message.
    struct PendingReference {
        std::int32_t id;
        std::size_t offset;
    };

    // ---- faults and bytes ----

    bool fail(ErrorCode code, std::size_t offset, std::string detail) {
        // The first error wins, since later ones would only be its consequences. The result is
        // always false, so that callers can return the call itself.
        if (!error_) error_ = Error{code, offset, std::move(detail)};
        return false;
    }

    // Cannot wrap below zero, because pos_ moves forward only over bytes that need has confirmed.
    std::size_t left() const { return bytes_.size() - pos_; }

    // Only tests and consumes nothing. Call it before touching bytes_, which is indexed without a
    // check of its own.
    bool need(std::size_t n, std::string_view what) {
        if (left() >= n) return true;
        return fail(ErrorCode::Truncated, pos_,
                    std::string(what) + " needs " + std::to_string(n) + " bytes, " +
                        std::to_string(left()) + " left");
    }

    // The caller has confirmed n bytes with need, and n is at most 8. The bytes 10 27 00 00 (hex)
    // give 0x10 + (0x27 << 8) = 10000.
    std::uint64_t takeLittleEndian(std::size_t n) {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) {
            v |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
        }
        pos_ += n;
        return v;
    }

    bool readByte(std::uint8_t& out, std::string_view what) {
        if (!need(1, what)) return false;
        out = bytes_[pos_++];
        return true;
    }

    bool readInt32(std::int32_t& out, std::string_view what) {
        if (!need(4, what)) return false;
        // Goes through the unsigned type, so FF FF FF FF becomes -1.
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(takeLittleEndian(4)));
        return true;
    }

    // A LengthPrefixedString: a 7-bit varint of at most 5 bytes (below 2^31), then UTF-8.
    bool readString(std::string& out, std::string_view what) {
        // Errors about the text point at the start of its length prefix, not at the byte where the
        // check failed.
        const std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = 0;
            if (!readByte(b, what)) return false;
            // The fifth byte supplies bits 28 to 30 only. Refusing more than 7 keeps the length
            // below 2^31 and also rules out a continuation bit, so the loop ends here at the
            // latest.
            if (i == 4 && b > 0x07) {
                return fail(ErrorCode::BadString, at,
                            std::string(what) + " has a length prefix beyond 2^31 - 1");
            }
            // Seven bits a byte, lowest first: AC 02 (hex) gives 0x2C + (2 << 7) = 44 + 256 = 300.
            length |= static_cast<std::uint32_t>(b & 0x7f) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        // Comes before the view is made, so a huge length with little data fails instead of
        // reaching past the end.
        if (!need(length, what)) return false;
        const std::string_view text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        if (!isValidUtf8(text)) {
            return fail(ErrorCode::BadString, at, std::string(what) + " is not valid UTF-8");
        }
        out.assign(text);
        pos_ += length;
        return true;
    }

    bool readPrimitiveType(PrimitiveType& out, std::string_view what) {
        const std::size_t at = pos_;
        std::uint8_t t = 0;
        if (!readByte(t, what)) return false;
        if (!isValuePrimitive(t)) {
            return fail(ErrorCode::BadValue, at,
                        std::string(what) + " names primitive type " + std::to_string(t));
        }
        out = static_cast<PrimitiveType>(t);
        return true;
    }

    bool readPrimitive(PrimitiveType type, Value& out) {
        const std::size_t at = pos_;
        // Sets the type up front; the cases below then fill in either the bits or, for a Decimal,
        // the text.
        out = Value::primitive(type, 0);
        switch (type) {
            case PrimitiveType::Boolean: {
                std::uint8_t b = 0;
                if (!readByte(b, "a Boolean")) return false;
                // Other non-zero bytes are refused rather than taken as true.
                if (b > 1) {
                    return fail(ErrorCode::BadValue, at,
                                "a Boolean holds " + std::to_string(b) + ", not 0 or 1");
                }
                out.bits = b;
                return true;
            }
            case PrimitiveType::Char: {
                if (!need(1, "a Char")) return false;
                // The lead byte alone tells how many bytes the character takes, and a length of 0
                // marks a byte that cannot start one.
                const std::size_t length = utf8SequenceLength(bytes_[pos_]);
                if (length == 0 || !need(length, "a Char")) {
                    // With a length above 0 it was need that failed, and it has already recorded
                    // the error.
                    return length == 0 ? fail(ErrorCode::BadString, at, "a Char is not UTF-8")
                                       : false;
                }
                const std::string_view text(reinterpret_cast<const char*>(bytes_.data() + pos_),
                                            length);
                if (!isValidUtf8(text)) {
                    return fail(ErrorCode::BadString, at, "a Char is not UTF-8");
                }
                out.bits = decodeUtf8(text);
                pos_ += length;
                return true;
            }
            case PrimitiveType::Decimal:
                // A Decimal is stored as a string and kept as text; what the text says is not
                // checked here.
                return readString(out.text, "a Decimal");
            default: {
                const std::size_t size = minimumSize(type);
                if (!need(size, "a primitive value")) return false;
                // The bits are kept as stored, without extending a sign: an Int16 of -1 arrives as
                // 65535, and whoever reads it has to narrow it by its type.
                out.bits = takeLittleEndian(size);
                return true;
            }
        }
    }

    // ---- header, libraries, top level ----

    bool readHeader() {
        std::uint8_t type = 0;
        if (!readByte(type, "the serialization header")) return false;
        if (type != static_cast<std::uint8_t>(RecordType::SerializationHeader)) {
            return fail(ErrorCode::BadHeader, 0,
                        "the stream starts with record type " + std::to_string(type) +
                            ", not a serialization header");
        }
        std::int32_t headerId = 0, major = 0, minor = 0;
        if (!readInt32(stream_.rootId, "the serialization header") ||
            !readInt32(headerId, "the serialization header") ||
            !readInt32(major, "the serialization header") ||
            !readInt32(minor, "the serialization header")) {
            return false;
        }
        if (major != 1 || minor != 0) {
            // The major version starts at byte 9, after the type byte and two 4-byte ids.
            return fail(ErrorCode::BadHeader, 9,
                        "format version " + std::to_string(major) + "." + std::to_string(minor) +
                            ", not 1.0");
        }
        return true;
    }

    bool readLibrary(std::size_t at) {
        std::int32_t id = 0;
        std::string name;
        if (!readInt32(id, "a library record") || !readString(name, "a library name")) {
            return false;
        }
        // emplace keeps the first name and reports that the id was taken, which is how a repeated
        // library is noticed.
        if (!stream_.libraries.emplace(id, std::move(name)).second) {
            return fail(ErrorCode::DuplicateId, at,
                        "library id " + std::to_string(id) + " is named twice");
        }
        return true;
    }

    bool readRecords() {
        for (;;) {
            // Nesting lives in frames_ instead of in recursive calls, so deeply nested data does
            // not use up the call stack. While a frame is open, the next bytes belong to it and
            // not to the top level.
            if (!frames_.empty()) {
                if (!readNextValue()) return false;
                continue;
            }
            const std::size_t at = pos_;
            std::uint8_t byte = 0;
            if (!readByte(byte, "the record before the message end")) return false;
            const auto type = static_cast<RecordType>(byte);
            // Accepted only with no frame open; in the middle of an object readNextValue reports
            // the same byte as misplaced.
            if (type == RecordType::MessageEnd) return true;
            if (type == RecordType::BinaryLibrary) {
                if (!readLibrary(at)) return false;
            } else if (isObjectRecord(type)) {
                std::int32_t id = 0;
                // The id is needed only to link an in-place object to its holder, so at the top
                // level it is dropped.
                if (!readObject(type, at, false, id)) return false;
            } else {
                return misplaced(byte, at, "at the top level");
            }
        }
    }

    bool misplaced(std::uint8_t byte, std::size_t at, std::string_view where) {
        // Relies on ArraySingleString having the highest number among the record types handled
        // here; anything above it is unknown rather than misplaced.
        if (byte > static_cast<std::uint8_t>(RecordType::ArraySingleString)) {
            return fail(ErrorCode::UnknownRecord, at,
                        "record type " + std::to_string(byte) + " is not supported");
        }
        return fail(ErrorCode::MisplacedRecord, at,
                    "record type " + std::to_string(byte) + " " + std::string(where));
    }

    // ---- values ----

    Slot slotOf(const Frame& frame) const {
        // The frame was opened for a stored object, so the lookup finds it.
        const Object* object = stream_.find(frame.id);
        const MemberType* type = nullptr;
        if (frame.array) {
            type = &object->asArray()->itemType;
        } else {
            const ClassLayout& layout = *object->asClass()->layout;
            // A class record without member types says nothing about its values, so each one
            // arrives as a record.
            if (!layout.typed) return {};
            type = &layout.memberTypes[frame.next];
        }
        // Only primitives are stored raw. For the other types the record itself shows what was
        // stored, and it is not compared with the declared type.
        if (type->binaryType != BinaryType::Primitive) return {};
        return {true, type->primitiveType};
    }

    // Looks the object up afresh on each call, since reading a nested object may have moved it. Do
    // not keep the returned reference across readObject.
    Value& valueAt(std::int32_t id, bool array, std::size_t index) {
        Object* object = stream_.find(id);
        if (array) return std::get<ArrayObject>(object->body).items[index];
        return std::get<ClassObject>(object->body).values[index];
    }

    // Reads the next value of the innermost open object.
    bool readNextValue() {
        Frame& frame = frames_.back();
        // A full frame is removed without consuming a byte, and the holder below it carries on in
        // the next turn.
        if (frame.next == frame.count) {
            frames_.pop_back();
            return true;
        }
        // A copy, because `frame` is a reference into frames_ and no longer valid once a nested
        // object pushes its own frame.
        const Frame current = frame;
        const Slot slot = slotOf(current);
        if (slot.raw) {
            Value value;
            if (!readPrimitive(slot.primitiveType, value)) return false;
            valueAt(current.id, current.array, current.next) = std::move(value);
            ++frame.next;
            return true;
        }

        const std::size_t at = pos_;
        std::uint8_t byte = 0;
        if (!readByte(byte, "a member value")) return false;
        const auto type = static_cast<RecordType>(byte);
        switch (type) {
            case RecordType::BinaryLibrary:
                // `next` stays as it is, so the following turn fills the same slot.
                return readLibrary(at);  // the value itself follows
            case RecordType::ObjectNull:
                // The slot keeps the default Value it was created with, so that default has to
                // stand for null.
                ++frame.next;
                return true;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                // A run covers several slots, which is allowed for the items of an array but not
                // for the members of a class.
                if (!current.array) return misplaced(byte, at, "in a class member");
                std::int32_t count = 0;
                if (type == RecordType::ObjectNullMultiple256) {
                    std::uint8_t small = 0;
                    if (!readByte(small, "a null run")) return false;
                    count = small;
                } else if (!readInt32(count, "a null run")) {
                    return false;
                }
                const std::size_t remaining = current.count - current.next;
                // With 5 items and 2 filled, 3 remain: a run of 3 completes the array and one of 4
                // is refused. Zero and negative runs fail first, before the cast could turn them
                // into large numbers.
                if (count < 1 || static_cast<std::size_t>(count) > remaining) {
                    return fail(ErrorCode::BadValue, at,
                                "a null run of " + std::to_string(count) + " with " +
                                    std::to_string(remaining) + " items left");
                }
                frame.next += static_cast<std::size_t>(count);
                return true;
            }
            case RecordType::MemberReference: {
                std::int32_t id = 0;
                if (!readInt32(id, "a reference")) return false;
                // The target may not have been read yet, so its existence is checked in
                // resolveReferences.
                references_.push_back({id, at});
                valueAt(current.id, current.array, current.next) = Value::reference(id);
                ++frame.next;
                return true;
            }
            case RecordType::MemberPrimitiveTyped: {
                PrimitiveType primitiveType{};
                Value value;
                if (!readPrimitiveType(primitiveType, "a typed primitive") ||
                    !readPrimitive(primitiveType, value)) {
                    return false;
                }
                valueAt(current.id, current.array, current.next) = std::move(value);
                ++frame.next;
                return true;
            }
            default:
                break;
        }
        if (!isObjectRecord(type)) return misplaced(byte, at, "as a value");
        ++frame.next;  // before reading: the new object may open a frame of its own
        std::int32_t id = 0;
        if (!readObject(type, at, true, id)) return false;
        // The nested object's own values are not read yet, only its record; the holder needs
        // nothing but the id. No pending reference is noted because the object already exists.
        valueAt(current.id, current.array, current.next) = Value::reference(id);
        return true;
    }

    // ---- objects ----

    bool addObject(Object object, std::size_t valueCount, bool array) {
        // Id and offset are copied out before the object is moved into the stream.
        const std::int32_t id = object.id;
        const std::size_t at = object.offset;
        if (id == 0) return fail(ErrorCode::BadValue, at, "object id 0");
        if (stream_.objects().size() >= limits_.maxObjects) {
            return fail(ErrorCode::LimitExceeded, at,
                        "more than " + std::to_string(limits_.maxObjects) + " objects");
        }
        if (!stream_.add(std::move(object))) {
            return fail(ErrorCode::DuplicateId, at, "object id " + std::to_string(id) + " twice");
        }
        // Empty classes, empty arrays and strings are complete at once and need no frame.
        if (valueCount > 0) frames_.push_back({id, array, 0, valueCount});
        return true;
    }

    bool countItems(std::size_t count, std::size_t at) {
        // Written as a subtraction so that a large count cannot overflow the sum; items_ never
        // exceeds maxItems, so the subtraction cannot wrap.
        if (count > limits_.maxItems - items_) {
            return fail(ErrorCode::LimitExceeded, at,
                        "more than " + std::to_string(limits_.maxItems) + " values in the stream");
        }
        items_ += count;
        return true;
    }

    // Reads the rest of an object record whose type byte, at offset `at`, is already consumed. It
    // does not read member values or record items, so it returns after one record and does not
    // call itself.
    bool readObject(RecordType type, std::size_t at, bool inPlace, std::int32_t& id) {
        // With a maxDepth of 2, an in-place object is accepted while up to 2 frames are open and
        // refused at 3.
        if (inPlace && frames_.size() > limits_.maxDepth) {
            return fail(ErrorCode::LimitExceeded, at,
                        "records nested deeper than " + std::to_string(limits_.maxDepth));
        }
        switch (type) {
            case RecordType::BinaryObjectString: {
                StringObject text;
                if (!readInt32(id, "a string record") || !readString(text.value, "a string")) {
                    return false;
                }
                return addObject({id, at, inPlace, std::move(text)}, 0, false);
            }
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return readArray(type, at, inPlace, id);
            default:
                return readClass(type, at, inPlace, id);
        }
    }

    bool readClassInfo(std::int32_t& id, ClassLayout& layout) {
        if (!readInt32(id, "a class record") || !readString(layout.name, "a class name")) {
            return false;
        }
        const std::size_t at = pos_;
        std::int32_t count = 0;
        if (!readInt32(count, "a member count")) return false;
        // The negative test comes first, because the cast would turn -1 into a huge count.
        if (count < 0 || static_cast<std::size_t>(count) > limits_.maxMembers) {
            return fail(ErrorCode::BadValue, at,
                        "class " + layout.name + " has " + std::to_string(count) + " members");
        }
        // Each name takes at least its length byte, so a count above the bytes left cannot be
        // right and is refused before the names are allocated.
        if (!need(static_cast<std::size_t>(count), "the member names")) return false;
        layout.memberNames.resize(static_cast<std::size_t>(count));
        for (std::string& name : layout.memberNames) {
            if (!readString(name, "a member name")) return false;
        }
        // Sorts views and not the names, whose order pairs them with the types and values. For a,
        // b, a the sorted views are a, a, b, and the equal neighbours reveal the repeat.
        std::vector<std::string_view> sorted(layout.memberNames.begin(), layout.memberNames.end());
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
            return fail(ErrorCode::BadValue, at, "class " + layout.name + " names a member twice");
        }
        return true;
    }

    // Reads what follows for the binary type already set in `type`. The types in the default case
    // carry nothing further, so no byte is consumed for them.
    bool readTypeInfo(MemberType& type) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                return readPrimitiveType(type.primitiveType, "a member type");
            case BinaryType::SystemClass:
                return readString(type.className, "a member's class name");
            case BinaryType::Class:
                return readString(type.className, "a member's class name") &&
                       readInt32(type.libraryId, "a member's library id");
            default:
                return true;
        }
    }

    bool readBinaryType(BinaryType& out) {
        const std::size_t at = pos_;
        std::uint8_t b = 0;
        if (!readByte(b, "a binary type")) return false;
        if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            return fail(ErrorCode::BadValue, at, "binary type " + std::to_string(b));
        }
        out = static_cast<BinaryType>(b);
        return true;
    }

    bool readMemberTypes(ClassLayout& layout) {
        layout.memberTypes.resize(layout.memberNames.size());
        // Two passes, because the stream holds the type bytes of all members first and the details
        // afterwards. For a primitive, a string and a class member that means three type bytes,
        // then the primitive's type, then the class name and library id.
        for (MemberType& type : layout.memberTypes) {
            if (!readBinaryType(type.binaryType)) return false;
        }
        for (MemberType& type : layout.memberTypes) {
            if (!readTypeInfo(type)) return false;
        }
        return true;
    }

    bool readLibraryReference(ClassLayout& layout) {
        const std::size_t at = pos_;
        std::int32_t library = 0;
        if (!readInt32(library, "a class record's library id")) return false;
        // The library record has to come before the class that uses it; one that follows later
        // does not help.
        if (!stream_.libraries.contains(library)) {
            return fail(ErrorCode::UnknownLibrary, at,
                        "class " + layout.name + " names library " + std::to_string(library) +
                            ", which no library record announced");
        }
        layout.libraryId = library;
        return true;
    }

    // Handles both a class record that brings its own layout and ClassWithId, which reuses an
    // earlier one. Objects of the same layout share it through the pointer instead of copying
    // names and types.
    bool readClass(RecordType type, std::size_t at, bool inPlace, std::int32_t& id) {
        std::shared_ptr<const ClassLayout> shared;
        if (type == RecordType::ClassWithId) {
            std::int32_t metadataId = 0;
            if (!readInt32(id, "a class record") || !readInt32(metadataId, "a class record")) {
                return false;
            }
            // Only objects that brought a layout are listed. If object 5 did and object 6 reuses
            // it, object 7 may name 5 but not 6.
            const auto found = layouts_.find(metadataId);
            if (found == layouts_.end()) {
                return fail(ErrorCode::UnknownMetadata, at,
                            "object " + std::to_string(id) + " reuses the class of object " +
                                std::to_string(metadataId) + ", which is no earlier class record");
            }
            shared = found->second;
        } else {
            auto layout = std::make_shared<ClassLayout>();
            const bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                               type == RecordType::ClassWithMembersAndTypes;
            const bool system = type == RecordType::SystemClassWithMembers ||
                                type == RecordType::SystemClassWithMembersAndTypes;
            layout->typed = typed;
            // The stream's order is names, then member types, then the library id; && keeps that
            // order and stops at the first failure. System classes have no library id to read.
            if (!readClassInfo(id, *layout) || (typed && !readMemberTypes(*layout)) ||
                (!system && !readLibraryReference(*layout))) {
                return false;
            }
            shared = std::move(layout);
        }
        const std::size_t count = shared->memberNames.size();
        // Each member value takes at least one byte, since null runs are refused in classes. This
        // matters most for ClassWithId, where a few bytes can call up a layout with many members.
        if (count > left()) {
            return fail(ErrorCode::Truncated, pos_,
                        "class " + shared->name + " has " + std::to_string(count) +
                            " member values, " + std::to_string(left()) + " bytes left");
        }
        if (!countItems(count, at)) return false;
        ClassObject body{shared, std::vector<Value>(count)};
        if (!addObject({id, at, inPlace, std::move(body)}, count, false)) return false;
        // Entered only after addObject has accepted the id, so a duplicate object cannot add a
        // layout.
        if (type != RecordType::ClassWithId) layouts_.emplace(id, std::move(shared));
        return true;
    }

    bool readArray(RecordType type, std::size_t at, bool inPlace, std::int32_t& id) {
        ArrayObject array;
        array.record = type;
        if (!readInt32(id, "an array record")) return false;
        std::size_t count = 0;
        if (type == RecordType::BinaryArray) {
            if (!readBinaryArrayShape(array, count)) return false;
        } else {
            const std::size_t lengthAt = pos_;
            std::int32_t length = 0;
            if (!readInt32(length, "an array length")) return false;
            if (length < 0) {
                return fail(ErrorCode::BadValue, lengthAt,
                            "array length " + std::to_string(length));
            }
            array.lengths = {length};
            count = static_cast<std::size_t>(length);
            if (type == RecordType::ArraySinglePrimitive) {
                array.itemType.binaryType = BinaryType::Primitive;
                if (!readPrimitiveType(array.itemType.primitiveType, "an array's item type")) {
                    return false;
                }
            } else {
                array.itemType.binaryType =
                    type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
            }
        }
        // Dividing avoids an overflow in count times size: 100 Doubles with 799 bytes left fail,
        // as 799 / 8 = 99. Other items get no such test, because a short null run can stand for
        // many of them; there maxItems sets the bound.
        if (array.itemType.binaryType == BinaryType::Primitive &&
            count > left() / minimumSize(array.itemType.primitiveType)) {
            return fail(ErrorCode::Truncated, pos_,
                        "an array of " + std::to_string(count) + " primitives with " +
                            std::to_string(left()) + " bytes left");
        }
        // Must come before the resize, which reserves memory for a count taken from the data.
        if (!countItems(count, at)) return false;
        array.items.resize(count);
        return addObject({id, at, inPlace, std::move(array)}, count, true);
    }

    // Reads the shape of a general array: kind, rank, a length for each dimension, lower bounds if
    // the kind has them, then the item type. `count` becomes the product of the lengths.
    bool readBinaryArrayShape(ArrayObject& array, std::size_t& count) {
        std::size_t at = pos_;
        std::uint8_t shape = 0;
        if (!readByte(shape, "an array type")) return false;
        if (shape > static_cast<std::uint8_t>(ArrayType::RectangularOffset)) {
            return fail(ErrorCode::BadValue, at, "array type " + std::to_string(shape));
        }
        array.arrayType = static_cast<ArrayType>(shape);
        at = pos_;
        std::int32_t rank = 0;
        if (!readInt32(rank, "an array rank")) return false;
        const bool single =
            array.arrayType == ArrayType::Single || array.arrayType == ArrayType::SingleOffset;
        // Bounding the rank here also bounds the two vectors sized by it below.
        if (rank < 1 || static_cast<std::size_t>(rank) > limits_.maxRank || (single && rank != 1)) {
            return fail(ErrorCode::BadValue, at, "array rank " + std::to_string(rank));
        }
        count = 1;
        array.lengths.resize(static_cast<std::size_t>(rank));
        for (std::int32_t& length : array.lengths) {
            at = pos_;
            if (!readInt32(length, "an array length")) return false;
            if (length < 0) {
                return fail(ErrorCode::BadValue, at, "array length " + std::to_string(length));
            }
            const auto n = static_cast<std::size_t>(length);
            // Multiplies only if the product stays within maxItems; otherwise count sticks at
            // maxItems + 1, which countItems refuses. With a limit of 100, lengths 20 and 10 give
            // 20, then 20 > 100 / 10, so 101. A later length of 0 still makes the array empty.
            count = (n == 0 || count <= limits_.maxItems / n) ? count * n : limits_.maxItems + 1;
        }
        const bool offsets = array.arrayType == ArrayType::SingleOffset ||
                             array.arrayType == ArrayType::JaggedOffset ||
                             array.arrayType == ArrayType::RectangularOffset;
        if (offsets) {
            array.lowerBounds.resize(static_cast<std::size_t>(rank));
            for (std::int32_t& bound : array.lowerBounds) {
                if (!readInt32(bound, "an array lower bound")) return false;
            }
        }
        return readBinaryType(array.itemType.binaryType) && readTypeInfo(array.itemType);
    }

    // ---- after the last record ----

    bool checkEnd() {
        if (left() != 0) {
            return fail(ErrorCode::TrailingData, pos_,
                        std::to_string(left()) + " bytes after the message end");
        }
        if (stream_.find(stream_.rootId) == nullptr) {
            // Offset 1 is where the header holds the root id, right after the type byte.
            return fail(ErrorCode::MissingObject, 1,
                        "the root object " + std::to_string(stream_.rootId) + " is missing");
        }
        return true;
    }

    bool resolveReferences() {
        for (const PendingReference& reference : references_) {
            if (stream_.find(reference.id) == nullptr) {
                return fail(ErrorCode::MissingObject, reference.offset,
                            "a reference to object " + std::to_string(reference.id) +
                                ", which the stream lacks");
            }
        }
        return true;
    }

    static const std::vector<Value>* valuesOf(const Object& object) {
        // Strings hold no values, so they yield null and the walk treats them as finished.
        if (const ClassObject* c = object.asClass()) return &c->values;
        if (const ArrayObject* a = object.asArray()) return &a->items;
        return nullptr;
    }

    // A depth-first walk with an explicit stack; an edge back to an object still on the path
    // closes a ring.
    bool rejectCycles() {
        const std::vector<Object>& objects = stream_.objects();
        // OnPath marks objects whose values are still being followed, Done those proved free of
        // rings. Without the difference, an object shared by two holders would look like a ring.
        enum : std::uint8_t { Unvisited, OnPath, Done };
        std::vector<std::uint8_t> state(objects.size(), Unvisited);
        auto indexOf = [&](std::int32_t id) {
            // Works because find returns a pointer into this same vector, which no longer changes,
            // and because the references have been resolved.
            return static_cast<std::size_t>(stream_.find(id) - objects.data());
        };
        std::vector<std::pair<std::size_t, std::size_t>> path;  // object index, next value
        // Starts from each object and not just the root, so a ring the root does not reach is
        // found too.
        for (std::size_t start = 0; start < objects.size(); ++start) {
            if (state[start] != Unvisited) continue;
            state[start] = OnPath;
            path.push_back({start, 0});
            while (!path.empty()) {
                // These names refer into `path`, so they must not be used after the push_back
                // below.
                auto& [index, next] = path.back();
                const std::vector<Value>* values = valuesOf(objects[index]);
                if (values == nullptr || next == values->size()) {
                    state[index] = Done;
                    path.pop_back();
                    continue;
                }
                // Advanced before descending, so the walk resumes with the following value when it
                // comes back.
                const Value& value = (*values)[next++];
                if (!value.isReference()) continue;
                const std::size_t target = indexOf(value.id);
                // If 1 refers to 2 and 3, and both refer to 4, then 4 is Done at the second visit
                // and passes. If 4 referred to 1, which is still OnPath, that would be a ring, as
                // is an object that refers to itself.
                if (state[target] == OnPath) {
                    return fail(ErrorCode::Cycle, objects[index].offset,
                                "object " + std::to_string(objects[index].id) +
                                    " refers back to object " + std::to_string(value.id));
                }
                if (state[target] == Unvisited) {
                    state[target] = OnPath;
                    path.push_back({target, 0});
                }
            }
        }
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    // Offset of the next unread byte, never beyond the end of bytes_.
    std::size_t pos_ = 0;
    const ReaderLimits& limits_;
    Stream stream_;
    std::optional<Error> error_;
    std::vector<Frame> frames_;
    std::vector<PendingReference> references_;
    // Layouts by the id of the object whose record brought them.
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassLayout>> layouts_;
    // Values counted so far over all classes and arrays, checked against maxItems as one total for
    // the stream.
    std::size_t items_ = 0;
};

}  // namespace

// The limits are borrowed only during the call, and strings are copied out of the bytes, so the
// caller may release both afterwards.
Result<Stream> read(std::span<const std::uint8_t> bytes, const ReaderLimits& limits) {
    return Parser(bytes, limits).run();
}

}  // namespace platform::nrbf
