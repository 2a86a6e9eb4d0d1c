/*
 * Shows a stream of serialized objects as readable JSON, and makes game data from such JSON.
 * Printer counts the references to each object it can reach, then walks from the root, giving
 * shared objects an "$id" and their later mentions a "$ref". Maker goes the other way: it notes
 * the "$id" values of the whole document, then checks and reads members by name, resolving
 * references on the way. List capacities and versions are kept apart in ProfileShapes, and
 * applyShapes writes them into the lists of a stream.
 */
#include "save/ProfileJson.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/nrbf/Text.h"
#include "progress/ProfileFormat.h"

namespace save {

namespace nrbf = platform::nrbf;
using nrbf::PrimitiveType;
using progress::GameData;
using progress::GameLevel;
using progress::ProfileFormat;
using progress::WeaponType;

namespace {

// ---- showing ----

template <class Number>
std::string numberText(Number value) {
    // JSON has no number for these, so they become strings, which Maker::single turns back into
    // floats.
    if constexpr (std::is_floating_point_v<Number>) {
        if (std::isnan(value)) return "\"NaN\"";
        if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    }
    // to_chars without a precision gives the shortest text that reads back as the same value of
    // that type, so a float 0.1 prints as 0.1 and not with the digits a double would add. 64
    // characters are ample for that.
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// `bits` holds the raw value, so each signed kind is first narrowed to its own width to regain its
// sign: a low byte of 0xff prints as -1 for an SByte.
std::string primitiveText(const nrbf::Value& v) {
    switch (v.type) {
        case PrimitiveType::Boolean:
            return v.asBoolean() ? "true" : "false";
        case PrimitiveType::SByte:
            return numberText(static_cast<std::int8_t>(v.bits));
        case PrimitiveType::Int16:
            return numberText(static_cast<std::int16_t>(v.bits));
        case PrimitiveType::Int32:
            return numberText(v.asInt32());
        case PrimitiveType::Int64:
        case PrimitiveType::TimeSpan:
            return numberText(static_cast<std::int64_t>(v.bits));
        case PrimitiveType::Single:
            return numberText(v.asSingle());
        case PrimitiveType::Double:
            return numberText(std::bit_cast<double>(v.bits));
        // A character is shown as a string of one character, escaped like any other string.
        case PrimitiveType::Char: {
            std::string text, out;
            nrbf::appendUtf8(text, static_cast<std::uint32_t>(v.bits));
            appendJsonString(out, text);
            return out;
        }
        // Quoted, so that the digits stay text and no reader rounds them to a binary float.
        case PrimitiveType::Decimal: {
            std::string out;
            appendJsonString(out, v.text);
            return out;
        }
        default:  // the unsigned kinds and DateTime: their bits as a number
            return numberText(v.bits);
    }
}

// Good for one run: run() moves the output away, and the reference counts and the set of printed
// ids are not reset. It keeps references to the stream and the error string, so both must outlive
// it.
class Printer {
  public:
    Printer(const nrbf::Stream& stream, std::string& error) : stream_(stream), error_(error) {}

    std::optional<std::string> run() {
        // Has to come before any printing, because printedOnce looks up the count of each object
        // and expects to find it.
        countReferences();
        if (!value(nrbf::Value::reference(stream_.rootId), 0)) return std::nullopt;
        out_.push_back('\n');
        return std::move(out_);
    }

  private:
    // The name of an enumeration value, a number without one; none for other objects.
    std::optional<std::string> enumeration(const nrbf::ClassObject& c) const {
        const nrbf::ClassLayout& l = *c.layout;
        // An enumeration is stored as a class object with a single Int32 member. The layout is
        // checked as well as the name, so an object of another shape is printed as an ordinary
        // class instead.
        if ((l.name != ProfileFormat::GAME_LEVEL && l.name != ProfileFormat::WEAPON_TYPE) ||
            l.memberNames.size() != 1 || l.memberNames[0] != ProfileFormat::ENUM_VALUE ||
            !c.values[0].isPrimitive(PrimitiveType::Int32)) {
            return std::nullopt;
        }
        const std::int32_t n = c.values[0].asInt32();
        const std::optional<std::string_view> name =
            l.name == ProfileFormat::GAME_LEVEL
                ? progress::gameLevelName(static_cast<GameLevel>(n))
                : progress::weaponTypeName(static_cast<WeaponType>(n));
        // A value without a name is still shown, as its bare number, and Maker::enumeration
        // accepts both forms.
        if (!name) return numberText(n);
        std::string out;
        appendJsonString(out, *name);
        return out;
    }

    // Written on one line: no member holds an object or array of its own.
    bool flat(const nrbf::ClassObject& c) const {
        // Strings, nulls and primitives keep an object on one line, and so do enumerations, since
        // they print as a single word or number.
        for (const nrbf::Value& v : c.values) {
            if (!v.isReference()) continue;
            const nrbf::Object& o = *stream_.find(v.id);
            if (o.asArray() != nullptr) return false;
            if (o.asClass() != nullptr && !enumeration(*o.asClass())) return false;
        }
        return true;
    }

    // How often each object the root reaches is referred to.
    void countReferences() {
        // A work list instead of recursion, so a deep graph costs no call stack. The root starts
        // with a count of 1 as if something referred to it; one reference back to it makes it
        // shared.
        std::vector<std::int32_t> pending = {stream_.rootId};
        references_[stream_.rootId] = 1;
        auto refer = [&](const nrbf::Value& v) {
            // Every reference is counted, but an object is queued at its first one only, so the
            // loop also ends on a graph with cycles.
            if (v.isReference() && ++references_[v.id] == 1) pending.push_back(v.id);
        };
        while (!pending.empty()) {
            const nrbf::Object& o = *stream_.find(pending.back());
            pending.pop_back();
            if (const nrbf::ClassObject* c = o.asClass()) {
                for (const nrbf::Value& v : c->values)
                    refer(v);
            } else if (const nrbf::ArrayObject* a = o.asArray()) {
                for (const nrbf::Value& v : a->items)
                    refer(v);
            }
        }
    }

    // Printed once and referred to after: shared, and not small enough to repeat.
    bool printedOnce(const nrbf::Object& o) const {
        // An object met once needs no id. Of the shared ones, strings up to SHORT_STRING bytes and
        // enumerations are simply repeated, which reads better than a reference.
        if (references_.at(o.id) < 2) return false;
        if (const nrbf::StringObject* s = o.asString()) return s->value.size() > SHORT_STRING;
        return o.asArray() != nullptr || !enumeration(*o.asClass());
    }

    void newline(std::size_t depth) {
        out_.push_back('\n');
        out_.append(2 * depth, ' ');
    }

    // Prints a value in place; `depth` is the nesting level it stands at and sets the indentation
    // of what it contains.
    bool value(const nrbf::Value& v, std::size_t depth) {
        if (v.isNull()) {
            out_ += "null";
            return true;
        }
        if (!v.isReference()) {
            out_ += primitiveText(v);
            return true;
        }
        const nrbf::Object& o = *stream_.find(v.id);
        if (printedOnce(o)) {
            // The id is recorded before the object's members are printed, so a member that leads
            // back to the object finds it here and becomes a "$ref" instead of recursing forever.
            if (!printed_.insert(o.id).second) {
                out_ += "{\"$ref\": " + numberText(o.id) + "}";
                return true;
            }
            out_ += "{\"$id\": " + numberText(o.id) + ", \"$value\": ";
            // The wrapper is a JSON object of its own, so its content stands one level deeper.
            if (!object(o, depth + 1)) return false;
            out_.push_back('}');
            return true;
        }
        return object(o, depth);
    }

    // An object itself: a string, an array, an enumeration or a class with its members.
    bool object(const nrbf::Object& o, std::size_t depth) {
        if (depth == Json::MAX_DEPTH) {
            error_ = "the graph nests deeper than " + std::to_string(Json::MAX_DEPTH) +
                     " at offset " + std::to_string(o.offset);
            return false;
        }
        if (const nrbf::StringObject* s = o.asString()) {
            appendJsonString(out_, s->value);
            return true;
        }
        if (const nrbf::ArrayObject* a = o.asArray()) {
            out_.push_back('[');
            for (std::size_t i = 0; i < a->items.size(); ++i) {
                newline(depth + 1);
                if (!value(a->items[i], depth + 1)) return false;
                if (i + 1 < a->items.size()) out_.push_back(',');
            }
            // The closing bracket gets its own line only after items, so an empty array prints as
            // [].
            if (!a->items.empty()) newline(depth);
            out_.push_back(']');
            return true;
        }
        const nrbf::ClassObject& c = *o.asClass();
        // Comes before the braces, so an enumeration shows as its name or number and not as an
        // object with one member.
        if (const std::optional<std::string> e = enumeration(c)) {
            out_ += *e;
            return true;
        }
        // Decided once for the whole object: either all members share a line, separated by a comma
        // and a space, or each has its own.
        const bool oneLine = flat(c);
        out_.push_back('{');
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            if (oneLine) {
                if (i > 0) out_.push_back(' ');
            } else {
                newline(depth + 1);
            }
            appendJsonString(out_, c.layout->memberNames[i]);
            out_ += ": ";
            if (!value(c.values[i], depth + 1)) return false;
            if (i + 1 < c.values.size()) out_.push_back(',');
        }
        if (!oneLine && !c.values.empty()) newline(depth);
        out_.push_back('}');
        return true;
    }

    const nrbf::Stream& stream_;
    std::string& error_;
    std::string out_;
    std::unordered_map<std::int32_t, std::size_t> references_;
    std::unordered_set<std::int32_t> printed_;
};

// ---- making ----

class Maker {
  public:
    // The whole document is searched for ids before any member is read, so a "$ref" may stand
    // before its "$id". The map and the results of resolve point into `document`, which must
    // outlive this object unchanged.
    Maker(const Json& document, ProfileShapes& shapes, std::string& error)
        : shapes_(shapes), error_(error) {
        collect(document);
    }

    // What a value stands for: the value of a {"$id": N, "$value": ...}, or the value such a
    // one holds when this is {"$ref": N}; any other value itself.
    const Json& resolve(const Json& j) const {
        if (const Json* v = wrapped(j)) return *v;
        if (j.kind == Json::Kind::Object && j.keys.size() == 1 && j.keys[0] == "$ref") {
            // Ids are matched by their text, so 7 and 7.0 differ. A "$ref" to an unknown id is
            // returned as it stands, and the reader that asked for it then refuses it as the wrong
            // kind.
            const auto found = ids_.find(j.items[0].text);
            if (found != ids_.end()) return *found->second;
        }
        return j;
    }

    // An object with exactly these members, and perhaps some of the `optional` ones.
    bool object(const Json& j, std::string_view what, std::initializer_list<std::string_view> keys,
                std::initializer_list<std::string_view> optional = {}) {
        if (j.kind != Json::Kind::Object) return fail(j, std::string(what) + " is no object");
        // Once this loop has passed, the readers below may dereference j.find(key) for the
        // required keys; they do not check it themselves.
        for (const std::string_view key : keys) {
            if (j.find(key) == nullptr) {
                return fail(j,
                            std::string(what) + " lacks the member \"" + std::string(key) + "\"");
            }
        }
        // A misspelt or extra member is an error and not silently dropped. Keys carry no offset,
        // so the message points at the member's value.
        for (std::size_t i = 0; i < j.keys.size(); ++i) {
            bool known = false;
            for (const std::string_view k : keys)
                known = known || k == j.keys[i];
            for (const std::string_view k : optional)
                known = known || k == j.keys[i];
            if (!known) {
                return fail(j.items[i], std::string(what) + " has no member \"" + j.keys[i] + "\"");
            }
        }
        return true;
    }

    // Like the other readers here, needs `key` to be present, which object() establishes. The text
    // must be used up entirely, so 5.0 and 1e3 are refused although their values are whole.
    // Reading into a long long lets 3000000000 be recognised as too large for an int.
    bool int32(const Json& j, std::string_view key, int& out) {
        const Json& v = resolve(*j.find(key));
        long long n = 0;
        const char* end = v.text.data() + v.text.size();
        if (v.kind != Json::Kind::Number || std::from_chars(v.text.data(), end, n).ptr != end ||
            n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
            return fail(v, "\"" + std::string(key) + "\" is no 32-bit integer");
        }
        out = static_cast<int>(n);
        return true;
    }

    // Accepts the three strings numberText writes for values JSON cannot express. Numbers are
    // converted straight from their text to float, so they are rounded once and not through a
    // double; one outside float's range is refused.
    bool single(const Json& j, std::string_view key, float& out) {
        const Json& v = resolve(*j.find(key));
        if (v.kind == Json::Kind::String) {
            const float inf = std::numeric_limits<float>::infinity();
            if (v.text == "NaN")
                out = std::numeric_limits<float>::quiet_NaN();
            else if (v.text == "Infinity")
                out = inf;
            else if (v.text == "-Infinity")
                out = -inf;
            else
                return fail(v, "\"" + std::string(key) + "\" is no float");
            return true;
        }
        const char* end = v.text.data() + v.text.size();
        const auto [ptr, ec] = std::from_chars(v.text.data(), end, out);
        if (v.kind != Json::Kind::Number || ec != std::errc() || ptr != end) {
            return fail(v, "\"" + std::string(key) + "\" is no float");
        }
        return true;
    }

    bool boolean(const Json& j, std::string_view key, bool& out) {
        const Json& v = resolve(*j.find(key));
        if (v.kind != Json::Kind::Boolean)
            return fail(v, "\"" + std::string(key) + "\" is no boolean");
        out = v.boolean;
        return true;
    }

    // Tells null from an empty string: null clears `out`, while "" sets it to an empty string.
    bool string(const Json& j, std::string_view key, std::optional<std::string>& out) {
        const Json& v = resolve(*j.find(key));
        if (v.kind == Json::Kind::Null) {
            out.reset();
            return true;
        }
        if (v.kind != Json::Kind::String)
            return fail(v, "\"" + std::string(key) + "\" is no string");
        out = v.text;
        return true;
    }

    // For members that cannot hold a null: null is read as an empty string.
    bool text(const Json& j, std::string_view key, std::string& out) {
        std::optional<std::string> value;
        if (!string(j, key, value)) return false;
        out = value.value_or(std::string());
        return true;
    }

    // Takes a name, through `fromName`, or a plain number. Numbers are cast without asking whether
    // they have a name, so the nameless values Printer shows as numbers can be read back.
    template <class Enum>
    bool enumeration(const Json& j, std::string_view key, Enum& out,
                     std::optional<Enum> (*fromName)(std::string_view)) {
        const Json& v = resolve(*j.find(key));
        if (v.kind == Json::Kind::String) {
            const std::optional<Enum> named = fromName(v.text);
            if (!named)
                return fail(v, "\"" + v.text + "\" names no value of \"" + std::string(key) + "\"");
            out = *named;
            return true;
        }
        int n = 0;
        if (!int32(j, key, n)) return false;
        out = static_cast<Enum>(n);
        return true;
    }

    // A list's entries: the first "_size" of "_items" (null ones left out), or a plain array.
    bool list(const Json& j, std::string_view key, std::vector<const Json*>& entries,
              std::optional<ListShape>& shape) {
        const Json& v = resolve(*j.find(key));
        entries.clear();
        // The short form, convenient to write by hand. It says nothing of capacity or version, so
        // `shape` is left as it was; a null in it is kept and later fails as an entry.
        if (v.kind == Json::Kind::Array) {
            for (const Json& item : v.items)
                entries.push_back(&resolve(item));
            return true;
        }
        int size = 0, version = 0;
        // Readers ignore "_version", so a stored list may lack it.
        if (!object(v, key, {"_items", "_size"}, {"_version"}) || !int32(v, "_size", size) ||
            (v.find("_version") != nullptr && !int32(v, "_version", version))) {
            return false;
        }
        const Json& items = resolve(*v.find("_items"));
        if (items.kind != Json::Kind::Array) return fail(items, "\"_items\" is no array");
        // "_items" may be longer than "_size" because it includes the spare slots: with 8 items a
        // size of 3 reads the first 3, while 9 is refused.
        if (size < 0 || static_cast<std::size_t>(size) > items.items.size()) {
            return fail(v, "\"_size\" " + std::to_string(size) + " is beyond the " +
                               std::to_string(items.items.size()) + " items");
        }
        for (std::size_t i = 0; i < static_cast<std::size_t>(size); ++i) {
            const Json& item = resolve(items.items[i]);
            if (item.kind != Json::Kind::Null) entries.push_back(&item);
        }
        if (items.items.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            return fail(items, "\"_items\" is too long");
        }
        // The capacity is the full length of "_items", spare slots and nulls included, not the
        // number of entries. Without a "_version" the version is 0.
        shape = ListShape{static_cast<std::int32_t>(items.items.size()), version};
        return true;
    }

    // The checks are chained with ||, so object() runs first and the readers after it can count on
    // their members. The first failure ends the chain.
    bool achievements(const Json& j, GameData::AchievementData& out) {
        std::vector<const Json*> entries;
        if (!object(j, "achievements", {"level", "levelPart", "levelScores"}) ||
            !enumeration(j, "level", out.level, progress::gameLevelFromName) ||
            !int32(j, "levelPart", out.levelPart) ||
            !list(j, "levelScores", entries, shapes_.levelScores)) {
            return false;
        }
        out.levelScores.clear();
        for (const Json* e : entries) {
            // The constructor's arguments are mere starting values; the level and part are both
            // overwritten below.
            progress::LevelBestScore s(GameLevel::SURVIVAL, 0);
            if (!object(*e, "a level score",
                        {"score", "time", "numOfKill", "accuracy", "level", "levelPart"}) ||
                !int32(*e, "score", s.score) || !int32(*e, "time", s.time) ||
                !int32(*e, "numOfKill", s.numOfKill) || !single(*e, "accuracy", s.accuracy) ||
                !enumeration(*e, "level", s.level, progress::gameLevelFromName) ||
                !int32(*e, "levelPart", s.levelPart)) {
                return false;
            }
            out.levelScores.push_back(s);
        }
        return true;
    }

    // Follows the same pattern as achievements(), with the list's shape going to its own slot in
    // shapes_.
    bool weapons(const Json& j, GameData::WeaponAchievements& out) {
        std::vector<const Json*> entries;
        if (!object(j, "weapons", {"weaponAchievementList"}) ||
            !list(j, "weaponAchievementList", entries, shapes_.weapons)) {
            return false;
        }
        out.weaponAchievementList.clear();
        for (const Json* e : entries) {
            GameData::WeaponData w(WeaponType::NONE);
            if (!object(*e, "a weapon", {"ammoLevel", "hitPointLevel", "weaponType"}) ||
                !int32(*e, "ammoLevel", w.ammoLevel) ||
                !int32(*e, "hitPointLevel", w.hitPointLevel) ||
                !enumeration(*e, "weaponType", w.weaponType, progress::weaponTypeFromName)) {
                return false;
            }
            out.weaponAchievementList.push_back(w);
        }
        return true;
    }

    // The members GameData and OnlineGameData share.
    template <class Profile>
    bool shared(const Json& j, Profile& out) {
        // Filled on the side and handed to `out` only when everything has been read. The plain
        // members are written directly, so after a failure `out` may be partly changed and callers
        // discard it.
        auto a = std::make_shared<GameData::AchievementData>();
        auto w = std::make_shared<GameData::WeaponAchievements>();
        if (!int32(j, "gameVersion", out.gameVersion) || !int32(j, "highScore", out.highScore) ||
            !int32(j, "highTime", out.highTime) || !int32(j, "maxNumOfKill", out.maxNumOfKill) ||
            !int32(j, "numOfGold", out.numOfGold) || !int32(j, "numOfCrystal", out.numOfCrystal) ||
            !text(j, "last1FreeCrystalDate", out.last1FreeCrystalDate) ||
            !text(j, "last2FreeCrystalDate", out.last2FreeCrystalDate) ||
            !achievements(resolve(*j.find("achievements")), *a) ||
            !weapons(resolve(*j.find("weapons")), *w)) {
            return false;
        }
        out.achievements = std::move(a);
        out.weapons = std::move(w);
        return true;
    }

  private:
    // Demands exactly these two keys in this order, the way Printer writes them; an object with
    // other members beside them is taken as an ordinary one.
    static const Json* wrapped(const Json& j) {
        const bool is = j.kind == Json::Kind::Object && j.keys.size() == 2 && j.keys[0] == "$id" &&
                        j.keys[1] == "$value" && j.items[0].kind == Json::Kind::Number;
        return is ? &j.items[1] : nullptr;
    }

    // Notes every object printed once, for the references to it.
    void collect(const Json& j) {
        // Wrappers may contain further wrappers, so the search goes on into their items. emplace
        // keeps the first of two equal ids.
        if (const Json* v = wrapped(j)) ids_.emplace(j.items[0].text, v);
        for (const Json& item : j.items)
            collect(item);
    }

    // Keeps the first error. The offset is that of the value at fault, which the parser stored in
    // each Json.
    bool fail(const Json& at, std::string what) {
        if (error_.empty()) error_ = what + " at offset " + std::to_string(at.offset);
        return false;
    }

    ProfileShapes& shapes_;
    std::string& error_;
    std::unordered_map<std::string, const Json*> ids_;
};

// Gives the lists of one element type the stored capacity and version. It relies on the member
// order of a list: values[0] refers to the items array, values[1] is the size and values[2] the
// version.
void applyShape(nrbf::Stream& stream, std::string_view element, const ListShape& shape) {
    for (const nrbf::Object& o : stream.objects()) {
        if (o.asClass() == nullptr ||
            !ProfileFormat::isListOf(o.asClass()->layout->name, element)) {
            continue;
        }
        // The loop sees the objects as const, so the list is looked up again by id to change it.
        // Only the contents of objects change, not the set being iterated.
        auto& list = std::get<nrbf::ClassObject>(stream.find(o.id)->body);
        list.values[2] = nrbf::Value::int32(shape.version);
        auto& items = std::get<nrbf::ArrayObject>(stream.find(list.values[0].id)->body);
        const auto size = static_cast<std::size_t>(list.values[1].asInt32());
        // The capacity cannot cut off entries in use: size 3 with capacity 8 gives 8 slots, and
        // size 5 with capacity 4 gives 5.
        items.items.resize(std::max(size, static_cast<std::size_t>(shape.capacity)));
        // The array records its length separately from its items, and the two must agree after the
        // resize.
        items.lengths = {static_cast<std::int32_t>(items.items.size())};
    }
}

}  // namespace

// On failure `error` is set and the text printed so far is dropped.
std::optional<std::string> showJson(const nrbf::Stream& stream, std::string& error) {
    return Printer(stream, error).run();
}

// A shape is absent when the JSON gave that list as a plain array; the stream's list then keeps
// the capacity and version it has.
void applyShapes(nrbf::Stream& stream, const ProfileShapes& shapes) {
    if (shapes.levelScores)
        applyShape(stream, ProfileFormat::LEVEL_BEST_SCORE, *shapes.levelScores);
    if (shapes.weapons) applyShape(stream, ProfileFormat::WEAPON_DATA, *shapes.weapons);
}

// object() must pass before the members are read, and its list is exact: a missing or unknown
// member fails the whole profile. `shapes` is filled during reading, so it may hold a shape even
// when the result is empty.
std::optional<GameData> gameDataFromJson(const Json& json, ProfileShapes& shapes,
                                         std::string& error) {
    Maker maker(json, shapes, error);
    GameData g;
    if (!maker.object(
            maker.resolve(json), "the profile",
            {"fileVersion", "gameVersion", "highScore", "highTime", "maxNumOfKill", "numOfGold",
             "numOfCrystal", "audioVolume", "sfxVolume", "inGameRadarOn", "last1FreeCrystalDate",
             "last2FreeCrystalDate", "achievements", "weapons"}) ||
        !maker.string(json, "fileVersion", g.fileVersion) || !maker.shared(json, g) ||
        !maker.single(json, "audioVolume", g.audioVolume) ||
        !maker.single(json, "sfxVolume", g.sfxVolume) ||
        !maker.boolean(json, "inGameRadarOn", g.inGameRadarOn)) {
        return std::nullopt;
    }
    return g;
}

// The payload has no file version, volumes or radar setting, and a document that contains them is
// refused. The rest is read by shared(), the same code as for the full profile.
std::optional<GameData::OnlineGameData> onlineGameDataFromJson(const Json& json,
                                                               ProfileShapes& shapes,
                                                               std::string& error) {
    Maker maker(json, shapes, error);
    GameData::OnlineGameData p;
    if (!maker.object(
            maker.resolve(json), "the cloud payload",
            {"gameVersion", "highScore", "highTime", "maxNumOfKill", "numOfGold", "numOfCrystal",
             "last1FreeCrystalDate", "last2FreeCrystalDate", "achievements", "weapons"}) ||
        !maker.shared(json, p)) {
        return std::nullopt;
    }
    return p;
}

}  // namespace save
