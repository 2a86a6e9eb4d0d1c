/*
 * Maps a parsed record stream to profile objects and back. Reading first rejects any class or
 * array outside the profile's graph, then GraphReader walks from the root by member name,
 * following references to further objects of the stream, and keeps the first error it meets. If
 * that walk fails, a second reader tries to save the version and reached level of an old profile
 * before the first error is answered. Writing goes through a GraphWriter built for one call: it
 * numbers objects from one counter, adds them to its stream and moves the stream out. Class names,
 * member names and their order tie both directions together.
 */
#include "progress/ProfileFormat.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/nrbf/Writer.h"
#include "progress/ProfileConfig.h"

namespace progress {

namespace nrbf = platform::nrbf;
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::Value;

namespace {

// ---- reading: the record graph onto the profile's classes ----

// A class object of the graph and the object that carries it (for its offset).
struct Node {
    // Both pointers lead into the stream's own objects and own nothing, so a Node is usable only
    // while that stream lives. The code that fills one sets both together, and name() relies on
    // body being set.
    const nrbf::Object* object = nullptr;
    const nrbf::ClassObject* body = nullptr;

    const std::string& name() const { return body->layout->name; }
};

// The mapping methods return false once they have recorded an error, so calls chain with && and
// stop at the first failure; only oldProfile returns false without recording one. After a failure
// the out parameter may be partly filled and has to be dropped. The stream is held by reference
// and must outlive the reader.
class GraphReader {
  public:
    explicit GraphReader(const nrbf::Stream& stream) : stream_(stream) {}

    // Valid only after a method has recorded a failure: it dereferences an optional that is empty
    // until then.
    const nrbf::Error& error() const { return *error_; }

    // Every class of the stream belongs to the graph of `rootClass`, every array is a list's.
    bool onlyGraphClasses(std::string_view rootClass) {
        // Goes through every object of the stream, not just those reachable from the root, so a
        // foreign class that no member refers to is rejected too. Objects that are neither class
        // nor array, such as strings, pass here and are checked where a member uses them.
        for (const nrbf::Object& object : stream_.objects()) {
            if (const nrbf::ClassObject* body = object.asClass()) {
                if (!isGraphClass(body->layout->name, rootClass)) {
                    return fail(object, "class " + body->layout->name + " is not part of the " +
                                            std::string(rootClass) + " graph");
                }
            } else if (const nrbf::ArrayObject* array = object.asArray()) {
                if (!isObjectVector(*array)) {
                    return fail(object, "an array that is no list's items");
                }
            }
        }
        return true;
    }

    // Expects the root id to name an object of the stream. The class name has to match exactly, so
    // a cloud payload is not accepted as a saved profile, nor the other way round.
    bool root(std::string_view className, Node& out) {
        const nrbf::Object* object = stream_.find(stream_.rootId);
        const nrbf::ClassObject* body = object->asClass();
        if (body == nullptr || body->layout->name != className) {
            return fail(*object, "the root is no " + std::string(className));
        }
        out = {object, body};
        return true;
    }

    const Value* member(const Node& node, std::string_view name) {
        // Member names and values run in parallel, so the index found in the layout picks the
        // value. A negative index means the name is absent; it must be ruled out before the cast,
        // which would turn it into a huge position.
        const int index = node.body->layout->memberIndex(name);
        if (index < 0) {
            fail(*node.object, node.name() + " lacks the member " + std::string(name));
            return nullptr;
        }
        return &node.body->values[static_cast<std::size_t>(index)];
    }

    // The primitive type has to match exactly, with no conversion from other number types. On
    // failure out keeps what it held; oldProfile depends on that for its default level.
    bool int32(const Node& node, std::string_view name, int& out) {
        const Value* value = member(node, name);
        if (value == nullptr) return false;
        if (!value->isPrimitive(PrimitiveType::Int32)) return wrongType(node, name, "an Int32");
        out = value->asInt32();
        return true;
    }

    bool single(const Node& node, std::string_view name, float& out) {
        const Value* value = member(node, name);
        if (value == nullptr) return false;
        if (!value->isPrimitive(PrimitiveType::Single)) return wrongType(node, name, "a Single");
        out = value->asSingle();
        return true;
    }

    bool boolean(const Node& node, std::string_view name, bool& out) {
        const Value* value = member(node, name);
        if (value == nullptr) return false;
        if (!value->isPrimitive(PrimitiveType::Boolean)) {
            return wrongType(node, name, "a Boolean");
        }
        out = value->asBoolean();
        return true;
    }

    // Three outcomes: a null member succeeds with an empty optional, a reference to a string
    // object succeeds with its text, and anything else is a wrong type. Callers that need to tell
    // null from empty text use this one; the others use text().
    bool string(const Node& node, std::string_view name, std::optional<std::string>& out) {
        const Value* value = member(node, name);
        if (value == nullptr) return false;
        if (value->isNull()) {
            out.reset();
            return true;
        }
        const nrbf::StringObject* text =
            value->isReference() ? stream_.find(value->id)->asString() : nullptr;
        if (text == nullptr) return wrongType(node, name, "a string");
        out = text->value;
        return true;
    }

    // A string member that the game never leaves null: null reads as empty.
    bool text(const Node& node, std::string_view name, std::string& out) {
        std::optional<std::string> value;
        if (!string(node, name, value)) return false;
        out = value.value_or(std::string());
        return true;
    }

    // Follows a reference to another class object and checks the name of the class found there,
    // not the type the layout declares for the member. The error is placed at the object holding
    // the member, not at the one referred to.
    bool child(const Node& node, std::string_view name, std::string_view className, Node& out) {
        const Value* value = member(node, name);
        if (value == nullptr) return false;
        if (!value->isReference()) return wrongType(node, name, "a " + std::string(className));
        const nrbf::Object* object = stream_.find(value->id);
        const nrbf::ClassObject* body = object->asClass();
        if (body == nullptr || body->layout->name != className) {
            return wrongType(node, name, "a " + std::string(className));
        }
        out = {object, body};
        return true;
    }

    // An enumeration is a class object of its own with a single Int32 inside, so it takes two
    // steps: find the object, then read its number. The raw number is handed on and the caller
    // casts it to its enumeration.
    bool enumeration(const Node& node, std::string_view name, std::string_view className,
                     std::int32_t& out) {
        Node value;
        return child(node, name, className, value) && int32(value, ProfileFormat::ENUM_VALUE, out);
    }

    // The first "_size" entries of a list's "_items", null entries left out.
    bool list(const Node& node, std::string_view name, std::string_view element,
              std::vector<Node>& out) {
        const Value* value = member(node, name);
        if (value == nullptr) return false;
        const nrbf::Object* object = value->isReference() ? stream_.find(value->id) : nullptr;
        const nrbf::ClassObject* body = object != nullptr ? object->asClass() : nullptr;
        if (body == nullptr || !ProfileFormat::isListOf(body->layout->name, element)) {
            return wrongType(node, name, "a list of " + std::string(element));
        }
        // The list is treated as a node like any other, so that errors about its inner members
        // name the list class and its offset.
        const Node listNode{object, body};
        const Value* items = member(listNode, "_items");
        int size = 0;
        if (items == nullptr || !int32(listNode, "_size", size)) return false;
        const nrbf::Object* itemsObject = items->isReference() ? stream_.find(items->id) : nullptr;
        const nrbf::ArrayObject* array = itemsObject != nullptr ? itemsObject->asArray() : nullptr;
        if (array == nullptr) return wrongType(listNode, "_items", "an array");
        // The items array has spare capacity, so only the first size slots count: 8 slots with a
        // size of 5 read as entries 0 to 4. A size of 9 on those 8 slots would run past the array
        // and is refused, as is a negative one.
        if (size < 0 || static_cast<std::size_t>(size) > array->items.size()) {
            return fail(*object, "a list of " + std::to_string(array->items.size()) +
                                     " slots claims " + std::to_string(size) + " entries");
        }
        out.clear();
        for (std::size_t i = 0; i < static_cast<std::size_t>(size); ++i) {
            const Value& item = array->items[i];
            // Skipping nulls means the result can be shorter than the list's size, and positions
            // in out need not match those in the stream. The message below therefore uses the
            // stream's own index.
            if (item.isNull()) continue;
            const nrbf::Object* entry = item.isReference() ? stream_.find(item.id) : nullptr;
            const nrbf::ClassObject* entryBody = entry != nullptr ? entry->asClass() : nullptr;
            if (entryBody == nullptr || entryBody->layout->name != element) {
                return fail(*itemsObject, "entry " + std::to_string(i) + " of a list of " +
                                              std::string(element) + " is no " +
                                              std::string(element));
            }
            out.push_back({entry, entryBody});
        }
        return true;
    }

    // ---- the profile's classes ----

    bool levelBestScore(const Node& node, LevelBestScore& out) {
        // The enumeration goes through a plain integer because the reader yields an Int32; it is
        // cast only once all six members have been read.
        std::int32_t level = 0;
        if (!int32(node, "score", out.score) || !int32(node, "time", out.time) ||
            !int32(node, "numOfKill", out.numOfKill) || !single(node, "accuracy", out.accuracy) ||
            !enumeration(node, "level", ProfileFormat::GAME_LEVEL, level) ||
            !int32(node, "levelPart", out.levelPart)) {
            return false;
        }
        out.level = static_cast<GameLevel>(level);
        return true;
    }

    bool achievementData(const Node& node, GameData::AchievementData& out) {
        std::int32_t level = 0;
        std::vector<Node> entries;
        if (!enumeration(node, "level", ProfileFormat::GAME_LEVEL, level) ||
            !int32(node, "levelPart", out.levelPart) ||
            !list(node, "levelScores", ProfileFormat::LEVEL_BEST_SCORE, entries)) {
            return false;
        }
        out.level = static_cast<GameLevel>(level);
        out.levelScores.clear();
        out.levelScores.reserve(entries.size());
        for (const Node& entry : entries) {
            // The constructor arguments are placeholders: levelBestScore fills the new element in
            // place, its level included. If that fails, the half-filled element stays in the
            // vector, and the false result tells the caller to discard the whole.
            out.levelScores.emplace_back(GameLevel::SURVIVAL, 0);
            if (!levelBestScore(entry, out.levelScores.back())) return false;
        }
        return true;
    }

    bool weaponAchievements(const Node& node, GameData::WeaponAchievements& out) {
        std::vector<Node> entries;
        if (!list(node, "weaponAchievementList", ProfileFormat::WEAPON_DATA, entries)) {
            return false;
        }
        out.weaponAchievementList.clear();
        for (const Node& entry : entries) {
            std::int32_t type = 0;
            GameData::WeaponData weapon(WeaponType::NONE);
            if (!int32(entry, "ammoLevel", weapon.ammoLevel) ||
                !int32(entry, "hitPointLevel", weapon.hitPointLevel) ||
                !enumeration(entry, "weaponType", ProfileFormat::WEAPON_TYPE, type)) {
                return false;
            }
            // The game turns levels into rounds and damage; a file's level beyond the market's
            // range would overflow them. The file keeps its value until the next save.
            weapon.ammoLevel = std::clamp(weapon.ammoLevel, 0, GameData::WeaponData::maxAmmoLevel);
            weapon.hitPointLevel =
                std::clamp(weapon.hitPointLevel, 0, GameData::WeaponData::maxHitPointLevel);
            weapon.weaponType = static_cast<WeaponType>(type);
            out.weaponAchievementList.push_back(weapon);
        }
        return true;
    }

    // The members GameData and OnlineGameData have in common.
    template <class Profile>
    bool shared(const Node& node, Profile& out) {
        // The nested objects are built apart and handed to out only after every member has been
        // read, so a failure leaves the pointers in out as they were. The plain members are
        // written directly and may already have changed by then. With several bad members, the
        // order of this chain decides which one is reported.
        Node achievements, weapons;
        auto a = std::make_shared<GameData::AchievementData>();
        auto w = std::make_shared<GameData::WeaponAchievements>();
        if (!int32(node, "gameVersion", out.gameVersion) ||
            !int32(node, "highScore", out.highScore) || !int32(node, "highTime", out.highTime) ||
            !int32(node, "maxNumOfKill", out.maxNumOfKill) ||
            !int32(node, "numOfGold", out.numOfGold) ||
            !int32(node, "numOfCrystal", out.numOfCrystal) ||
            !text(node, "last1FreeCrystalDate", out.last1FreeCrystalDate) ||
            !text(node, "last2FreeCrystalDate", out.last2FreeCrystalDate) ||
            !child(node, "achievements", ProfileFormat::ACHIEVEMENT_DATA, achievements) ||
            !achievementData(achievements, *a) ||
            !child(node, "weapons", ProfileFormat::WEAPON_ACHIEVEMENTS, weapons) ||
            !weaponAchievements(weapons, *w)) {
            return false;
        }
        out.achievements = std::move(a);
        out.weapons = std::move(w);
        return true;
    }

    // Adds the members that only the saved file has: its version text, the two volumes and the
    // radar switch. The cloud payload calls shared() directly and so does not need them.
    bool gameData(const Node& node, GameData& out) {
        return string(node, "fileVersion", out.fileVersion) && shared(node, out) &&
               single(node, "audioVolume", out.audioVolume) &&
               single(node, "sfxVolume", out.sfxVolume) &&
               boolean(node, "inGameRadarOn", out.inGameRadarOn);
    }

    // What the reset of an old profile needs: its version (0 without a usable one) when that
    // is 17 or less, and its reached level (episode 1 when it has none).
    bool oldProfile(const Node& node, int& version, GameLevel& reached) {
        // Looks the member up by hand rather than through int32(), because a missing or mistyped
        // version is no error here: it leaves version at 0, which counts as old.
        const int index = node.body->layout->memberIndex("gameVersion");
        version = 0;
        if (index >= 0) {
            const Value& value = node.body->values[static_cast<std::size_t>(index)];
            if (value.isPrimitive(PrimitiveType::Int32)) version = value.asInt32();
        }
        // A newer profile gets no rescue, so the caller reports its original error. With a limit
        // of 17, version 17 goes on to the level below and version 18 stops here.
        if (version > GameData::LAST_OLD_VERSION) return false;
        Node achievements;
        std::int32_t level = static_cast<std::int32_t>(GameLevel::EPISODE1);
        if (!child(node, "achievements", ProfileFormat::ACHIEVEMENT_DATA, achievements) ||
            !enumeration(achievements, "level", ProfileFormat::GAME_LEVEL, level)) {
            // A missing or malformed level is not fatal either. The error recorded on the way is
            // ignored and the method still returns true, which is why callers run it on a reader
            // of its own.
            level = static_cast<std::int32_t>(GameLevel::EPISODE1);
        }
        reached = static_cast<GameLevel>(level);
        return true;
    }

  private:
    // Accepts the two record forms an array of objects can take: the dedicated object array, and
    // the general binary array with one dimension and class or object items. Arrays of strings or
    // primitives and those with more dimensions are refused. What the items really are is checked
    // later, in list().
    static bool isObjectVector(const nrbf::ArrayObject& array) {
        if (array.record == nrbf::RecordType::ArraySingleObject) return true;
        return array.record == nrbf::RecordType::BinaryArray &&
               array.arrayType == nrbf::ArrayType::Single &&
               (array.itemType.binaryType == BinaryType::Class ||
                array.itemType.binaryType == BinaryType::SystemClass ||
                array.itemType.binaryType == BinaryType::Object);
    }

    // The root class is a parameter, so the other root does not count as part of the graph: a
    // GameData stream that also holds a GameData+OnlineGameData object is rejected.
    static bool isGraphClass(std::string_view name, std::string_view rootClass) {
        return name == rootClass || name == ProfileFormat::ACHIEVEMENT_DATA ||
               name == ProfileFormat::WEAPON_ACHIEVEMENTS || name == ProfileFormat::WEAPON_DATA ||
               name == ProfileFormat::LEVEL_BEST_SCORE || name == ProfileFormat::GAME_LEVEL ||
               name == ProfileFormat::WEAPON_TYPE ||
               ProfileFormat::isListOf(name, ProfileFormat::LEVEL_BEST_SCORE) ||
               ProfileFormat::isListOf(name, ProfileFormat::WEAPON_DATA);
    }

    bool fail(const nrbf::Object& where, std::string detail) {
        // Only the first error is kept, since later ones may merely follow from it. Returning
        // false lets callers report and leave in one statement.
        if (!error_) error_ = nrbf::Error{nrbf::ErrorCode::UnexpectedContent, where.offset, detail};
        return false;
    }

    bool wrongType(const Node& node, std::string_view name, const std::string& expected) {
        return fail(*node.object,
                    node.name() + " member " + std::string(name) + " is not " + expected);
    }

    const nrbf::Stream& stream_;
    std::optional<nrbf::Error> error_;
};

// ---- writing: the profile's classes onto the record graph ----

constexpr std::int32_t ROOT_ID = 1;
// Root and library take the ids 1 and 2, and the writer's counter starts right after them, so no
// generated object can clash with either.
constexpr std::int32_t LIBRARY_ID = 2;

nrbf::MemberType primitive(PrimitiveType type) {
    return {BinaryType::Primitive, type, {}, 0};
}
nrbf::MemberType stringType() {
    // A String member carries no additional type information in the format; the Int32 here only
    // fills the field.
    return {BinaryType::String, PrimitiveType::Int32, {}, 0};
}
// A class from the game's library is declared by its name and the id of that library, whereas a
// system class, below, is declared by name alone.
nrbf::MemberType gameClass(std::string_view name) {
    return {BinaryType::Class, PrimitiveType::Int32, std::string(name), LIBRARY_ID};
}
nrbf::MemberType systemClass(std::string name) {
    return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), 0};
}

// Names and types are parallel lists and must have the same length and order. A system class keeps
// the default library id. The result is immutable and shared by all objects of the class.
std::shared_ptr<const nrbf::ClassLayout> layout(std::string_view name, bool system,
                                                std::vector<std::string> members,
                                                std::vector<nrbf::MemberType> types) {
    nrbf::ClassLayout l;
    l.name = std::string(name);
    if (!system) l.libraryId = LIBRARY_ID;
    l.memberNames = std::move(members);
    l.memberTypes = std::move(types);
    return std::make_shared<const nrbf::ClassLayout>(std::move(l));
}

// The capacity of a list grown by appending `size` entries one by one.
std::size_t listCapacity(std::size_t size) {
    // Rounds up to a power of two with a minimum of 4: 1 to 4 entries give 4, 5 give 8, and 9 give
    // 16. Zero is handled apart, because an empty list has no slots at all.
    return size == 0 ? 0 : std::max<std::size_t>(4, std::bit_ceil(size));
}

// Good for one graph only: gameData() and online() move the stream out, while the id counter and
// the table of known strings are not reset. Build a new writer for each profile.
class GraphWriter {
  public:
    // The library name has to be stored before the body runs, since the list layouts built here
    // put it into their class names. Member names must stay equal to those GraphReader looks up,
    // and the values added later must follow the order given here.
    explicit GraphWriter(const std::string& library) : library_(library) {
        stream_.rootId = ROOT_ID;
        stream_.libraries = {{LIBRARY_ID, library}};
        const auto i32 = primitive(PrimitiveType::Int32);
        gameLevel_ = layout(ProfileFormat::GAME_LEVEL, false, {"value__"}, {i32});
        weaponType_ = layout(ProfileFormat::WEAPON_TYPE, false, {"value__"}, {i32});
        levelBestScore_ = layout(ProfileFormat::LEVEL_BEST_SCORE, false,
                                 {"score", "time", "numOfKill", "accuracy", "level", "levelPart"},
                                 {i32, i32, i32, primitive(PrimitiveType::Single),
                                  gameClass(ProfileFormat::GAME_LEVEL), i32});
        weaponData_ =
            layout(ProfileFormat::WEAPON_DATA, false, {"ammoLevel", "hitPointLevel", "weaponType"},
                   {i32, i32, gameClass(ProfileFormat::WEAPON_TYPE)});
        scoreList_ = listLayout(ProfileFormat::LEVEL_BEST_SCORE);
        weaponList_ = listLayout(ProfileFormat::WEAPON_DATA);
        achievementData_ =
            layout(ProfileFormat::ACHIEVEMENT_DATA, false, {"level", "levelPart", "levelScores"},
                   {gameClass(ProfileFormat::GAME_LEVEL), i32,
                    systemClass(listName(ProfileFormat::LEVEL_BEST_SCORE))});
        weaponAchievements_ =
            layout(ProfileFormat::WEAPON_ACHIEVEMENTS, false, {"weaponAchievementList"},
                   {systemClass(listName(ProfileFormat::WEAPON_DATA))});
    }

    // The achievements and weapons pointers must be set, as both are dereferenced.
    nrbf::Stream gameData(const GameData& profile) {
        const auto i32 = primitive(PrimitiveType::Int32);
        const auto f32 = primitive(PrimitiveType::Single);
        const auto text = stringType();
        const auto root =
            layout(ProfileFormat::GAME_DATA, false,
                   {"fileVersion", "gameVersion", "highScore", "highTime", "maxNumOfKill",
                    "numOfGold", "numOfCrystal", "audioVolume", "sfxVolume", "inGameRadarOn",
                    "last1FreeCrystalDate", "last2FreeCrystalDate", "achievements", "weapons"},
                   {text, i32, i32, i32, i32, i32, i32, f32, f32, primitive(PrimitiveType::Boolean),
                    text, text, gameClass(ProfileFormat::ACHIEVEMENT_DATA),
                    gameClass(ProfileFormat::WEAPON_ACHIEVEMENTS)});
        // Values are matched to the layout above by position alone, so a new member has to go into
        // names, types and values at the same place. A braced list is evaluated left to right,
        // which makes the ids predictable: with three different strings, fileVersion gets 3, the
        // dates 4 and 5, and the achievements object 6.
        std::vector<Value> values = {
            string(profile.fileVersion),          Value::int32(profile.gameVersion),
            Value::int32(profile.highScore),      Value::int32(profile.highTime),
            Value::int32(profile.maxNumOfKill),   Value::int32(profile.numOfGold),
            Value::int32(profile.numOfCrystal),   Value::single(profile.audioVolume),
            Value::single(profile.sfxVolume),     Value::boolean(profile.inGameRadarOn),
            string(profile.last1FreeCrystalDate), string(profile.last2FreeCrystalDate),
            achievements(*profile.achievements),  weapons(*profile.weapons)};
        add(ROOT_ID, nrbf::ClassObject{root, std::move(values)}, false);
        return std::move(stream_);
    }

    // Same scheme as gameData(), with the ten members of the cloud payload. Names, types and
    // values again have to keep one order, and both nested pointers must be set.
    nrbf::Stream online(const GameData::OnlineGameData& payload) {
        const auto i32 = primitive(PrimitiveType::Int32);
        const auto text = stringType();
        const auto root = layout(
            ProfileFormat::ONLINE_GAME_DATA, false,
            {"gameVersion", "highScore", "highTime", "maxNumOfKill", "numOfGold", "numOfCrystal",
             "last1FreeCrystalDate", "last2FreeCrystalDate", "achievements", "weapons"},
            {i32, i32, i32, i32, i32, i32, text, text, gameClass(ProfileFormat::ACHIEVEMENT_DATA),
             gameClass(ProfileFormat::WEAPON_ACHIEVEMENTS)});
        std::vector<Value> values = {
            Value::int32(payload.gameVersion),    Value::int32(payload.highScore),
            Value::int32(payload.highTime),       Value::int32(payload.maxNumOfKill),
            Value::int32(payload.numOfGold),      Value::int32(payload.numOfCrystal),
            string(payload.last1FreeCrystalDate), string(payload.last2FreeCrystalDate),
            achievements(*payload.achievements),  weapons(*payload.weapons)};
        add(ROOT_ID, nrbf::ClassObject{root, std::move(values)}, false);
        return std::move(stream_);
    }

  private:
    // Yields the prefix, the element, a comma, the library and the closing brackets, a form that
    // isListOf() accepts, so lists written here can be read back.
    std::string listName(std::string_view element) const {
        return std::string(ProfileFormat::LIST_PREFIX) + std::string(element) + ", " + library_ +
               "]]";
    }

    std::shared_ptr<const nrbf::ClassLayout> listLayout(std::string_view element) const {
        const auto i32 = primitive(PrimitiveType::Int32);
        // The items member is declared as an array of the element in the game's library, although
        // the list class itself is a system class and has no library id.
        return layout(listName(element), true, {"_items", "_size", "_version"},
                      {gameClass(std::string(element) + "[]"), i32, i32});
    }

    void add(std::int32_t id, nrbf::ClassObject body, bool inPlace) {
        stream_.add({id, 0, inPlace, std::move(body)});
    }

    Value string(const std::optional<std::string>& text) {
        if (!text) return Value::null();
        // Offers the next id but uses it up only if the text is new. If both dates are equal, the
        // second finds the first one's entry and refers to the same object, and the counter stays
        // put.
        const auto [found, added] = strings_.emplace(*text, nextId_);
        if (added) stream_.add({nextId_++, 0, false, nrbf::StringObject{*text}});
        return Value::reference(found->second);
    }

    // In place under the negative of a fresh id: .NET readers file a value-type object under
    // its id's magnitude (and treat -1 as an old format), so it must match no other object.
    Value enumeration(const std::shared_ptr<const nrbf::ClassLayout>& type, std::int32_t v) {
        // With the counter at 8 the object gets -8 and the next object 9, so the magnitude is used
        // up as well. Since the counter starts at 3, -1 cannot occur.
        const std::int32_t id = -nextId_++;
        add(id, nrbf::ClassObject{type, {Value::int32(v)}}, true);
        return Value::reference(id);
    }

    // A generic list: the list object and its items array, with the appended-list capacity.
    Value list(const std::shared_ptr<const nrbf::ClassLayout>& type, std::string_view element,
               std::vector<Value> entries) {
        const std::int32_t listId = nextId_++;
        const std::int32_t arrayId = nextId_++;
        // The size must be taken before the entries are moved into the array below; the same holds
        // for the length computed from them.
        const auto size = static_cast<std::int32_t>(entries.size());
        nrbf::ArrayObject items;
        items.record = nrbf::RecordType::BinaryArray;
        items.arrayType = nrbf::ArrayType::Single;
        items.lengths = {static_cast<std::int32_t>(listCapacity(entries.size()))};
        items.itemType = gameClass(element);
        items.items = std::move(entries);
        // Fills the array up to its declared length with default values: 5 entries give 8 slots,
        // of which the last 3 lie beyond the list's size and are skipped on reading.
        items.items.resize(static_cast<std::size_t>(items.lengths[0]));
        add(listId,
            nrbf::ClassObject{type,
                              {Value::reference(arrayId), Value::int32(size), Value::int32(size)}},
            false);
        stream_.add({arrayId, 0, false, std::move(items)});
        return Value::reference(listId);
    }

    Value achievements(const GameData::AchievementData& data) {
        // The object's own id is drawn before those of its parts, although it is added after them.
        // If it is 6 and there is one score, the score gets 7 and its level -8, then the object's
        // own level gets -9, the list 10 and its items array 11.
        const std::int32_t id = nextId_++;
        std::vector<Value> entries;
        entries.reserve(data.levelScores.size());
        for (const LevelBestScore& entry : data.levelScores) {
            const std::int32_t entryId = nextId_++;
            add(entryId,
                nrbf::ClassObject{levelBestScore_,
                                  {Value::int32(entry.score), Value::int32(entry.time),
                                   Value::int32(entry.numOfKill), Value::single(entry.accuracy),
                                   enumeration(gameLevel_, static_cast<std::int32_t>(entry.level)),
                                   Value::int32(entry.levelPart)}},
                false);
            entries.push_back(Value::reference(entryId));
        }
        add(id,
            nrbf::ClassObject{
                achievementData_,
                {enumeration(gameLevel_, static_cast<std::int32_t>(data.level)),
                 Value::int32(data.levelPart),
                 list(scoreList_, ProfileFormat::LEVEL_BEST_SCORE, std::move(entries))}},
            false);
        return Value::reference(id);
    }

    // Numbers and nests its objects as achievements() does. The levels are written as they stand
    // in memory, without clamping; that happens on reading alone.
    Value weapons(const GameData::WeaponAchievements& data) {
        const std::int32_t id = nextId_++;
        std::vector<Value> entries;
        for (const GameData::WeaponData& weapon : data.weaponAchievementList) {
            const std::int32_t entryId = nextId_++;
            add(entryId,
                nrbf::ClassObject{
                    weaponData_,
                    {Value::int32(weapon.ammoLevel), Value::int32(weapon.hitPointLevel),
                     enumeration(weaponType_, static_cast<std::int32_t>(weapon.weaponType))}},
                false);
            entries.push_back(Value::reference(entryId));
        }
        add(id,
            nrbf::ClassObject{weaponAchievements_,
                              {list(weaponList_, ProfileFormat::WEAPON_DATA, std::move(entries))}},
            false);
        return Value::reference(id);
    }

    std::string library_;
    nrbf::Stream stream_;
    // The one source of ids for objects, strings and, negated, enumerations. Drawing an id
    // anywhere else would risk two objects sharing one.
    std::int32_t nextId_ = LIBRARY_ID + 1;
    std::unordered_map<std::string, std::int32_t> strings_;
    std::shared_ptr<const nrbf::ClassLayout> gameLevel_, weaponType_, levelBestScore_, weaponData_,
        scoreList_, weaponList_, achievementData_, weaponAchievements_;
};

}  // namespace

// Applied by the two functions that parse bytes, not by those that take a finished stream. The
// widest class written here has 14 members, and the longest chain is six objects: root,
// achievements, list, items array, score and its level. A new nesting level or member has to stay
// within these numbers.
nrbf::ReaderLimits ProfileFormat::limits() {
    nrbf::ReaderLimits limits;
    limits.maxObjects = 1 << 14;
    limits.maxItems = 1 << 16;
    limits.maxMembers = 64;
    limits.maxDepth = 16;
    limits.maxRank = 1;
    return limits;
}

bool ProfileFormat::isListOf(std::string_view name, std::string_view element) {
    if (!name.starts_with(LIST_PREFIX)) return false;
    name.remove_prefix(LIST_PREFIX.size());
    if (!name.starts_with(element)) return false;
    name.remove_prefix(element.size());
    // The element name must end right here, at a comma or at the closing brackets. Without this
    // check a class whose name merely begins with the element's would pass: for LevelBestScore, a
    // remainder of ", Lib]]" is accepted and "Extra, Lib]]" is not.
    return name.ends_with("]]") && (name == "]]" || name.starts_with(","));
}

Result<GameData> ProfileFormat::gameDataFromStream(const nrbf::Stream& stream) {
    GraphReader reader(stream);
    Node root;
    // These two checks come before any rescue, so an old profile that holds a foreign class or has
    // the wrong root is still rejected.
    if (!reader.onlyGraphClasses(GAME_DATA) || !reader.root(GAME_DATA, root)) {
        return reader.error();
    }
    GameData profile;
    if (reader.gameData(root, profile)) return profile;
    int version = 0;
    GameLevel reached = GameLevel::EPISODE1;
    // The rescue uses a reader of its own, so that the failures it tolerates stay apart from the
    // first reader's error, which is the one to report if the profile is not old.
    if (!GraphReader(stream).oldProfile(root, version, reached)) return reader.error();
    // Starts from a default profile instead of the half-read one, so nothing but the version and
    // the level carries over. This relies on a default GameData already having its achievements
    // object.
    GameData old;
    old.gameVersion = version;
    old.achievements->level = reached;
    return old;
}

Result<GameData::OnlineGameData> ProfileFormat::onlineGameDataFromStream(
    const nrbf::Stream& stream) {
    GraphReader reader(stream);
    Node root;
    if (!reader.onlyGraphClasses(ONLINE_GAME_DATA) || !reader.root(ONLINE_GAME_DATA, root)) {
        return reader.error();
    }
    GameData::OnlineGameData payload;
    // A payload that maps whole is returned as it is, even with an old version number; the reduced
    // form below is only for one that does not.
    if (reader.shared(root, payload)) return payload;
    int version = 0;
    GameLevel reached = GameLevel::EPISODE1;
    if (!GraphReader(stream).oldProfile(root, version, reached)) return reader.error();
    GameData::OnlineGameData old;
    old.gameVersion = version;
    old.achievements->level = reached;
    return old;
}

Result<GameData> ProfileFormat::readGameData(std::span<const std::uint8_t> bytes) {
    const Result<nrbf::Stream> stream = nrbf::read(bytes, limits());
    // Bytes that do not parse as a stream end here with the parser's error. The rescue of old
    // profiles needs a complete stream and does not apply to them.
    if (!stream) return stream.error();
    return gameDataFromStream(stream.value());
}

Result<GameData::OnlineGameData> ProfileFormat::readOnlineGameData(
    std::span<const std::uint8_t> bytes) {
    const Result<nrbf::Stream> stream = nrbf::read(bytes, limits());
    if (!stream) return stream.error();
    return onlineGameDataFromStream(stream.value());
}

nrbf::Stream ProfileFormat::gameDataToStream(const GameData& gameData) {
    // The writer is a temporary, which suits its single use. The library name is fetched at each
    // call and goes into both the library record and the list class names.
    return GraphWriter(ProfileConfig::libraryName()).gameData(gameData);
}

nrbf::Stream ProfileFormat::onlineGameDataToStream(const GameData::OnlineGameData& payload) {
    return GraphWriter(ProfileConfig::libraryName()).online(payload);
}

Result<std::vector<std::uint8_t>> ProfileFormat::writeGameData(const GameData& gameData) {
    // Building the graph reports no errors, so a failure answered here comes from serializing it.
    return nrbf::write(gameDataToStream(gameData));
}

Result<std::vector<std::uint8_t>> ProfileFormat::writeOnlineGameData(
    const GameData::OnlineGameData& payload) {
    return nrbf::write(onlineGameDataToStream(payload));
}

}  // namespace progress
