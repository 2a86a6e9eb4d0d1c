#pragma once
// Error values of the MS-NRBF reader and writer, and the results that carry them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Result.h"

namespace platform::nrbf {

enum class ErrorCode : std::uint8_t {
    Truncated,          // the data ends inside a record
    BadHeader,          // no serialization header first, or an unknown format version
    UnknownRecord,      // a record type the format does not define, or remoting records
    MisplacedRecord,    // a record where the format does not allow it
    BadValue,           // an enumeration, count, flag or length outside its range
    BadString,          // a length prefix longer than 5 bytes, or text that is not UTF-8
    LimitExceeded,      // more objects, items, members or nesting than the limits allow
    DuplicateId,        // two objects, or two libraries, with one id
    UnknownMetadata,    // ClassWithId naming no earlier class record
    UnknownLibrary,     // a class of a library no BinaryLibrary record named
    MissingObject,      // a reference (or the root) to an object the stream lacks
    Cycle,              // objects that refer to each other in a ring
    TrailingData,       // bytes after the message end
    UnexpectedContent,  // a well-formed graph that is not the one the caller maps
};

// What went wrong and where: the byte offset of the record (or field) at fault.
struct Error {
    ErrorCode code = ErrorCode::BadValue;
    std::size_t offset = 0;
    std::string detail;

    // One line: "<detail> (<code name>) at offset <offset>".
    std::string message() const;
};

std::string_view errorCodeName(ErrorCode code);

// A value, or the error that prevented it: the shared result type with this error.
template <class T>
using Result = engine::Result<T, Error>;

}  // namespace platform::nrbf
