/*
 * Pins the text that Formatter produces for money, plain numbers and integers, mostly by comparing
 * it with tables of expected strings. A formatter is built from a locale id, and that choice
 * decides the currency symbol, the separators and the place of the sign. An id it can't use leaves
 * valid() false but the object still formats, as en_US. The remaining tests cover what a table
 * can't: the ICU default locale, copies that outlive their source, and a walk over float bit
 * patterns that are printed and parsed back.
 */
#include "platform/app/Formatter.hpp"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

namespace av {
namespace {

// ICU puts a no-break space between "R$" and the amount.
const std::string nbsp = "\xC2\xA0";
// A minus goes in front of this whole prefix, so -125 is expected as "-", then the prefix, then
// "125".
const std::string real = "R$" + nbsp;
// UTF-8 bytes of the infinity sign, U+221E.
const std::string infinity = "\xE2\x88\x9E";

// One row of the currency table. The expected text is compared byte for byte, so it must hold the
// no-break space and not an ordinary one.
struct CurrencyCase {
    const char* locale;
    double value;
    std::string expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the type. Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const CurrencyCase& c, std::ostream* os) { *os << c.locale << ' ' << c.value; }

class CurrencyTest : public testing::TestWithParam<CurrencyCase> {};

// The check of valid() comes first and stops the test, because a formatter that fell back to en_US
// would otherwise fail later with a puzzling difference in the text.
TEST_P(CurrencyTest, FormatsWholeUnitsRoundingHalvesAwayFromZero) {
    const CurrencyCase& c = GetParam();
    Formatter formatter(c.locale);
    ASSERT_TRUE(formatter.valid());
    EXPECT_EQ(formatter.currency(c.value), c.expected) << c.locale << " " << c.value;
}

// The balance is a float in the game: 2^24 + 1 has no float and arrives as 2^24.
const double bigFloat = static_cast<double>(static_cast<float>(16777217));

INSTANTIATE_TEST_SUITE_P(
    Locales, CurrencyTest,
    testing::Values(
        CurrencyCase{"pt_BR", 0, real + "0"}, CurrencyCase{"pt_BR", 999.5, real + "1.000"},
        CurrencyCase{"pt_BR", -125, "-" + real + "125"},
        CurrencyCase{"pt_BR", 1000000, real + "1.000.000"},
        CurrencyCase{"pt_BR", 0.5, real + "1"}, CurrencyCase{"pt_BR", -0.5, "-" + real + "1"},
        // Half-even would give 2 here; the balance rounds half away from zero.
        CurrencyCase{"pt_BR", 2.5, real + "3"}, CurrencyCase{"pt_BR", 1.4999, real + "1"},
        CurrencyCase{"pt_BR", bigFloat, real + "16.777.216"},
        // Past what a 32-bit int holds.
        CurrencyCase{"pt_BR", 3e9, real + "3.000.000.000"},
        // A small debt keeps its sign after rounding, as .NET Core shows it.
        CurrencyCase{"pt_BR", -0.4, "-" + real + "0"},
        CurrencyCase{"en_US", 0, "$0"}, CurrencyCase{"en_US", 999.5, "$1,000"},
        CurrencyCase{"en_US", 1000, "$1,000"}, CurrencyCase{"en_US", -125, "-$125"},
        CurrencyCase{"en_US", 1000000, "$1,000,000"}, CurrencyCase{"en_US", 0.5, "$1"},
        CurrencyCase{"en_US", -0.5, "-$1"}, CurrencyCase{"en_US", -2.5, "-$3"},
        CurrencyCase{"en_US", bigFloat, "$16,777,216"},
        CurrencyCase{"en_US", 3e9, "$3,000,000,000"}));

// The requested id and the one in use differ in two ways: a usable id is normalized, as "pt-BR"
// becomes "pt_BR", and an unusable one is replaced by "en_US".
struct LocaleCase {
    const char* requested;
    bool valid;
    const char* inUse;
    std::string fiveReais;  // currency(5)
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << '"' << c.requested << '"'; }

class LocaleChoiceTest : public testing::TestWithParam<LocaleCase> {};

// Formatting five units shows which locale really does the work, since locale() alone could report
// one id while the currency came from another.
TEST_P(LocaleChoiceTest, KnownLocalesAreKeptAndOthersFallBackToEnglish) {
    const LocaleCase& c = GetParam();
    Formatter formatter(c.requested);
    EXPECT_EQ(formatter.valid(), c.valid) << '"' << c.requested << '"';
    EXPECT_EQ(formatter.locale(), c.inUse) << '"' << c.requested << '"';
    EXPECT_EQ(formatter.currency(5), c.fiveReais) << '"' << c.requested << '"';
}

// Both parts of an id have to be known: "pt_ZZ" has a real language but still falls back as a
// whole, so it pays in dollars and not in reais. "C" and the empty string are refused in the same
// way.
INSTANTIATE_TEST_SUITE_P(
    Ids, LocaleChoiceTest,
    testing::Values(LocaleCase{"pt_BR", true, "pt_BR", real + "5"},
                    LocaleCase{"pt-BR", true, "pt_BR", real + "5"},
                    // A bare language pays in the currency of its likely country.
                    LocaleCase{"pt", true, "pt", real + "5"},
                    LocaleCase{"en_US", true, "en_US", "$5"},
                    LocaleCase{"de_DE", true, "de_DE", "5" + nbsp + "\xE2\x82\xAC"},
                    LocaleCase{"xx_YY", false, "en_US", "$5"},
                    LocaleCase{"zz", false, "en_US", "$5"},
                    LocaleCase{"pt_ZZ", false, "en_US", "$5"},
                    LocaleCase{"C", false, "en_US", "$5"},
                    LocaleCase{"!!!", false, "en_US", "$5"},
                    LocaleCase{"", false, "en_US", "$5"}));

TEST(FormatterFallback, IgnoresTheProcessDefaultLocale) {
    // ICU serves the default locale for ids it lacks; the fallback must still be en_US.
    UErrorCode status = U_ZERO_ERROR;
    // The ICU default belongs to the whole process. It is put back as soon as the formatter exists
    // and before the expectations, so a failed one can't leave pt_BR behind for other tests.
    const icu::Locale before = icu::Locale::getDefault();
    icu::Locale::setDefault(icu::Locale("pt_BR"), status);
    ASSERT_FALSE(U_FAILURE(status));
    Formatter formatter("xx_YY");
    icu::Locale::setDefault(before, status);
    EXPECT_FALSE(formatter.valid());
    // If the pt_BR default leaked into the fallback, the amount would carry the R$ prefix and 1.5
    // would print as "1,5".
    EXPECT_EQ(formatter.currency(-125), "-$125");
    EXPECT_EQ(formatter.number(1.5f), "1.5");
}

// Both targets start as en_US, so Brazilian output proves that assignment replaced their state.
// One is assigned from a live object and the other from a temporary copy. The inner block destroys
// the source before anything is checked, which would expose a copy that still pointed into it.
TEST(FormatterCopy, CopiesAndMovesKeepWorkingAfterTheOriginalIsGone) {
    Formatter copy("en_US");
    Formatter moved("en_US");
    {
        Formatter original("pt_BR");
        copy = original;
        moved = Formatter(original);
    }
    EXPECT_EQ(copy.currency(999.5), real + "1.000");
    EXPECT_EQ(copy.number(1.5f), "1,5");
    EXPECT_EQ(moved.locale(), "pt_BR");
    EXPECT_EQ(moved.currency(-125), "-" + real + "125");
}

// One float with its expected text in both locales; the two strings differ just in the decimal
// separator.
struct NumberCase {
    float value;
    std::string ptBR;
    std::string enUS;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.enUS; }

class NumberTest : public testing::TestWithParam<NumberCase> {};

// The digits must be the same for both locales, so a row where one of them fails alone points to
// the separator and not to the choice of digits.
TEST_P(NumberTest, ShortestFloatDigitsWithTheLocaleSeparator) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(Formatter("pt_BR").number(c.value), c.ptBR);
    EXPECT_EQ(Formatter("en_US").number(c.value), c.enUS);
}

// The rows sit on both sides of the switch to exponent form: 123456789 is still plain but 1e10 is
// "1E+10", and 0.0001 is plain but 1.5e-5 is "1.5E-05". The nearest float to 123456789 is
// 123456792; eight digits are enough to identify it, so the ninth place is filled with a zero.
// Negative zero keeps its sign.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberTest,
    testing::Values(
        NumberCase{1500.0f, "1500", "1500"},  // prices have no grouping
        NumberCase{1.5f, "1,5", "1.5"}, NumberCase{-0.25f, "-0,25", "-0.25"},
        // The float's own shortest digits, not those of the double it widens to.
        NumberCase{0.1f, "0,1", "0.1"}, NumberCase{1.0f / 3.0f, "0,33333334", "0.33333334"},
        NumberCase{0.0f, "0", "0"}, NumberCase{-0.0f, "-0", "-0"},
        NumberCase{16777216.0f, "16777216", "16777216"},
        NumberCase{123456789.0f, "123456790", "123456790"},  // nine digits stay plain
        NumberCase{1e10f, "1E+10", "1E+10"},
        NumberCase{-1.2345678e9f, "-1,2345678E+09", "-1.2345678E+09"},
        NumberCase{0.0001f, "0,0001", "0.0001"}, NumberCase{1.5e-5f, "1,5E-05", "1.5E-05"},
        NumberCase{std::numeric_limits<float>::max(), "3,4028235E+38", "3.4028235E+38"},
        NumberCase{std::numeric_limits<float>::denorm_min(), "1E-45", "1E-45"},
        NumberCase{std::numeric_limits<float>::quiet_NaN(), "NaN", "NaN"},
        NumberCase{std::numeric_limits<float>::infinity(), infinity, infinity},
        NumberCase{-std::numeric_limits<float>::infinity(), "-" + infinity, "-" + infinity}));

TEST(NumberRoundTrip, EveryScaleReadsBackAsTheSameFloat) {
    // Walk the finite floats by bit pattern, both signs, from denormals to the largest.
    Formatter formatter("en_US");
    // The largest finite float. The next pattern up is infinity, whose symbol strtof could not
    // read back.
    const uint32_t top = 0x7F7FFFFFu;
    // The step gives 28688 patterns, or 57376 values with both signs. Being odd, it also varies
    // the low mantissa bits from one pattern to the next.
    for (uint32_t bits = 0; bits < top; bits += 0x00012345u) {
        for (uint32_t sign : {0u, 0x80000000u}) {
            float value;
            const uint32_t pattern = bits | sign;
            std::memcpy(&value, &pattern, sizeof value);
            const std::string text = formatter.number(value);
            char* end = nullptr;
            const float back = std::strtof(text.c_str(), &end);
            // The whole text must be consumed. This is why the formatter is en_US: in the C locale
            // strtof would stop at the comma of "1,5".
            ASSERT_EQ(*end, '\0') << text;
            uint32_t backBits;
            std::memcpy(&backBits, &back, sizeof back);
            // Comparing bits and not floats tells -0 from 0, which the == operator treats as
            // equal.
            ASSERT_EQ(backBits, pattern) << text;
        }
    }
}

// The function is static and takes no locale, so a million has no separator. The smallest long
// long has no positive counterpart, so code that negated it before printing the digits would
// overflow.
TEST(Integer, PlainDecimalWithoutGrouping) {
    EXPECT_EQ(Formatter::integer(12), "12");
    EXPECT_EQ(Formatter::integer(-3), "-3");
    EXPECT_EQ(Formatter::integer(0), "0");
    EXPECT_EQ(Formatter::integer(1000000), "1000000");
    EXPECT_EQ(Formatter::integer(std::numeric_limits<long long>::min()), "-9223372036854775808");
}

}  // namespace
}  // namespace av
