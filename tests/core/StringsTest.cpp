// Text from outside the game: which bytes count as UTF-8, and how an
// offending word is cut for an error line.
#include <gtest/gtest.h>

#include "platform/core/Strings.h"

namespace stuntline {
namespace {

TEST(StringsTest, OnlyWellFormedUtf8IsText) {
  const struct {
    const char* bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"Rider 7", true},
      {"\xc3\xa9t\xc3\xa9", true},        // été
      {"\xe2\x82\xac", true},             // €
      {"\xf0\x9f\x8f\x8d", true},         // a motorbike
      {"\xf4\x8f\xbf\xbf", true},         // U+10FFFF, the last code point
      {"\xff\xfe", false},                // never in UTF-8
      {"\xc3\x28", false},                // a lead byte without its follower
      {"\xe2\x82", false},                // cut short
      {"\xc0\xaf", false},                // overlong '/'
      {"\xe0\x80\xaf", false},            // overlong, three bytes
      {"\xed\xa0\x80", false},            // a surrogate
      {"\xf4\x90\x80\x80", false},        // past U+10FFFF
      {"ok\x80", false},                  // a stray follower
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(StringsTest, ExcerptsAreShortPrintableAndCutAtACharacter) {
  EXPECT_EQ(Excerpt("short"), "short");
  EXPECT_EQ(Excerpt(std::string(5000, 'x'), 10), "xxxxxxxxxx...");
  EXPECT_EQ(Excerpt("a\nb\xff", 10), "a?b?");
  // Four two-byte letters do not fit in 7 bytes: the cut falls between two of them.
  EXPECT_EQ(Excerpt("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 7), "\xc3\xa9\xc3\xa9\xc3\xa9...");
  EXPECT_EQ(Quoted("key"), "\"key\"");
}

}  // namespace
}  // namespace stuntline
