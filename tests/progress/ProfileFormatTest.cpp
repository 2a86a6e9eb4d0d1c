// The profile's graph in the record model: what other writers and other builds may put in a
// stream is read value for value; anything outside the graph is refused with an error value.
#include <gtest/gtest.h>

#include <functional>

#include "ProfileDump.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"
#include "progress/ProfileConfig.h"
#include "progress/ProfileFormat.h"

using namespace progress;
namespace nrbf = platform::nrbf;
using profile_test::dump;

namespace {

// Goes through the real writer and reader, which gives a test a stream it can alter object by
// object. Both results are unwrapped unchecked, so the profile must be one that can be written.
nrbf::Stream streamOf(const GameData& g) {
    return nrbf::read(ProfileFormat::writeGameData(g).value()).value();
}

// Writes the altered stream back to bytes and reads those as a profile. A case must leave a stream
// that nrbf::write accepts; otherwise the test fails here, before the profile's own rules are
// tried.
Result<GameData> reread(const nrbf::Stream& s) {
    const Result<std::vector<std::uint8_t>> bytes = nrbf::write(s);
    EXPECT_TRUE(bytes.ok()) << bytes.error().message();
    return ProfileFormat::readGameData(bytes.value());
}

// The first object of a class whose name starts with `prefix`.
nrbf::Object& objectOf(nrbf::Stream& s, std::string_view prefix) {
    // The first match in stream order wins, so a prefix that fits several classes gets whichever
    // comes first. The loop sees const objects; find with the same id gives the one that can be
    // changed.
    for (const nrbf::Object& o : s.objects()) {
        if (o.asClass() != nullptr && o.asClass()->layout->name.starts_with(prefix)) {
            return *s.find(o.id);
        }
    }
    // The failure is recorded, but a reference must still be returned, so the root takes the place
    // of the object that was not found.
    ADD_FAILURE() << "no object of class " << prefix;
    return *s.find(s.rootId);
}

nrbf::ClassObject& classOf(nrbf::Object& o) {
    return std::get<nrbf::ClassObject>(o.body);
}

// Gives every object of one layout a changed copy of it.
void changeLayout(nrbf::Stream& s, std::string_view prefix,
                  const std::function<void(nrbf::ClassLayout&)>& change) {
    // Objects of one class share a layout by pointer, so one changed copy is made and handed to
    // each object that pointed at the old one. The values stay as they are: a caller that adds,
    // drops or reorders members must do the same to the values itself.
    const auto old = classOf(objectOf(s, prefix)).layout;
    auto changed = std::make_shared<nrbf::ClassLayout>(*old);
    change(*changed);
    for (const nrbf::Object& o : s.objects()) {
        if (o.asClass() != nullptr && o.asClass()->layout == old) {
            classOf(*s.find(o.id)).layout = changed;
        }
    }
}

void setMember(nrbf::Stream& s, std::string_view prefix, std::string_view member,
               nrbf::Value value) {
    // Only the value changes. The layout still declares the old type, so a caller that stores
    // another primitive type also has to call changeLayout. The member must exist, as its index is
    // not checked.
    nrbf::ClassObject& c = classOf(objectOf(s, prefix));
    c.values[static_cast<std::size_t>(c.layout->memberIndex(member))] = std::move(value);
}

void removeMember(nrbf::Stream& s, std::string_view prefix, std::string_view member) {
    nrbf::ClassObject& c = classOf(objectOf(s, prefix));
    const auto index = static_cast<std::size_t>(c.layout->memberIndex(member));
    // The value is erased from the first matching object only, while the name and type go for
    // every object sharing the layout. This suits a class with a single object, such as the root;
    // further objects would be left with one value too many.
    c.values.erase(c.values.begin() + static_cast<long>(index));
    changeLayout(s, prefix, [index](nrbf::ClassLayout& l) {
        l.memberNames.erase(l.memberNames.begin() + static_cast<long>(index));
        l.memberTypes.erase(l.memberTypes.begin() + static_cast<long>(index));
    });
}

// One above the highest id, or 1 when there are no objects. It is computed anew on each call, so
// an object added under freeId(s) is freeId(s) - 1 afterwards: with 140 as the highest id, the new
// object gets 141 and the next call gives 142.
std::int32_t freeId(const nrbf::Stream& s) {
    std::int32_t id = 1;
    for (const nrbf::Object& o : s.objects())
        id = std::max(id, o.id + 1);
    return id;
}

// A list object's first value refers to the array that holds its slots, and this is that array's
// id.
std::int32_t listItemsOf(nrbf::Stream& s, std::string_view element) {
    return classOf(objectOf(s, std::string(ProfileFormat::LIST_PREFIX) + std::string(element)))
        .values[0]
        .id;
}

}  // namespace

TEST(ProfileFormat, WhatItWritesReadsBackValueForValue) {
    const GameData played = profile_test::playedProfile();
    const Result<GameData> back =
        ProfileFormat::readGameData(ProfileFormat::writeGameData(played).value());
    ASSERT_TRUE(back.ok()) << back.error().message();
    EXPECT_EQ(dump(back.value()), dump(played));

    // The payload makes the trip separately, because it has its own pair of write and read
    // functions.
    GameData::OnlineGameData payload;
    payload.getFromGameData(played);
    const Result<GameData::OnlineGameData> online =
        ProfileFormat::readOnlineGameData(ProfileFormat::writeOnlineGameData(payload).value());
    ASSERT_TRUE(online.ok()) << online.error().message();
    EXPECT_EQ(dump(online.value()), dump(payload));
}

TEST(ProfileFormat, WritesTheConfiguredLibraryAndListCapacitiesOfAnAppendedList) {
    // The library name is process-wide and is needed while streamOf writes. It is put back right
    // after, so that the tests that follow write under the default name.
    ProfileConfig::setLibraryName("Zerathon.Tests, Version=2.0.0.0");
    nrbf::Stream s = streamOf(profile_test::playedProfile());
    ProfileConfig::setLibraryName(std::string(ProfileConfig::DEFAULT_LIBRARY_NAME));
    EXPECT_EQ(s.libraries,
              (std::map<std::int32_t, std::string>{{2, "Zerathon.Tests, Version=2.0.0.0"}}));
    EXPECT_EQ(classOf(objectOf(s, ProfileFormat::LIST_PREFIX)).layout->name,
              "System.Collections.Generic.List`1[[LevelBestScore, Zerathon.Tests, "
              "Version=2.0.0.0]]");
    // A .NET List filled by appending starts with 4 slots and doubles when full: 4, 8, 16, 32, 64,
    // 128. Three weapons therefore take 4 slots, and 128 slots stand for 65 to 128 level scores.
    EXPECT_EQ(s.find(listItemsOf(s, ProfileFormat::LEVEL_BEST_SCORE))->asArray()->lengths,
              std::vector<std::int32_t>{128});
    EXPECT_EQ(s.find(listItemsOf(s, ProfileFormat::WEAPON_DATA))->asArray()->lengths,
              std::vector<std::int32_t>{4});
    // The configured name is the default again by now, so the stream read here names a different
    // library.
    EXPECT_EQ(ProfileFormat::readGameData(nrbf::write(s).value()).ok(), true)
        << "read whatever library the stream names";
}

TEST(ProfileFormat, ReadsWhatOtherWritersAndBuildsMayStore) {
    struct Case {
        const char* name;
        // Alters the stream and, where the reader should give something other than the played
        // profile, alters expected to match.
        std::function<void(nrbf::Stream&, GameData& expected)> change;
    };
    const Case cases[] = {
        {"lists named without a library",
         [](nrbf::Stream& s, GameData&) {
             for (const std::string_view element :
                  {ProfileFormat::LEVEL_BEST_SCORE, ProfileFormat::WEAPON_DATA}) {
                 changeLayout(s, std::string(ProfileFormat::LIST_PREFIX) + std::string(element),
                              [element](nrbf::ClassLayout& l) {
                                  // The element loses its library part: "[[LevelBestScore,
                                  // Zerathon.Tests, ...]]" would become "[[LevelBestScore]]".
                                  l.name = std::string(ProfileFormat::LIST_PREFIX) +
                                           std::string(element) + "]]";
                              });
             }
         }},
        {"members in another order, and one this build does not know",
         [](nrbf::Stream& s, GameData&) {
             nrbf::ClassObject& root = classOf(*s.find(s.rootId));
             // Values, names and types belong together by position, so all three are reversed and
             // then extended by one. Changing only some of them would put values under the wrong
             // names.
             std::reverse(root.values.begin(), root.values.end());
             root.values.push_back(nrbf::Value::int32(5));
             changeLayout(s, ProfileFormat::GAME_DATA, [](nrbf::ClassLayout& l) {
                 std::reverse(l.memberNames.begin(), l.memberNames.end());
                 std::reverse(l.memberTypes.begin(), l.memberTypes.end());
                 l.memberNames.push_back("futureMember");
                 l.memberTypes.push_back(l.memberTypes[8]);  // an Int32
             });
         }},
        {"null entries within a list's size are left out",
         [](nrbf::Stream& s, GameData& expected) {
             auto& items = std::get<nrbf::ArrayObject>(
                               s.find(listItemsOf(s, ProfileFormat::WEAPON_DATA))->body)
                               .items;
             // The list's size stays 3, so the reader meets UZI, null and AK47 and must give back
             // two weapons.
             items[1] = nrbf::Value::null();
             auto& list = expected.weapons->weaponAchievementList;
             list.erase(list.begin() + 1);
         }},
        {"slots past the size hold anything",
         [](nrbf::Stream& s, GameData&) {
             auto& items = std::get<nrbf::ArrayObject>(
                               s.find(listItemsOf(s, ProfileFormat::WEAPON_DATA))->body)
                               .items;
             // The three weapons fill slots 0 to 2 of 4. Slot 3 now refers to a real weapon, which
             // would turn up as a fourth entry if the reader went by the slots and not by the
             // size.
             items[3] = items[0];
         }},
        {"a null reward date reads as none",
         [](nrbf::Stream& s, GameData& expected) {
             setMember(s, ProfileFormat::GAME_DATA, "last2FreeCrystalDate", nrbf::Value::null());
             // This field is a plain string, so a null in the stream becomes an empty string,
             // dumped as "s:" and not as "null".
             expected.last2FreeCrystalDate.clear();
         }},
    };
    for (const Case& c : cases) {
        GameData expected = profile_test::playedProfile();
        nrbf::Stream s = streamOf(expected);
        c.change(s, expected);
        const Result<GameData> read = reread(s);
        ASSERT_TRUE(read.ok()) << c.name << ": " << read.error().message();
        EXPECT_EQ(dump(read.value()), dump(expected)) << c.name;
    }
}

TEST(ProfileFormat, RefusesAnythingOutsideTheGraph) {
    struct Case {
        const char* name;
        std::function<void(nrbf::Stream&)> change;
        // Part of the expected message. It ties the refusal to the change made by the case, since
        // the error code is the same for all of them.
        const char* says;
    };
    const Case cases[] = {
        {"a root of another class",
         [](nrbf::Stream& s) {
             changeLayout(s, ProfileFormat::GAME_DATA,
                          [](nrbf::ClassLayout& l) { l.name = "Save"; });
         },
         "class Save"},
        {"a member of another class",
         [](nrbf::Stream& s) {
             changeLayout(s, ProfileFormat::WEAPON_ACHIEVEMENTS,
                          [](nrbf::ClassLayout& l) { l.name = "Cheats"; });
         },
         "class Cheats"},
        {"an object of another class",
         [](nrbf::Stream& s) {
             // The class has no members and no values, so its name is the only thing the reader
             // can object to.
             nrbf::ClassLayout l;
             l.name = "System.Diagnostics.Process";
             s.add({freeId(s), 0, false,
                    nrbf::ClassObject{std::make_shared<nrbf::ClassLayout>(l), {}}});
             auto& root = classOf(*s.find(s.rootId));
             root.values[0] = nrbf::Value::reference(freeId(s) - 1);  // reach it via fileVersion
         },
         "System.Diagnostics.Process"},
        {"a list of another element",
         [](nrbf::Stream& s) {
             changeLayout(s, ProfileFormat::LIST_PREFIX, [](nrbf::ClassLayout& l) {
                 l.name = std::string(ProfileFormat::LIST_PREFIX) + "System.String, mscorlib]]";
             });
         },
         "System.String"},
        {"a list that claims more entries than slots",
         [](nrbf::Stream& s) {
             // The level scores are the first list in the stream and have 128 slots, so 129 is the
             // smallest size that cannot be true.
             setMember(s, ProfileFormat::LIST_PREFIX, "_size", nrbf::Value::int32(129));
         },
         "claims 129 entries"},
        {"a list entry of another class",
         [](nrbf::Stream& s) {
             // The achievements object is a proper part of the profile, but not as a weapon entry:
             // the place of a class counts as well as its name.
             const std::int32_t achievements = objectOf(s, ProfileFormat::ACHIEVEMENT_DATA).id;
             std::get<nrbf::ArrayObject>(s.find(listItemsOf(s, ProfileFormat::WEAPON_DATA))->body)
                 .items[0] = nrbf::Value::reference(achievements);
         },
         "entry 0"},
        {"an array of primitives",
         [](nrbf::Stream& s) {
             nrbf::ArrayObject a;
             a.record = nrbf::RecordType::ArraySinglePrimitive;
             a.itemType.binaryType = nrbf::BinaryType::Primitive;
             a.lengths = {1};
             a.items = {nrbf::Value::int32(1)};
             s.add({freeId(s), 0, false, std::move(a)});
             classOf(*s.find(s.rootId)).values[0] = nrbf::Value::reference(freeId(s) - 1);
         },
         "no list's items"},
        {"an enumeration holding a Single",
         [](nrbf::Stream& s) {
             nrbf::ClassObject& level = classOf(objectOf(s, ProfileFormat::GAME_LEVEL));
             // The copied layout goes to this one object, so other GameLevel objects keep their
             // Int32. Type and value change together, which keeps the object consistent in itself
             // and leaves only the profile's rule to refuse it.
             auto single = std::make_shared<nrbf::ClassLayout>(*level.layout);
             single->memberTypes[0].primitiveType = nrbf::PrimitiveType::Single;
             level.layout = single;
             level.values[0] = nrbf::Value::single(2);
         },
         "value__ is not an Int32"},
        {"gold as a Single",
         [](nrbf::Stream& s) {
             setMember(s, ProfileFormat::GAME_DATA, "numOfGold", nrbf::Value::single(1));
             changeLayout(s, ProfileFormat::GAME_DATA, [](nrbf::ClassLayout& l) {
                 // Index 5 is numOfGold in the order in which the members are written, so this
                 // number must follow any change to that order.
                 l.memberTypes[5].primitiveType = nrbf::PrimitiveType::Single;
             });
         },
         "numOfGold is not an Int32"},
        {"a date that is an object",
         [](nrbf::Stream& s) {
             const std::int32_t weapons = objectOf(s, ProfileFormat::WEAPON_ACHIEVEMENTS).id;
             setMember(s, ProfileFormat::GAME_DATA, "last1FreeCrystalDate",
                       nrbf::Value::reference(weapons));
         },
         "last1FreeCrystalDate is not a string"},
        {"no achievements",
         [](nrbf::Stream& s) {
             setMember(s, ProfileFormat::GAME_DATA, "achievements", nrbf::Value::null());
         },
         "achievements is not"},
        {"a profile of this version that lacks a member",
         [](nrbf::Stream& s) { removeMember(s, ProfileFormat::GAME_DATA, "highScore"); },
         "lacks the member highScore"},
    };
    for (const Case& c : cases) {
        nrbf::Stream s = streamOf(profile_test::playedProfile());
        c.change(s);
        const Result<GameData> read = reread(s);
        ASSERT_FALSE(read.ok()) << c.name;
        // The records themselves can be read, so the error has to be about content. The offset
        // checked below must point past the start of the stream.
        EXPECT_EQ(read.error().code, nrbf::ErrorCode::UnexpectedContent) << c.name;
        EXPECT_NE(read.error().message().find(c.says), std::string::npos)
            << c.name << ": " << read.error().message();
        EXPECT_GT(read.error().offset, 0u) << c.name;
    }
}

// A missing member makes a profile of the current version unreadable, as the last refusal case
// shows. Once the version is older, absent or no number, the reader accepts the gaps and still
// delivers the two values that the later reset depends on.
TEST(ProfileFormat, AnOldProfileNeedsOnlyItsVersionAndReachedLevel) {
    struct Case {
        const char* name;
        std::function<void(nrbf::Stream&)> change;
        int version;
        GameLevel reached;
    };
    const Case cases[] = {
        {"an older layout",
         [](nrbf::Stream& s) {
             setMember(s, ProfileFormat::GAME_DATA, "gameVersion", nrbf::Value::int32(12));
             removeMember(s, ProfileFormat::GAME_DATA, "sfxVolume");
             removeMember(s, ProfileFormat::GAME_DATA, "weapons");
         },
         12, GameLevel::EPISODE4},
        {"no version at all",
         [](nrbf::Stream& s) {
             removeMember(s, ProfileFormat::GAME_DATA, "gameVersion");
             removeMember(s, ProfileFormat::GAME_DATA, "fileVersion");
         },
         0, GameLevel::EPISODE4},
        {"a version that is no number",
         [](nrbf::Stream& s) {
             setMember(s, ProfileFormat::GAME_DATA, "gameVersion", nrbf::Value::null());
             changeLayout(s, ProfileFormat::GAME_DATA, [](nrbf::ClassLayout& l) {
                 // Index 1 is gameVersion. Declared as a string and holding null, it gives no
                 // number, so the version counts as 0 and the profile as an old one instead of an
                 // unreadable one.
                 l.memberTypes[1].binaryType = nrbf::BinaryType::String;
             });
         },
         0, GameLevel::EPISODE4},
        {"no achievements",
         [](nrbf::Stream& s) {
             // With the achievements gone, the reached level falls back to EPISODE1, although the
             // played profile stood at EPISODE4.
             setMember(s, ProfileFormat::GAME_DATA, "gameVersion", nrbf::Value::int32(17));
             removeMember(s, ProfileFormat::GAME_DATA, "achievements");
         },
         17, GameLevel::EPISODE1},
    };
    for (const Case& c : cases) {
        nrbf::Stream s = streamOf(profile_test::playedProfile());
        c.change(s);
        const Result<GameData> read = reread(s);
        ASSERT_TRUE(read.ok()) << c.name << ": " << read.error().message();
        // Only these two values are compared; the other fields of an old profile are not promised
        // to be read.
        EXPECT_EQ(read.value().gameVersion, c.version) << c.name;
        EXPECT_EQ(read.value().achievements->level, c.reached) << c.name;
    }
}
