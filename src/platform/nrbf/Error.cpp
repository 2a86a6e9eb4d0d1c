/*
 * Turns the reader's and writer's errors into text: message joins the detail, the code's fixed
 * name and the byte offset into one line.
 */
#include "platform/nrbf/Error.h"

namespace platform::nrbf {

std::string_view errorCodeName(ErrorCode code) {
    // Has no default case, so compilers that check switches over enumerations can point out a code
    // added without a name. The return below it serves values outside the enumeration.
    switch (code) {
        case ErrorCode::Truncated:
            return "truncated";
        case ErrorCode::BadHeader:
            return "bad header";
        case ErrorCode::UnknownRecord:
            return "unknown record";
        case ErrorCode::MisplacedRecord:
            return "misplaced record";
        case ErrorCode::BadValue:
            return "bad value";
        case ErrorCode::BadString:
            return "bad string";
        case ErrorCode::LimitExceeded:
            return "limit exceeded";
        case ErrorCode::DuplicateId:
            return "duplicate id";
        case ErrorCode::UnknownMetadata:
            return "unknown metadata";
        case ErrorCode::UnknownLibrary:
            return "unknown library";
        case ErrorCode::MissingObject:
            return "missing object";
        case ErrorCode::Cycle:
            return "cycle";
        case ErrorCode::TrailingData:
            return "trailing data";
        case ErrorCode::UnexpectedContent:
            return "unexpected content";
    }
    return "unknown error";
}

std::string Error::message() const {
    // A DuplicateId at offset 42 with the detail "object id 7 twice" reads "object id 7 twice
    // (duplicate id) at offset 42".
    return detail + " (" + std::string(errorCodeName(code)) + ") at offset " +
           std::to_string(offset);
}

}  // namespace platform::nrbf
