#pragma once
// Reads one MS-NRBF stream into the record model. Safe for outside input: every count and
// length is checked against the bytes left and against the limits before anything is
// allocated, nesting is followed with an explicit stack (never by recursion), and the first
// fault ends the read with an error value that names it and its byte offset.
//
// Accepted: any record order the format allows (objects before or after the references to
// them), metadata reuse (ClassWithId), untyped class records, null runs, libraries announced
// anywhere a record may stand, every array record and primitive type. Rejected: remoting
// records, references to objects the stream lacks, objects that refer to each other in a
// ring, and bytes after the message end.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/nrbf/Error.h"
#include "platform/nrbf/Records.h"

namespace platform::nrbf {

// Limits for one read. The defaults fit any save file with a wide margin.
struct ReaderLimits {
    std::size_t maxObjects = 1 << 16;  // strings, class objects and arrays
    std::size_t maxItems = 1 << 20;    // array items and class member values, over the stream
    std::size_t maxMembers = 1 << 10;  // members of one class
    std::size_t maxDepth = 64;         // records written inside other records' values
    std::size_t maxRank = 32;          // dimensions of one array
};

// Reads the whole of `bytes` as one stream, from its header to its message end.
Result<Stream> read(std::span<const std::uint8_t> bytes, const ReaderLimits& limits = {});

}  // namespace platform::nrbf
