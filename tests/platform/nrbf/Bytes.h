/*
 * Appends fields to one growing vector, least significant byte first, and each writer returns the
 * object itself so that calls chain in stream order. Ids, counts and record order are written as
 * given, without checks, so faulty streams can be built as easily as valid ones. The size before a
 * call is the offset of what that call writes.
 */
#pragma once
// Builds MS-NRBF byte streams by hand, field by field, for the reader's and writer's tests.

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/nrbf/Records.h"

namespace nrbf_test {

struct Bytes {
    std::vector<std::uint8_t> data;

    Bytes& u8(unsigned v) {
        data.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Bytes& record(platform::nrbf::RecordType t) { return u8(static_cast<unsigned>(t)); }
    Bytes& i16(std::int16_t v) { return u8(v & 0xff).u8((v >> 8) & 0xff); }
    Bytes& i32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        return u8(u & 0xff).u8((u >> 8) & 0xff).u8((u >> 16) & 0xff).u8(u >> 24);
    }
    Bytes& i64(std::int64_t v) {
        const auto u = static_cast<std::uint64_t>(v);
        return i32(static_cast<std::int32_t>(u & 0xffffffff))
            .i32(static_cast<std::int32_t>(u >> 32));
    }
    Bytes& f32(float v) { return i32(std::bit_cast<std::int32_t>(v)); }
    Bytes& f64(double v) { return i64(std::bit_cast<std::int64_t>(v)); }
    // A LengthPrefixedString.
    Bytes& str(std::string_view s) {
        auto length = static_cast<std::uint32_t>(s.size());
        // Seven bits go out per byte, lowest first, with the top bit set while more follow: a
        // length of 200 becomes 0xc8 0x01. Testing at the end lets an empty string still write its
        // single zero byte.
        do {
            const unsigned low = length & 0x7f;
            length >>= 7;
            u8(length != 0 ? (low | 0x80) : low);
        } while (length != 0);
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& header(std::int32_t root) {
        return record(platform::nrbf::RecordType::SerializationHeader)
            .i32(root)
            .i32(-1)
            .i32(1)
            .i32(0);
    }
    Bytes& end() { return record(platform::nrbf::RecordType::MessageEnd); }
    std::size_t size() const { return data.size(); }
};

}  // namespace nrbf_test
