// The music-macro parser: pitches, lengths, articulation, dots, octaves, rests, numbers.
#include "platform/music_macro.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmoran {
namespace {

// Feeds short macro strings to ParseMusicMacro and checks the segments that come back: a pitch in
// Hz, a length in seconds, and 0 Hz for silence. Expected pitches are written as numbers or taken
// from NoteFrequency, which is itself checked against a table of known frequencies. Many macros
// start with ML, so that a note gives one segment without a trailing rest and its full length can
// be read from that segment. Segment counts are asserted before indexing, since a failed ASSERT
// leaves the test instead of reading past the end.
constexpr double kSixtyFourthAtT255 = 240.0 / (255.0 * 64.0);  // 14.7 ms

::testing::AssertionResult Near(double actual, double expected, double relative = 1e-6) {
  // The tolerance scales with the expected value, so an expected 0 would match only an exact 0,
  // and a NaN fails the comparison.
  if (std::fabs(actual - expected) <= std::fabs(expected) * relative) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << actual << " is not " << expected;
}

TEST(MusicMacro, NoteFrequenciesFollowTheMachines) {
  struct Case {
    int octave, semitone;
    double hz;
  } cases[] = {{2, 0, 261.63}, {3, 0, 523.25}, {4, 0, 1046.50},
               {2, 9, 440.0},  {0, 0, 65.41},  {6, 11, 7902.13}};
  for (const Case& c : cases) {
    // The table is rounded to two decimals, which at 65.41 Hz is already an error of about 6e-5,
    // so the default 1e-6 would fail.
    EXPECT_TRUE(Near(NoteFrequency(c.octave, c.semitone), c.hz, 1e-4))
        << c.octave << "/" << c.semitone;
  }
}

TEST(MusicMacro, OctaveThreeAndFourC) {
  const MusicScore three = ParseMusicMacro("MLO3C");
  const MusicScore four = ParseMusicMacro("MLO4C");
  ASSERT_EQ(three.segments.size(), 1u);
  ASSERT_EQ(four.segments.size(), 1u);
  EXPECT_TRUE(Near(three.segments[0].Hz, 523.25, 1e-5));
  EXPECT_TRUE(Near(four.segments[0].Hz, 1046.50, 1e-5));
}

// At T255 L64 a note lasts 14.7 ms: ML sounds all of it, MN 7/8, MS 3/4, the rest silent.
TEST(MusicMacro, ArticulationSplitsTheNoteLength) {
  struct Case {
    const char* macro;
    double sounding;
  } cases[] = {
      {"T255L64MLC", 1.0}, {"T255L64MNC", 7.0 / 8}, {"T255L64MSC", 3.0 / 4}, {"T255L64C", 7.0 / 8}};
  for (const Case& c : cases) {
    const MusicScore score = ParseMusicMacro(c.macro);
    ASSERT_FALSE(score.segments.empty()) << c.macro;
    EXPECT_TRUE(Near(score.segments[0].Seconds, kSixtyFourthAtT255 * c.sounding)) << c.macro;
    double total = 0;
    for (const SoundSegment& s : score.segments) total += s.Seconds;
    // Sound and rest together must fill the note: for MN about 12.87 ms plus 1.84 ms gives 14.71
    // ms, so articulation never shifts the next note.
    EXPECT_TRUE(Near(total, kSixtyFourthAtT255)) << c.macro;
    if (c.sounding < 1.0) {
      ASSERT_EQ(score.segments.size(), 2u) << c.macro;
      EXPECT_EQ(score.segments[1].Hz, 0) << c.macro;
    }
  }
}

TEST(MusicMacro, DefaultsAreT120L4O4Normal) {
  const MusicScore score = ParseMusicMacro("A");
  ASSERT_EQ(score.segments.size(), 2u);
  EXPECT_FALSE(score.background);
  // A is semitone 9, which is 440 Hz in octave 2 and doubles twice up to octave 4. A quarter note
  // at T120 lasts 60 / 120 = 0.5 s.
  EXPECT_TRUE(Near(score.segments[0].Hz, 1760.0));
  EXPECT_TRUE(Near(score.segments[0].Seconds + score.segments[1].Seconds, 0.5));
}

TEST(MusicMacro, GameEndTune) {
  const MusicScore score = ParseMusicMacro("MBMLT255L64O3C>C<C>C<C>C<C>C<C");
  EXPECT_TRUE(score.background);
  ASSERT_EQ(score.segments.size(), 9u);
  for (size_t i = 0; i < score.segments.size(); ++i) {
    // The octave steps persist from note to note, so even indices fall in octave 3 and odd ones in
    // octave 4.
    EXPECT_TRUE(Near(score.segments[i].Hz, i % 2 == 0 ? 523.251 : 1046.502, 1e-5)) << i;
    EXPECT_TRUE(Near(score.segments[i].Seconds, kSixtyFourthAtT255)) << i;
  }
}

// Note numbers count semitones from 1: N37 is 36 semitones above N1, thus three octaves up. B#
// carries over into the C of the next octave.
TEST(MusicMacro, DotsLengthAndNoteNumbers) {
  struct Case {
    const char* macro;
    double hz;
    double seconds;  // the whole note, sounding and rest
  } cases[] = {
      {"MLT120L4C.", 1046.50, 0.75},           // one dot: 3/2
      {"MLT120L4C..", 1046.50, 1.125},         // two dots: 9/4
      {"MLT120L4C8", 1046.50, 0.25},           // a length after a note is that note's own
      {"MLT120C#", NoteFrequency(4, 1), 0.5},  // sharp
      {"MLT120C+", NoteFrequency(4, 1), 0.5},
      {"MLT120E-", NoteFrequency(4, 3), 0.5},  // flat
      {"MLT120O2B#", NoteFrequency(3, 0), 0.5},
      {"MLT120N1", NoteFrequency(0, 0), 0.5},  // N1 is the C of octave 0
      {"MLT120N37", NoteFrequency(3, 0), 0.5},
      {"mlt120o3c", 523.2511, 0.5},     // lower case
      {"ML T120 O3 C", 523.2511, 0.5},  // blanks
  };
  for (const Case& c : cases) {
    const MusicScore score = ParseMusicMacro(c.macro);
    ASSERT_EQ(score.segments.size(), 1u) << c.macro;
    EXPECT_TRUE(Near(score.segments[0].Hz, c.hz, 1e-5)) << c.macro;
    EXPECT_TRUE(Near(score.segments[0].Seconds, c.seconds)) << c.macro;
  }
}

TEST(MusicMacro, LengthAfterNoteDoesNotChangeTheDefault) {
  const MusicScore score = ParseMusicMacro("MLT120L4C8D");
  ASSERT_EQ(score.segments.size(), 2u);
  EXPECT_TRUE(Near(score.segments[0].Seconds, 0.25));
  EXPECT_TRUE(Near(score.segments[1].Seconds, 0.5));
}

TEST(MusicMacro, RestsAndN0AreSilence) {
  const MusicScore score = ParseMusicMacro("T120L4P2P4.N0");
  // Three segments without ML show that a rest is not split by articulation. N0 takes the default
  // length, here a quarter.
  ASSERT_EQ(score.segments.size(), 3u);
  for (const SoundSegment& s : score.segments) EXPECT_EQ(s.Hz, 0);
  EXPECT_TRUE(Near(score.segments[0].Seconds, 1.0));
  EXPECT_TRUE(Near(score.segments[1].Seconds, 0.75));
  EXPECT_TRUE(Near(score.segments[2].Seconds, 0.5));
}

TEST(MusicMacro, OctaveStepsStopAtTheEnds) {
  const MusicScore up = ParseMusicMacro("MLO6>C");
  const MusicScore down = ParseMusicMacro("MLO0<C");
  ASSERT_EQ(up.segments.size(), 1u);
  ASSERT_EQ(down.segments.size(), 1u);
  EXPECT_TRUE(Near(up.segments[0].Hz, NoteFrequency(6, 0)));
  EXPECT_TRUE(Near(down.segments[0].Hz, NoteFrequency(0, 0)));
}

// Bad values leave the setting unchanged; unknown characters are skipped.
TEST(MusicMacro, OutOfRangeValuesAndJunkAreIgnored) {
  const MusicScore score = ParseMusicMacro("MLT10L99O9N99XZ!C");
  // A single segment shows that N99 adds neither a note nor a rest; the C still has the default
  // tempo, length and octave.
  ASSERT_EQ(score.segments.size(), 1u);
  EXPECT_TRUE(Near(score.segments[0].Hz, 1046.50, 1e-5));
  EXPECT_TRUE(Near(score.segments[0].Seconds, 0.5));
  EXPECT_TRUE(ParseMusicMacro("").segments.empty());
  EXPECT_TRUE(ParseMusicMacro("M").segments.empty());
  // The number is too large for 64 bits, so parsing must cope with more digits than an integer
  // holds.
  EXPECT_TRUE(ParseMusicMacro("T99999999999999999999").segments.empty());
}

TEST(MusicMacro, ForegroundIsTheDefaultAndMFOverridesMB) {
  EXPECT_FALSE(ParseMusicMacro("C").background);
  EXPECT_TRUE(ParseMusicMacro("MBC").background);
  // The later mode wins, even with no note between the two.
  EXPECT_FALSE(ParseMusicMacro("MBMFC").background);
}

}  // namespace
}  // namespace velmoran
