/*
 * Checks the text form of numbers in the data files from both ends: the exact characters the
 * writer produces, and what the reader accepts, rounds or refuses. The reader works through its
 * text item by item, and its first failure ends the reading. The last test joins the two, feeding
 * the writer's text to the reader.
 */
#include "shell/data_file_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace velmoran {
namespace {

TEST(DataFileLayout, IntegersHaveASignPlaceAndATrailingBlank) {
  EXPECT_EQ(DataInteger(0), " 0 ");
  EXPECT_EQ(DataInteger(12), " 12 ");
  EXPECT_EQ(DataInteger(-1), "-1 ");
  EXPECT_EQ(DataInteger(-32768), "-32768 ");
}

TEST(DataFileLayout, RealsDropTheLeadingZeroAndTrailingZeros) {
  struct Case {
    double value;
    const char* single;
    const char* dbl;
  };
  // The same value goes through both precisions: a third keeps seven digits as a single and
  // sixteen as a double. Negative zero is written without its sign.
  const Case cases[] = {
      {1.0, " 1 ", " 1 "},
      {0.5, " .5 ", " .5 "},
      {2.5, " 2.5 ", " 2.5 "},
      {0.1, " .1 ", " .1 "},
      {9.9, " 9.9 ", " 9.9 "},
      {-0.5, "-.5 ", "-.5 "},
      {412, " 412 ", " 412 "},
      {-0.0, " 0 ", " 0 "},
      {1.0 / 3, " .3333333 ", " .3333333333333333 "},
      {86399, " 86399 ", " 86399 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DataSingle(static_cast<float>(c.value)), c.single) << c.value;
    EXPECT_EQ(DataDouble(c.value), c.dbl) << c.value;
  }
}

TEST(DataFileLayout, CommaItemsFillFourteenColumnsAndSemicolonItemsTouch) {
  DataWriter w;
  w.Int(2);
  w.Int(5);
  w.Int(10);
  w.EndLine();
  w.Int(0, Separator::Semicolon);
  w.Int(-1, Separator::Semicolon);
  w.Int(-100, Separator::Semicolon);
  w.EndLine();
  // " 2 " is 3 characters, so 11 blanks bring the next item to column 15. The last item of a line
  // is not padded.
  EXPECT_EQ(w.text, " 2             5             10 \r\n 0 -1 -100 \r\n");
}

TEST(DataFileLayout, AnItemFillingItsColumnIsFollowedDirectlyByTheNext) {
  DataWriter w;
  w.Double(123456789012.0);  // " 123456789012 " is exactly 14 characters
  w.Int(7);
  w.EndLine();
  // No blanks are added at an exact fit; moving on to a further column would put 14 of them before
  // the 7.
  EXPECT_EQ(w.text, " 123456789012  7 \r\n");
}

TEST(DataFileLayout, ReaderSplitsAtBlanksCommasAndLineEnds) {
  DataReader r(" 1 ,2\r\n-3\n.5,,  1D+2\r7 ");
  int16_t a = 0, b = 0, c = 0;
  float d = 0;
  double e = 0, f = 0;
  ASSERT_TRUE(r.Int16(a) && r.Int16(b) && r.Int16(c) && r.Single(d) && r.Double(e));
  EXPECT_EQ(r.line(), 3);
  ASSERT_TRUE(r.Double(f));
  EXPECT_EQ(r.line(), 4);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, -3);
  EXPECT_FLOAT_EQ(d, 0.5f);
  EXPECT_DOUBLE_EQ(e, 100.0);
  EXPECT_DOUBLE_EQ(f, 7.0);
  EXPECT_FALSE(r.Int16(a));
  EXPECT_EQ(r.problem, "the file ends too early");
}

TEST(DataFileLayout, IntegersTakeTheNearestWholeNumberHalvesToEven) {
  // 32767.4 is accepted because the range is checked on the rounded number.
  DataReader r("2.5 3.5 -1.4 32767.4");
  int16_t v[4] = {};
  for (int16_t& x : v) ASSERT_TRUE(r.Int16(x));
  EXPECT_EQ(v[0], 2);
  EXPECT_EQ(v[1], 4);
  EXPECT_EQ(v[2], -1);
  EXPECT_EQ(v[3], 32767);
}

TEST(DataFileLayout, AFailureSticksAndLeavesTheVariablesAlone) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // "0x10" and "inf" are refused although C's strtod would take them. Bytes that cannot be printed
  // appear as question marks in the message.
  const Case cases[] = {
      {"1 abc 2", "\"abc\" is not a number"},
      {"1 40000 2", "40000 does not fit a 16-bit integer"},
      {"1 -32769 2", "-32769 does not fit a 16-bit integer"},
      {"1 1E999 2", "\"1E999\" is too large"},
      {"1 0x10 2", "\"0x10\" is not a number"},
      {"1 inf 2", "\"inf\" is not a number"},
      {"1 1.2.3 2", "\"1.2.3\" is not a number"},
      {"1 \x01\xff\x7f 2", "\"???\" is not a number"},
      {"1 - 2", "\"-\" is not a number"},
      {"1 1E 2", "\"1E\" is not a number"},
  };
  for (const Case& c : cases) {
    DataReader r(c.text);
    // 99 shows that a failed read stores nothing. The third read fails although a good 2 follows,
    // and the message stays that of the first failure.
    int16_t first = 0, second = 99, third = 99;
    EXPECT_TRUE(r.Int16(first));
    EXPECT_FALSE(r.Int16(second)) << c.text;
    EXPECT_FALSE(r.Int16(third)) << c.text;
    EXPECT_EQ(second, 99);
    EXPECT_EQ(third, 99);
    EXPECT_EQ(r.problem, c.problem);
  }
}

TEST(DataFileLayout, SinglesRefuseWhatSinglePrecisionCannotHold) {
  // The largest single is about 3.4E38, so 1E39 fails here though a double could hold it. A number
  // too small to hold is no failure: 1E-999 reads as 0.
  DataReader r("1E39");
  float x = 5;
  EXPECT_FALSE(r.Single(x));
  EXPECT_EQ(x, 5);
  DataReader tiny("1E-999");
  double y = 5;
  EXPECT_TRUE(tiny.Double(y));
  EXPECT_EQ(y, 0);
}

TEST(DataFileLayout, WrittenValuesReadBackExactly) {
  DataWriter w;
  w.Single(0.1f);
  w.Single(9.9f);
  w.Double(1234567.0);
  w.Double(0.1);
  w.Int(-32768, Separator::Semicolon);
  w.EndLine();
  DataReader r(w.text);
  float a = 0, b = 0;
  double c = 0, d = 0;
  int16_t e = 0;
  ASSERT_TRUE(r.Single(a) && r.Single(b) && r.Double(c) && r.Double(d) && r.Int16(e));
  // Equality is exact: the digits written must be enough to give back the same bits.
  EXPECT_EQ(a, 0.1f);
  EXPECT_EQ(b, 9.9f);
  EXPECT_EQ(c, 1234567.0);
  EXPECT_EQ(d, 0.1);
  EXPECT_EQ(e, -32768);
}

}  // namespace
}  // namespace velmoran
