#pragma once
// Writes a record model as one MS-NRBF stream, with the record choices of the standard .NET
// writer: the serialization header; every library of the stream; the root as a top-level
// record; then, first referred first written, each object that is not in place (a
// MemberReference stands where it is used). Strings and in-place objects are written where
// they are first used and referred to afterwards. A class whose layout an earlier record
// stated is written as ClassWithId; runs of null items are null runs. Objects the root does
// not reach are left out.

#include <cstdint>
#include <vector>

#include "platform/nrbf/Error.h"
#include "platform/nrbf/Records.h"

namespace platform::nrbf {

// In-place objects written inside one another at most this deep.
inline constexpr std::size_t MAX_WRITE_DEPTH = 64;

// The stream's bytes, or the fault of the model that prevents them (a reference to a missing
// object, a value that does not fit its member type, a count that does not match the layout,
// text that is not UTF-8, a class of an unnamed library, in-place nesting beyond the limit).
// Error offsets are positions in the output written so far.
Result<std::vector<std::uint8_t>> write(const Stream& stream);

}  // namespace platform::nrbf
