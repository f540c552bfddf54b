/*
 * Checks ParseScore on one well-formed score and on words it must refuse with
 * std::invalid_argument.
 */
#include "tools/assetgen/MusicArt.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using assetgen::ParseScore;

TEST(ParseScore, ReadsNotesRestsAndSharps) {
  auto notes = ParseScore("C4.2 r.2 F#5.4 Bb3.1  A4.16");
  ASSERT_EQ(notes.size(), 4u);
  struct Expect {
    int step, length;
    float midi;
  };
  // Steps are running sums of lengths: the rest yields no note but still moves F#5 to 2 + 2 = 4.
  const Expect expected[] = {{0, 2, 60}, {4, 4, 78}, {8, 1, 58}, {9, 16, 69}};
  for (size_t i = 0; i < notes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(notes[i].step, expected[i].step);
    EXPECT_EQ(notes[i].length, expected[i].length);
    EXPECT_EQ(notes[i].midi, expected[i].midi);
  }
}

TEST(ParseScore, RefusesWordsItCannotRead) {
  for (const char* text : {"C4", "H4.2", "C.2", "C4.0", "C4.", "Cx4.2"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ParseScore(text), std::invalid_argument);
  }
}

}  // namespace
