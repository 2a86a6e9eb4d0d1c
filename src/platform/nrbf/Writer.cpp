/*
 * Turns a Stream of objects into record bytes with a one-use Emitter. The root is written first,
 * and each value met on the way becomes a null, a primitive, a reference or a nested object.
 * Objects that are only referred to wait in a queue, which is worked off until it is empty, so the
 * output covers what the root reaches. The set of written ids and the table of layouts already
 * stated decide whether a record is given in full or by id. The write methods return false on a
 * fault, and the first one recorded is what the caller gets.
 */
#include "platform/nrbf/Writer.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/nrbf/Text.h"

namespace platform::nrbf {

namespace {

class Emitter {
  public:
    explicit Emitter(const Stream& stream) : stream_(stream) {}

    // The buffer is moved out, so an Emitter serves for one run. After a fault the bytes written
    // so far are dropped with it.
    Result<std::vector<std::uint8_t>> run() {
        if (!writeAll()) return *error_;
        return std::move(out_);
    }

  private:
    // Keeps the first error and returns false, so that a caller can write `return fail(...)`. The
    // offset is the output size at that moment, which may lie inside a half-written record.
    bool fail(ErrorCode code, std::string detail) {
        if (!error_) error_ = Error{code, out_.size(), std::move(detail)};
        return false;
    }

    void byte(std::uint8_t b) { out_.push_back(b); }
    void type(RecordType t) { byte(static_cast<std::uint8_t>(t)); }
    // Writes the low n bytes of v, lowest first, and drops the rest: 0x0102 with n = 2 gives 02
    // 01.
    void littleEndian(std::uint64_t v, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void int32(std::int32_t v) { littleEndian(static_cast<std::uint32_t>(v), 4); }

    // The length goes first, seven bits to a byte, lowest bits first, with the top bit set while
    // more follow. 300 gives 0xac 0x02 (300 & 0x7f is 0x2c, 300 >> 7 is 2), and an empty string
    // gives a single 0. The length counts bytes, not characters.
    bool string(const std::string& text) {
        if (!isValidUtf8(text)) return fail(ErrorCode::BadString, "a string is not UTF-8");
        // Within this limit the length takes 31 bits, so its prefix is at most five bytes.
        if (text.size() > 0x7fffffff) return fail(ErrorCode::BadString, "a string is too long");
        auto length = static_cast<std::uint32_t>(text.size());
        do {
            const auto low = static_cast<std::uint8_t>(length & 0x7f);
            length >>= 7;
            byte(length != 0 ? (low | 0x80) : low);
        } while (length != 0);
        out_.insert(out_.end(), text.begin(), text.end());
        return true;
    }

    bool writeAll() {
        type(RecordType::SerializationHeader);
        int32(stream_.rootId);
        int32(-1);
        int32(1);
        int32(0);
        // Libraries precede the objects, so a class record can name its library by an id the
        // reader has already met.
        for (const auto& [id, name] : stream_.libraries) {
            type(RecordType::BinaryLibrary);
            int32(id);
            if (!string(name)) return false;
        }
        const Object* root = stream_.find(stream_.rootId);
        if (root == nullptr) {
            return fail(ErrorCode::MissingObject,
                        "the root object " + std::to_string(stream_.rootId) + " is missing");
        }
        if (!writeObject(*root)) return false;
        // Writing an object may queue further ones, so the loop runs until nothing is left. An id
        // can be queued several times before its turn, or be written in place meanwhile; the
        // written_ check skips it then. find needs no null check because writeValue queues an id
        // only after finding its object.
        while (!deferred_.empty()) {
            const std::int32_t id = deferred_.front();
            deferred_.pop_front();
            if (!written_.contains(id) && !writeObject(*stream_.find(id))) return false;
        }
        type(RecordType::MessageEnd);
        return true;
    }

    bool writeObject(const Object& object) {
        // The id is marked before the contents are written, so a cycle leading back here yields a
        // MemberReference instead of endless recursion.
        written_.insert(object.id);
        if (const StringObject* text = object.asString()) {
            type(RecordType::BinaryObjectString);
            int32(object.id);
            return string(text->value);
        }
        if (const ClassObject* c = object.asClass()) return writeClass(object.id, *c);
        return writeArray(object.id, *object.asArray());
    }

    // The id of an earlier class record with this layout, if any.
    std::optional<std::int32_t> knownLayout(const ClassLayout& layout) {
        // Objects often share a layout, so its address is tried first. Failing that, the stated
        // layouts are compared by value, and a match is remembered under the new address to spare
        // the next search.
        if (const auto found = byPointer_.find(&layout); found != byPointer_.end()) {
            return found->second;
        }
        for (const auto& [known, id] : layouts_) {
            if (*known == layout) {
                byPointer_.emplace(&layout, id);
                return id;
            }
        }
        return std::nullopt;
    }

    // All the type bytes come first, then the extra details in the same member order. The two
    // loops cannot be merged without changing the format.
    bool writeMemberTypeInfo(const ClassLayout& layout) {
        for (const MemberType& m : layout.memberTypes)
            byte(static_cast<std::uint8_t>(m.binaryType));
        for (const MemberType& m : layout.memberTypes) {
            if (!writeTypeInfo(m)) return false;
        }
        return true;
    }

    // Writes what a type needs beyond its BinaryType byte: a primitive type, a class name, or a
    // class name with its library id. The other kinds need nothing. Arrays use this for their item
    // type too.
    bool writeTypeInfo(const MemberType& m) {
        switch (m.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                byte(static_cast<std::uint8_t>(m.primitiveType));
                return true;
            case BinaryType::SystemClass:
                return string(m.className);
            case BinaryType::Class:
                if (!string(m.className)) return false;
                int32(m.libraryId);
                return true;
            default:
                return true;
        }
    }

    bool writeClass(std::int32_t id, const ClassObject& object) {
        const ClassLayout& layout = *object.layout;
        // Checked before any byte of the record goes out. The value loop below relies on it when
        // it indexes memberTypes by the position of the value.
        if (object.values.size() != layout.memberNames.size() ||
            (layout.typed && layout.memberTypes.size() != layout.memberNames.size())) {
            return fail(ErrorCode::BadValue, "object " + std::to_string(id) + " of class " +
                                                 layout.name + " does not match its layout");
        }
        if (layout.libraryId && !stream_.libraries.contains(*layout.libraryId)) {
            return fail(ErrorCode::UnknownLibrary, "class " + layout.name + " names library " +
                                                       std::to_string(*layout.libraryId));
        }
        // The short record names the id of the object that first stated this layout and goes
        // straight on to the values, without names or types.
        if (const std::optional<std::int32_t> metadata = knownLayout(layout)) {
            type(RecordType::ClassWithId);
            int32(id);
            int32(*metadata);
        } else {
            const bool system = !layout.libraryId;
            if (layout.typed) {
                type(system ? RecordType::SystemClassWithMembersAndTypes
                            : RecordType::ClassWithMembersAndTypes);
            } else {
                type(system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers);
            }
            int32(id);
            if (!string(layout.name)) return false;
            int32(static_cast<std::int32_t>(layout.memberNames.size()));
            for (const std::string& name : layout.memberNames) {
                if (!string(name)) return false;
            }
            if (layout.typed && !writeMemberTypeInfo(layout)) return false;
            // The library id follows the member types, and system classes have none, which is why
            // they use record types of their own.
            if (!system) int32(*layout.libraryId);
            // Registered once the layout is fully written but before the values, so that a nested
            // object of the same class can already refer to it.
            layouts_.push_back({&layout, id});
            byPointer_.emplace(&layout, id);
        }
        for (std::size_t i = 0; i < object.values.size(); ++i) {
            // A member declared primitive is written bare, because the layout states its type. In
            // an untyped layout each value has to carry its own type, so it goes through
            // writeValue.
            const bool raw =
                layout.typed && layout.memberTypes[i].binaryType == BinaryType::Primitive;
            if (raw ? !writeRaw(object.values[i], layout.memberTypes[i].primitiveType)
                    : !writeValue(object.values[i])) {
                return false;
            }
        }
        return true;
    }

    bool writeArray(std::int32_t id, const ArrayObject& array) {
        std::size_t count = 1;
        for (const std::int32_t length : array.lengths) {
            if (length < 0) return fail(ErrorCode::BadValue, "a negative array length");
            const auto n = static_cast<std::size_t>(length);
            // The product stops at SIZE_MAX instead of wrapping round to a small number that might
            // match the item count by chance. Lengths 2 and 3 give 6, and a zero length gives 0.
            count = (n != 0 && count > SIZE_MAX / n) ? SIZE_MAX : count * n;
        }
        const bool single = array.record != RecordType::BinaryArray;
        // Empty lengths need their own test, because their product stays 1 and would match an
        // array of one item.
        if (array.lengths.empty() || array.items.size() != count ||
            (single && array.lengths.size() != 1)) {
            return fail(ErrorCode::BadValue,
                        "array " + std::to_string(id) + " does not match its lengths");
        }
        type(array.record);
        int32(id);
        if (single) {
            int32(array.lengths[0]);
            if (array.record == RecordType::ArraySinglePrimitive) {
                byte(static_cast<std::uint8_t>(array.itemType.primitiveType));
            }
        } else {
            // The general form states its shape and item type itself, where the single-dimension
            // records need only a length and, for primitives, the type.
            byte(static_cast<std::uint8_t>(array.arrayType));
            int32(static_cast<std::int32_t>(array.lengths.size()));
            for (const std::int32_t length : array.lengths)
                int32(length);
            for (const std::int32_t bound : array.lowerBounds)
                int32(bound);
            byte(static_cast<std::uint8_t>(array.itemType.binaryType));
            if (!writeTypeInfo(array.itemType)) return false;
        }
        // Bare primitive items have no record type in front, so they cannot be null: writeRaw
        // refuses a null among them.
        const bool raw = array.record == RecordType::ArraySinglePrimitive ||
                         (!single && array.itemType.binaryType == BinaryType::Primitive);
        for (std::size_t i = 0; i < array.items.size();) {
            if (raw) {
                if (!writeRaw(array.items[i], array.itemType.primitiveType)) return false;
                ++i;
                continue;
            }
            // Counts the nulls from i onwards. The items a, null, null, null, b come out as a, one
            // ObjectNullMultiple256 with count 3, and b; 300 nulls in a row take an
            // ObjectNullMultiple with a four-byte count.
            std::size_t nulls = 0;
            while (i + nulls < array.items.size() && array.items[i + nulls].isNull())
                ++nulls;
            if (nulls == 0) {
                if (!writeValue(array.items[i])) return false;
                ++i;
                continue;
            }
            if (nulls == 1) {
                type(RecordType::ObjectNull);
            } else if (nulls < 256) {
                type(RecordType::ObjectNullMultiple256);
                byte(static_cast<std::uint8_t>(nulls));
            } else {
                type(RecordType::ObjectNullMultiple);
                int32(static_cast<std::int32_t>(nulls));
            }
            i += nulls;
        }
        return true;
    }

    // Writes a primitive without its type. The value's type must equal the expected one exactly;
    // nothing is converted, so an Int32 value in an Int64 member fails.
    bool writeRaw(const Value& value, PrimitiveType expected) {
        if (value.kind != Value::Kind::Primitive || value.type != expected) {
            return fail(ErrorCode::BadValue, "a value does not fit its primitive member type");
        }
        switch (expected) {
            case PrimitiveType::Boolean:
                byte(value.bits != 0 ? 1 : 0);
                return true;
            case PrimitiveType::Byte:
            case PrimitiveType::SByte:
                littleEndian(value.bits, 1);
                return true;
            case PrimitiveType::Char: {
                // Tested before the cast to 32 bits, since appendUtf8 takes its argument as given
                // and would encode a surrogate without complaint.
                if (value.bits > 0x10ffff || (value.bits >= 0xd800 && value.bits <= 0xdfff)) {
                    return fail(ErrorCode::BadValue, "a Char is no Unicode scalar value");
                }
                std::string text;
                appendUtf8(text, static_cast<std::uint32_t>(value.bits));
                out_.insert(out_.end(), text.begin(), text.end());
                return true;
            }
            case PrimitiveType::Decimal:
                // A Decimal travels as length-prefixed text from value.text, not from bits.
                return string(value.text);
            case PrimitiveType::Int16:
            case PrimitiveType::UInt16:
                littleEndian(value.bits, 2);
                return true;
            case PrimitiveType::Int32:
            case PrimitiveType::UInt32:
            case PrimitiveType::Single:
                littleEndian(value.bits, 4);
                return true;
            case PrimitiveType::Null:
            case PrimitiveType::String:
                return fail(ErrorCode::BadValue, "primitive type Null or String as a value");
            // Each type not named above takes eight bytes, so a type of another width needs a case
            // of its own.
            default:
                littleEndian(value.bits, 8);
                return true;
        }
    }

    // Writes a value where the reader knows no type in advance, so each form begins with a record
    // type.
    bool writeValue(const Value& value) {
        switch (value.kind) {
            case Value::Kind::Null:
                type(RecordType::ObjectNull);
                return true;
            case Value::Kind::Primitive:
                type(RecordType::MemberPrimitiveTyped);
                byte(static_cast<std::uint8_t>(value.type));
                // Passing the value's own type makes the type comparison in writeRaw hold; its
                // other checks still apply.
                return writeRaw(value, value.type);
            case Value::Kind::Reference:
                break;
        }
        const Object* target = stream_.find(value.id);
        if (target == nullptr) {
            return fail(ErrorCode::MissingObject,
                        "a reference to object " + std::to_string(value.id) + ", which is missing");
        }
        // An object already written is referred to, and so is one that is neither a string nor in
        // place. The latter is queued if it is still to come, which makes forward references
        // possible. What remains, a string or in-place object on first use, is written right here.
        if (written_.contains(value.id) || (target->asString() == nullptr && !target->inPlace)) {
            type(RecordType::MemberReference);
            int32(value.id);
            if (!written_.contains(value.id)) deferred_.push_back(value.id);
            return true;
        }
        // Bounds the recursion from writeValue through writeObject and back. With 64 nested writes
        // open, the next one fails, even for a string. Queued objects start again from depth 0, so
        // long chains of references do not count.
        if (depth_ == MAX_WRITE_DEPTH) {
            return fail(ErrorCode::LimitExceeded,
                        "in-place objects nested deeper than " + std::to_string(MAX_WRITE_DEPTH));
        }
        ++depth_;
        const bool done = writeObject(*target);
        --depth_;
        return done;
    }

    // Only referred to, as are the layouts in the two tables below, so the stream must outlive the
    // Emitter and stay unchanged during the run.
    const Stream& stream_;
    std::vector<std::uint8_t> out_;
    std::optional<Error> error_;
    std::unordered_set<std::int32_t> written_;
    std::deque<std::int32_t> deferred_;
    // Each distinct layout once, with the id of the object whose record stated it; byPointer_ is
    // the shortcut into this list and may hold several addresses for one id.
    std::vector<std::pair<const ClassLayout*, std::int32_t>> layouts_;
    std::unordered_map<const ClassLayout*, std::int32_t> byPointer_;
    std::size_t depth_ = 0;
};

}  // namespace

Result<std::vector<std::uint8_t>> write(const Stream& stream) {
    return Emitter(stream).run();
}

}  // namespace platform::nrbf
