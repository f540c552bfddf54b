// The progress file on its own: what it holds, that a value comes back with its type, and that a
// damaged, foreign or newer file is refused rather than read as some other progress. Importing
// into a store is tested through the binary in tests/app/PrefsCarry_test.cpp.
#include "engine/prefs/ProgressFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/Sha256.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Prefs;
using engine::ProgressFileRead;
using nlohmann::json;
using Verdict = ProgressFileRead::Verdict;

Prefs::Entry Int(std::string key, int value) { return {std::move(key), false, value, ""}; }
Prefs::Entry Text(std::string key, std::string value) {
  return {std::move(key), true, 0, std::move(value)};
}

// One line per entry, in the order given. Text goes through Quoted and numbers do not, so 3 and
// "3" give different lines, and comparing two results covers key, type, value and order at once.
std::string Describe(const std::vector<Prefs::Entry>& values) {
  std::string text;
  for (const Prefs::Entry& e : values) {
    text += Prefs::Quoted(e.key) + " = " +
            (e.isString ? Prefs::Quoted(e.stringValue) : std::to_string(e.intValue)) + "\n";
  }
  return text;
}

// The check is EXPECT because gtest's ASSERT macros only work in functions that return void. After
// a failure the caller gets an empty string and goes on, with the reason already printed.
std::string Exported(const std::vector<Prefs::Entry>& values) {
  std::string problem;
  const std::optional<std::string> text = engine::ProgressFileText(values, problem);
  EXPECT_TRUE(text) << problem;
  return text.value_or("");
}

// A player's store: both flows under way, a count left as text by an older build, and keys that
// need escaping in JSON.
const std::vector<Prefs::Entry> kPlayer = {
    Int("Unlock_ParkLevels", 12),     Text("Unlock_SnowLevels", "3"),
    Text("IsSound", "OFF"),           Text("isMode2Lock", "false"),
    Int("TotalScore", INT_MAX),       Int("Score", INT_MIN),
    Text("IsLevelLockM1L5", "false"), Text("line\nbreak \"quoted\"", "tab\there \\ back"),
    Text("Grüße", "schön ✓"),         Text("Empty", ""),
};

TEST(Sha256, KnownDigests) {
  struct Case {
    std::string input, digest;
  };
  // The inputs differ in how the padding falls. The empty one is padding alone, and a million
  // bytes fill 15625 blocks of 64 exactly, so their padding and length need a block of their own.
  const std::vector<Case> cases = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the last block, a second one is needed.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::Sha256Hex(c.input), c.digest) << c.input.size() << " bytes";
  }
}

TEST(ProgressFile, NamesItselfAndKeepsEveryValueWithItsType) {
  const std::string text = Exported(kPlayer);
  // nlohmann's json keeps object keys sorted and dump() without an argument adds no spaces, so
  // hashing the dumped values gives one answer whatever the layout or key order of the text.
  const json file = json::parse(text);
  EXPECT_EQ(file["format"], "kickshot-progress");
  EXPECT_EQ(file["version"], 1);
  // A reader with nothing but a JSON tool and sha256sum can check it.
  EXPECT_EQ(file["checksum"], engine::Sha256Hex(file["values"].dump()));
  EXPECT_EQ(file["values"]["Unlock_ParkLevels"], 12);
  EXPECT_EQ(file["values"]["Unlock_SnowLevels"], "3") << "text stays text, even a number";
  EXPECT_EQ(file["values"]["TotalScore"], INT_MAX);

  const ProgressFileRead read = engine::ReadProgressFile(text);
  ASSERT_EQ(read.verdict, Verdict::Ok) << read.problem;
  // The reader is expected to return entries in key order, and kPlayer is not in it. std::string
  // compares bytes, so capitals come first: "TotalScore" sorts before "isMode2Lock".
  std::vector<Prefs::Entry> sorted = kPlayer;
  std::sort(sorted.begin(), sorted.end(),
            [](const Prefs::Entry& a, const Prefs::Entry& b) { return a.key < b.key; });
  EXPECT_EQ(Describe(read.values), Describe(sorted));
}

TEST(ProgressFile, LaidOutAnewByHandItStillReads) {
  const json file = json::parse(Exported(kPlayer));
  // An indent of -1 puts everything on one line, 0 breaks lines without indenting and 7 indents by
  // seven spaces. All three must pass, so the checksum has to cover the values and not the raw
  // text.
  for (const int indent : {-1, 0, 7}) {
    const ProgressFileRead read = engine::ReadProgressFile(file.dump(indent));
    EXPECT_EQ(read.verdict, Verdict::Ok) << indent << ": " << read.problem;
    EXPECT_EQ(read.values.size(), kPlayer.size());
  }
}

// Every single-bit flip and every cut of a real file: refused, or (a flip in the layout, the
// final line end cut) read as exactly the values written. Never other progress.
TEST(ProgressFile, NoFlippedBitOrCutReadsAsOtherProgress) {
  const std::vector<Prefs::Entry> values = {Int("Unlock_ParkLevels", 12), Text("IsSound", "OFF"),
                                            Text("isMode2Lock", "false"), Int("TotalScore", 905)};
  const std::string text = Exported(values);
  const std::string written = Describe(engine::ReadProgressFile(text).values);
  int refused = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string damaged = text;
      // The XOR works on int, hence the cast back to char. Bit 0 turns the '2' of 12 (0x32) into
      // '3' (0x33): 13 is still valid JSON, so the checksum has to catch it.
      damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit));
      const ProgressFileRead read = engine::ReadProgressFile(damaged);
      if (read.verdict != Verdict::Ok) {
        ++refused;
        EXPECT_FALSE(read.problem.empty());
        continue;
      }
      EXPECT_EQ(Describe(read.values), written) << "bit " << bit << " of byte " << at << " in\n"
                                                << damaged;
    }
    // Keeps the first "at" bytes, from the empty file up to all but the last byte.
    const ProgressFileRead cut = engine::ReadProgressFile(text.substr(0, at));
    if (cut.verdict == Verdict::Ok) {
      EXPECT_EQ(Describe(cut.values), written) << "cut at " << at;
    }
  }
  // Refusals are skipped above and accepted reads only compared, so this makes sure that the
  // refusing path ran at all.
  EXPECT_GT(refused, 0);
}

// A file as a hand, another program or another version may have made it, its checksum right for
// its values unless the case says otherwise.
std::string Made(json values, json top = json::object(), bool rightChecksum = true) {
  // Callers that pass {} for values get JSON null there, not an empty object. The checksum is
  // taken before top is applied, so replacing "values" through top leaves the digest of the old
  // ones.
  json file = {{"format", "kickshot-progress"}, {"version", 1}, {"values", values}};
  file["checksum"] = rightChecksum ? engine::Sha256Hex(values.dump()) : std::string(64, '0');
  // In top a null removes the key and any other value replaces it: {"version", nullptr} gives a
  // file without a version, {"version", 2} one of version 2.
  for (const auto& [key, value] : top.items()) {
    if (value.is_null()) {
      file.erase(key);
    } else {
      file[key] = value;
    }
  }
  return file.dump(2);
}

TEST(ProgressFile, RefusesWhatItCannotTrustAndSaysWhy) {
  const std::string good = Exported({Int("Unlock_ParkLevels", 12), Text("IsSound", "OFF")});
  std::string flipped = good;
  // Overwrites one character of the first "12" found. The text keeps its length and is still valid
  // JSON, so the checksum has to tell.
  flipped[good.find("12")] = '9';
  struct Case {
    const char* name;
    std::string text;
    Verdict verdict;
    std::string problem;  // a piece of what the player is told
  };
  // The three damaged version cases carry null values and still expect the complaint about
  // "version", so the version has to be judged before the values. The two out-of-range numbers lie
  // one past INT_MAX and INT_MIN and are written with LL because int cannot hold them.
  const std::vector<Case> cases = {
      {"a value changed", flipped, Verdict::Damaged, "checksum does not match its values"},
      {"cut in half", good.substr(0, good.size() / 2), Verdict::Damaged, "ends too early"},
      {"empty", "", Verdict::Damaged, "no valid JSON"},
      {"no JSON", "Unlock_ParkLevels = 12\n", Verdict::Damaged, "no valid JSON at byte"},
      {"a wrong checksum", Made({{"Level", 3}}, {}, false), Verdict::Damaged,
       "checksum does not match"},
      {"a checksum that is no digest", Made({{"Level", 3}}, {{"checksum", "abc"}}),
       Verdict::Damaged, "no SHA-256 digest"},
      {"no checksum", Made({{"Level", 3}}, {{"checksum", nullptr}}), Verdict::Damaged,
       "\"checksum\""},
      {"no values", Made({}, {{"values", nullptr}}), Verdict::Damaged, "no \"values\" object"},
      {"values in a list", Made({}, {{"values", json::array({1, 2})}}), Verdict::Damaged,
       "no \"values\" object"},
      {"a fraction", Made({{"Level", 2.5}}), Verdict::Damaged, "\"Level\" is 2.5"},
      {"true for a number", Made({{"isMode2Lock", true}}), Verdict::Damaged, "neither"},
      {"null", Made({{"Score", nullptr}}), Verdict::Damaged, "neither"},
      {"a list", Made({{"Score", json::array({1})}}), Verdict::Damaged, "neither"},
      {"beyond the store's int", Made({{"TotalScore", 2147483648LL}}), Verdict::Damaged,
       "\"TotalScore\" is 2147483648"},
      {"below the store's int", Made({{"TotalScore", -2147483649LL}}), Verdict::Damaged, "neither"},
      {"version 0", Made({}, {{"version", 0}}), Verdict::Damaged, "\"version\""},
      {"version as text", Made({}, {{"version", "1"}}), Verdict::Damaged, "\"version\""},
      {"no version", Made({}, {{"version", nullptr}}), Verdict::Damaged, "\"version\""},
      {"a newer version", Made({{"Level", 3}}, {{"version", 2}}), Verdict::Newer,
       "newer Kickshot (progress file version 2; this build reads version 1)"},
      {"another format", Made({{"Level", 3}}, {{"format", "kickshot-replay"}}), Verdict::Foreign,
       "its \"format\" is \"kickshot-replay\""},
      {"no format", Made({{"Level", 3}}, {{"format", nullptr}}), Verdict::Foreign,
       "names no \"format\""},
      {"other JSON", "[1, 2, 3]", Verdict::Foreign, "no Kickshot progress file"},
  };
  for (const Case& c : cases) {
    const ProgressFileRead read = engine::ReadProgressFile(c.text);
    EXPECT_EQ(read.verdict, c.verdict) << c.name << ": " << read.problem;
    EXPECT_NE(read.problem.find(c.problem), std::string::npos) << c.name << ": " << read.problem;
    // A refused file must hand over no entries at all, so a caller cannot pick up half of its
    // progress.
    EXPECT_TRUE(read.values.empty()) << c.name;
  }
}

TEST(ProgressFile, ValuesJsonCannotCarryAreRefusedByName) {
  std::string problem;
  // In UTF-8 the byte 0xe9 opens a three-byte sequence, and nothing follows it here. The valid
  // entry before it does not save the export: no text comes back at all.
  EXPECT_FALSE(engine::ProgressFileText({Int("Level", 3), Text("Note", std::string("caf\xe9", 4))},
                                        problem));
  EXPECT_NE(problem.find("\"Note\" holds bytes that are no UTF-8"), std::string::npos) << problem;
  // Cleared so that the next check cannot pass on the earlier message. This time the key itself is
  // bad, and the message must show it escaped.
  problem.clear();
  EXPECT_FALSE(engine::ProgressFileText({Int(std::string("\xff", 1), 3)}, problem));
  EXPECT_NE(problem.find("\"\\xff\""), std::string::npos) << problem;
}

// directory_iterator promises no order, so the names are sorted before they are compared.
std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ProgressFile, WritingReplacesTheFileWholeAndLeavesNothingBesideIt) {
  kstest::TempFolder folder("export");
  const std::filesystem::path file = folder / "progress.json";
  std::string error;
  // The long text comes first: were the 5 bytes of "short" written over the 100000 without
  // truncating, a tail of 'a' would remain.
  ASSERT_TRUE(engine::WriteFileAtomically(file, std::string(100000, 'a'), error)) << error;
  ASSERT_TRUE(engine::WriteFileAtomically(file, "short", error)) << error;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "short");
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"progress.json"});

  // The parent folder does not exist. The write must fail with the system's reason and must not
  // create the folder, which the last check would list.
  EXPECT_FALSE(engine::WriteFileAtomically(folder / "no-such-folder" / "p.json", "x", error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"progress.json"});
}

}  // namespace
