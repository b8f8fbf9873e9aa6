// The log's formatter and data dump, on the conversions the layers' messages use.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/testing/case_name.h"
#include "vtlink/log_recorder.h"

namespace vtlink {
namespace {

// Each case holds text that was already formatted when the suite was built, next to the text it
// must equal; `name` becomes the test's name through `caseName`.
struct FormatCase {
  const char* name;
  std::string actual;
  std::string expected;
};

// Builds the expected `%Lp` text: uppercase hex, zero-padded to two digits per byte of a pointer.
// With 8-byte pointers, 0xAB12 gives twelve '0' characters and then "AB12", 16 characters in all.
std::string addressDigits(std::uintptr_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text(sizeof(void*) * 2, '0');
  // Fills from the rightmost place, four bits per digit, and stops once the value is used up, so
  // the leading places keep their '0'. A zero value writes no digit at all.
  for (auto i = text.size(); i-- > 0 && value != 0; value >>= 4) {
    text[i] = kDigits[value & 0xF];
  }
  return text;
}

// Typed constants make the variadic calls receive exactly an int, a pointer or a char pointer,
// including the null cases.
const int kZero = 0;
const void* const kNoAddress = nullptr;
const char* const kNoText = nullptr;

class FormatTest : public testing::TestWithParam<FormatCase> {};

// The formatting already ran during instantiation, so this only compares the two strings.
TEST_P(FormatTest, FormatsAsTheLogShowsIt) {
  EXPECT_EQ(GetParam().actual, GetParam().expected);
}

// The version cases split 213 into 213/100=2 and 213%100=13; width 2 pads the major part to " 2",
// and precision 2 pads the minor part, so 5 becomes "05". `%#X` on zero gives a plain "0" with no
// prefix.
INSTANTIATE_TEST_SUITE_P(
    Conversions, FormatTest,
    testing::Values(
        FormatCase{"AddressAsManyDigitsAsAnAddressHas",
                   formatMessage("%Lp", reinterpret_cast<const void*>(0xAB12)),
                   addressDigits(0xAB12)},
        FormatCase{"NullAddressAllZeros", formatMessage("(%Lp)", kNoAddress),
                   "(" + addressDigits(0) + ")"},
        FormatCase{"PrefixedUpperHex", formatMessage("%#X", 0x1fu), "0X1F"},
        FormatCase{"PrefixedZeroIsPlainZero", formatMessage("%#X", kZero), "0"},
        FormatCase{"VersionWithLeadingSpace", formatMessage("%2d.%02.2d", 213 / 100, 213 % 100),
                   " 2.13"},
        FormatCase{"VersionMinorPadded", formatMessage("%2d.%02.2d", 1, 5), " 1.05"},
        FormatCase{"VersionTwoDigitMajor", formatMessage("%2d.%02.2d", 12, kZero), "12.00"},
        FormatCase{"CountedText", formatMessage("Vantor Log: %.*s.", 3, "abcdef"),
                   "Vantor Log: abc."},
        FormatCase{"StarWidth", formatMessage("[%*d]", 4, 7), "[   7]"},
        FormatCase{"NegativeStarWidthLeftAligns", formatMessage("[%*d]", -4, 7), "[7   ]"},
        FormatCase{"ByteAsTwoHexDigits", formatMessage("[%02X]", 0x0a), "[0A]"},
        FormatCase{"Character", formatMessage("%c%c", 'O', 'K'), "OK"},
        FormatCase{"LongAndUnsigned", formatMessage("%ld %u %lu", -5L, 4000000000u, 7ul),
                   "-5 4000000000 7"},
        FormatCase{"SizeT", formatMessage("%zu", std::size_t{18}), "18"},
        FormatCase{"NullTextDoesNotCrash", formatMessage("%s", kNoText), "(null)"},
        FormatCase{"PercentSign", formatMessage("100%%"), "100%"},
        FormatCase{"WriteBackIsIgnored", formatMessage("a%nb", static_cast<int*>(nullptr)), "ab"},
        FormatCase{"UnknownConversionShownAsWritten", formatMessage("%y %d", 3), "%y 3"},
        FormatCase{"TrailingPercentKept", formatMessage("50%"), "50%"},
        FormatCase{"MasterTxEntryLine",
                   formatMessage("I2C Link: I2CMasterTx(%#X, %Lp, %u, %u).", 0xA0u,
                                 reinterpret_cast<const void*>(0x1000), 5u, 1u),
                   "I2C Link: I2CMasterTx(0XA0, " + addressDigits(0x1000) + ", 5, 1)."}),
    platform::testing::caseName);

// `length` is how many bytes of `dumpBytes` are dumped; `expected` is the exact `dataDump` text.
struct DumpCase {
  const char* name;
  std::size_t length;
  std::string expected;
};

class DumpTest : public testing::TestWithParam<DumpCase> {};

// Bytes 0x21, 0xA0, 0x00, 0x04, 0x01 and then 0x10, 0x11, ... so every entry is distinct.
std::vector<std::uint8_t> dumpBytes(std::size_t n) {
  // Five fixed leading bytes, then a count upward from 0x10, so the bytes at different positions
  // differ.
  std::vector<std::uint8_t> bytes = {0x21, 0xA0, 0x00, 0x04, 0x01};
  for (std::uint8_t b = 0x10; bytes.size() < n; ++b) {
    bytes.push_back(b);
  }
  // Trims the fixed prefix when n is below five; n=0 gives an empty buffer.
  bytes.resize(n);
  return bytes;
}

// The expected dump text for positions [from, to), each byte as "[XX]". It builds `dumpBytes(to)`
// so that byte i matches the dumped buffer's byte i.
std::string entries(std::size_t from, std::size_t to) {
  auto bytes = dumpBytes(to);
  std::string text;
  for (std::size_t i = from; i < to; ++i) {
    text += formatMessage("[%02X]", bytes[i]);
  }
  return text;
}

// The dump must match `expected` exactly, including the empty case and the "..." cut.
TEST_P(DumpTest, DumpsBytesInBrackets) {
  auto bytes = dumpBytes(GetParam().length);
  EXPECT_EQ(dataDump(bytes.data(), bytes.size()), GetParam().expected);
}

// The dump grows while it is shorter than 90 characters: 23 entries fit, a 24th is "...".
INSTANTIATE_TEST_SUITE_P(
    Dumps, DumpTest,
    testing::Values(DumpCase{"Empty", 0, ""}, DumpCase{"FiveBytes", 5, "[21][A0][00][04][01]"},
                    DumpCase{"TwentyThreeBytesAllShown", 23, entries(0, 23)},
                    DumpCase{"TwentyFourBytesCut", 24, entries(0, 23) + "..."}),
    platform::testing::caseName);

}  // namespace
}  // namespace vtlink
