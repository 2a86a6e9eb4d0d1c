/*
 * Reads a JSON document into a tree of Json values by recursive descent, and writes strings back
 * as escaped literals. Json::parse runs a short-lived Parser whose methods share one cursor, pos_;
 * parseValue picks a branch by the next character, and arrays and objects call it again for their
 * items. Steps report failure by returning false, and the first message unwinds to the caller of
 * parse with its byte offset. appendJsonString stands apart from the reader and keeps no state.
 */
#include "save/Json.h"

#include <cstdint>

#include "platform/nrbf/Text.h"

namespace save {

namespace {

// Works on a view, so the text must outlive the parser. pos_ may equal text_.size() but not pass
// it, and reads of text_[pos_] rely on a check against that end.
class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    // Whitespace may surround the one value, but anything else after it is refused, as in "1 2".
    // `error` is written on failure alone.
    std::optional<Json> document(std::string& error) {
        Json value;
        skipSpace();
        if (parseValue(value, 0)) {
            skipSpace();
            if (pos_ == text_.size()) return value;
            fail("text after the JSON value");
        }
        error = error_ + " at offset " + std::to_string(errorOffset_);
        return std::nullopt;
    }

  private:
    // Keeps the first message and the offset where it arose; later calls change nothing. The
    // result is false so that callers can write `return fail(...)`.
    bool fail(std::string what) {
        if (error_.empty()) {
            error_ = std::move(what);
            errorOffset_ = pos_;
        }
        return false;
    }

    void skipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }

    // Compares a prefix only: "nullx" passes here, and the x is refused by whoever reads on. Near
    // the end substr returns fewer characters, so a cut-off "nul" simply differs.
    bool literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return fail("an unknown word");
        pos_ += word.size();
        return true;
    }

    // `depth` is the number of arrays and objects around this value, 0 for the outermost. `out`
    // must be fresh, since "false" leaves `boolean` at its default.
    bool parseValue(Json& out, std::size_t depth) {
        out.offset = pos_;
        if (pos_ == text_.size()) return fail("the text ends where a value should be");
        switch (text_[pos_]) {
            case 'n':
                out.kind = Json::Kind::Null;
                return literal("null");
            case 't':
                out.kind = Json::Kind::Boolean;
                out.boolean = true;
                return literal("true");
            case 'f':
                out.kind = Json::Kind::Boolean;
                return literal("false");
            case '"':
                out.kind = Json::Kind::String;
                return parseString(out.text);
            case '[':
            case '{':
                // Bounds the recursion: containers at depths 0 to 63 are read, and a 65th one
                // inside the others is refused.
                if (depth == Json::MAX_DEPTH) {
                    return fail("nesting deeper than " + std::to_string(Json::MAX_DEPTH));
                }
                return text_[pos_] == '[' ? parseArray(out, depth) : parseObject(out, depth);
            // Any character that starts no other value lands here too, so stray text gets its
            // message from parseNumber.
            default:
                out.kind = Json::Kind::Number;
                return parseNumber(out.text);
        }
    }

    // Checks the form and copies the characters without converting, so -12.5e+3 stays exactly that
    // text. Digits are required before the point, after it and in the exponent: ".5", "5." and
    // "1e" all fail.
    bool parseNumber(std::string& out) {
        const std::size_t start = pos_;
        auto digits = [this] {
            const std::size_t from = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
                ++pos_;
            return pos_ > from;
        };
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        if (!digits()) return fail("a value that is no JSON");
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            if (!digits()) return fail("a number without digits after its point");
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (!digits()) return fail("a number without digits in its exponent");
        }
        out.assign(text_.substr(start, pos_ - start));
        return true;
    }

    bool hex4(std::uint32_t& out) {
        if (text_.size() - pos_ < 4) return fail("a short \\u escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            out <<= 4;
            if (c >= '0' && c <= '9') {
                out |= static_cast<std::uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                out |= static_cast<std::uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                out |= static_cast<std::uint32_t>(c - 'A' + 10);
            } else {
                return fail("a \\u escape that is not hexadecimal");
            }
        }
        return true;
    }

    // Expects pos_ on the opening quote and leaves it after the closing one. The decoded
    // characters are appended, so `out` must come in empty.
    bool parseString(std::string& out) {
        ++pos_;  // the opening quote
        const std::size_t start = pos_;
        for (;;) {
            if (pos_ == text_.size()) return fail("a string without its closing quote");
            const char c = text_[pos_];
            if (c == '"') break;
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // UTF-8 text would be taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("a control character in a string");
            if (c != '\\') {
                out.push_back(c);
                ++pos_;
                continue;
            }
            // Steps over the backslash and checks the end again, because the next line reads a
            // character unconditionally.
            if (++pos_ == text_.size()) return fail("a string without its closing quote");
            const char e = text_[pos_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out.push_back(e);
                    break;
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'u': {
                    std::uint32_t code = 0;
                    if (!hex4(code)) return false;
                    if (code >= 0xd800 && code <= 0xdbff) {
                        std::uint32_t low = 0;
                        if (text_.substr(pos_, 2) != "\\u") return fail("a lone surrogate");
                        pos_ += 2;
                        if (!hex4(low)) return false;
                        if (low < 0xdc00 || low > 0xdfff) return fail("a lone surrogate");
                        code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                    } else if (code >= 0xdc00 && code <= 0xdfff) {
                        return fail("a lone surrogate");
                    }
                    platform::nrbf::appendUtf8(out, code);
                    break;
                }
                default:
                    return fail("an unknown escape in a string");
            }
        }
        ++pos_;  // the closing quote
        // Raw bytes were copied one at a time, so the encoding can be judged only on the whole
        // string. Moving pos_ back makes the error point at the string's first character.
        if (!platform::nrbf::isValidUtf8(out)) {
            pos_ = start;
            return fail("a string that is not UTF-8");
        }
        return true;
    }

    // Steps over `c` when it is the next character.
    bool eat(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // After an item of an array or object: true to read another, false at the closing
    // character; `closed` tells which.
    bool nextItem(char close, bool& closed) {
        skipSpace();
        if (eat(',')) return true;
        closed = eat(close);
        return false;
    }

    // A comma commits the loop to another item, so "[1,]" fails in parseValue on the bracket.
    bool parseArray(Json& out, std::size_t depth) {
        out.kind = Json::Kind::Array;
        ++pos_;
        skipSpace();
        if (eat(']')) return true;
        bool closed = false;
        do {
            skipSpace();
            out.items.emplace_back();
            if (!parseValue(out.items.back(), depth + 1)) return false;
        } while (nextItem(']', closed));
        return closed || fail("an array without ',' or ']'");
    }

    bool parseObject(Json& out, std::size_t depth) {
        out.kind = Json::Kind::Object;
        ++pos_;
        skipSpace();
        if (eat('}')) return true;
        bool closed = false;
        do {
            skipSpace();
            if (pos_ == text_.size() || text_[pos_] != '"')
                return fail("an object key that is no string");
            std::string key;
            const std::size_t keyAt = pos_;
            if (!parseString(key)) return false;
            if (out.find(key) != nullptr) {
                pos_ = keyAt;
                return fail("the key \"" + key + "\" twice");
            }
            skipSpace();
            if (!eat(':')) return fail("a key without ':'");
            skipSpace();
            // Key and value are appended as a pair, which keeps keys[i] and items[i] together for
            // find.
            out.keys.push_back(std::move(key));
            out.items.emplace_back();
            if (!parseValue(out.items.back(), depth + 1)) return false;
        } while (nextItem('}', closed));
        return closed || fail("an object without ',' or '}'");
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
    std::size_t errorOffset_ = 0;
};

}  // namespace

// A linear search; the pointer leads into `items` and lasts only as long as that vector is left
// unchanged.
const Json* Json::find(std::string_view key) const {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) return &items[i];
    }
    return nullptr;
}

std::optional<Json> Json::parse(std::string_view document, std::string& error) {
    return Parser(document).document(error);
}

// Bytes from 0x80 up are copied as they are, so the literal is valid UTF-8 only if `text` is.
void appendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (u < 0x20) {
            static constexpr char HEX[] = "0123456789abcdef";
            out += "\\u00";
            out.push_back(HEX[u >> 4]);
            out.push_back(HEX[u & 0xf]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

}  // namespace save
