/*
 * Builds record values and finds a stream's objects by id. Objects stay in a vector in insertion
 * order, and a hash map takes each id to its position there. Adding an object extends both
 * together.
 */
#include "platform/nrbf/Records.h"

#include <bit>

namespace platform::nrbf {

int ClassLayout::memberIndex(std::string_view memberName) const {
    for (std::size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == memberName) return static_cast<int>(i);
    }
    return -1;
}

Value Value::reference(std::int32_t objectId) {
    Value v;
    v.kind = Kind::Reference;
    v.id = objectId;
    return v;
}

Value Value::primitive(PrimitiveType type, std::uint64_t bits) {
    Value v;
    v.kind = Kind::Primitive;
    v.type = type;
    v.bits = bits;
    return v;
}

Value Value::int32(std::int32_t v) {
    // Casting through uint32_t avoids sign extension: -1 is stored as 0xFFFFFFFF with the upper 32
    // bits zero.
    return primitive(PrimitiveType::Int32, static_cast<std::uint32_t>(v));
}

Value Value::single(float v) {
    return primitive(PrimitiveType::Single, std::bit_cast<std::uint32_t>(v));
}

Value Value::boolean(bool v) {
    return primitive(PrimitiveType::Boolean, v ? 1 : 0);
}

float Value::asSingle() const {
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}

bool Stream::add(Object object) {
    // The size before the push is the new object's position.
    if (!index_.emplace(object.id, objects_.size()).second) return false;
    objects_.push_back(std::move(object));
    return true;
}

const Object* Stream::find(std::int32_t id) const {
    const auto found = index_.find(id);
    return found == index_.end() ? nullptr : &objects_[found->second];
}

// A later add may reallocate the vector and invalidate this pointer; changing the object's id
// through it leaves the index stale.
Object* Stream::find(std::int32_t id) {
    const auto found = index_.find(id);
    return found == index_.end() ? nullptr : &objects_[found->second];
}

}  // namespace platform::nrbf
