/*
 * Turns amounts, floats and integers into text for one locale. The constructor has Impl::build
 * check the locale id, find its currency and collect what later calls need: an ICU formatter for
 * currency() and a few UTF-8 symbols for number(). The two then go different ways: currency()
 * leaves the whole job to ICU, while number() takes the shortest digits from std::to_chars and
 * places sign, separator and exponent itself. Both just read the Impl, so neither looks up locale
 * data again.
 */
#include "platform/app/Formatter.hpp"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/ucurr.h>
#include <unicode/ures.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace av {

namespace {

constexpr const char* kFallbackLocale = "en_US";

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// ICU accepts any well-formed id and quietly serves the root or the process default for one it
// has no data for; we want to know, so that a typo in a setting does not pass as a real locale.
bool hasLocaleData(const icu::Locale& loc) {
    if (loc.isBogus() || *loc.getLanguage() == '\0') return false;
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* bundle = ures_open(nullptr, loc.getName(), &status);
    // The default warning means ICU fell back to the root or default locale. The milder fallback
    // warning passes, so a region without data of its own can still use its language's.
    bool found = U_SUCCESS(status) && status != U_USING_DEFAULT_WARNING;
    if (found) {
        const char* actual = ures_getLocaleByType(bundle, ULOC_ACTUAL_LOCALE, &status);
        found = U_SUCCESS(status) && actual && *actual && std::strcmp(actual, "root") != 0;
    }
    ures_close(bundle);
    return found;
}

// Needed because hasLocaleData accepts an unknown region after a known language, as in pt_QQ. The
// ISO list holds two-letter codes and ends in a null pointer, so a numeric region such as 419 is
// refused.
bool isKnownRegion(const char* region) {
    if (*region == '\0') return true;
    for (const char* const* code = icu::Locale::getISOCountries(); *code; ++code)
        if (std::strcmp(*code, region) == 0) return true;
    return false;
}

// The currency the locale pays in. A bare language ("pt") takes its likely region (Brazil).
std::optional<icu::CurrencyUnit> currencyOf(const icu::Locale& loc) {
    icu::Locale withRegion = loc;
    UErrorCode status = U_ZERO_ERROR;
    if (*loc.getCountry() == '\0') {
        withRegion.addLikelySubtags(status);
        if (U_FAILURE(status)) return std::nullopt;
    }
    // Room for the three letters of a currency code and the terminator.
    UChar code[4] = {};
    int32_t length = ucurr_forLocale(withRegion.getName(), code, 4, &status);
    if (U_FAILURE(status) || length != 3) return std::nullopt;
    icu::CurrencyUnit unit(code, status);
    if (U_FAILURE(status)) return std::nullopt;
    return unit;
}

}  // namespace

struct Formatter::Impl {
    std::string locale;
    bool valid = false;
    icu::number::LocalizedNumberFormatter money;
    std::string decimal;
    std::string minus;
    std::string plus;
    std::string notANumber;
    std::string infinity;

    bool build(const icu::Locale& loc) {
        if (!hasLocaleData(loc) || !isKnownRegion(loc.getCountry())) return false;
        auto unit = currencyOf(loc);
        if (!unit) return false;
        UErrorCode status = U_ZERO_ERROR;
        icu::DecimalFormatSymbols symbols(loc, status);
        if (U_FAILURE(status)) return false;
        // Half-up replaces ICU's default of half-even, which would turn 2.5 into 2 instead of 3.
        money = icu::number::NumberFormatter::withLocale(loc)
                    .unit(*unit)
                    .precision(icu::number::Precision::integer())
                    .roundingMode(UNUM_ROUND_HALFUP);
        // A formatter with a bad setting only reports it when used: try it once here.
        money.formatDouble(0.0, status);
        if (U_FAILURE(status)) return false;
        // Set after the last check, so a failed build leaves the locale and the symbols as they
        // were.
        locale = loc.getName();
        decimal = utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
        minus = utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol));
        plus = utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kPlusSignSymbol));
        notANumber = utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kNaNSymbol));
        infinity = utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kInfinitySymbol));
        return true;
    }
};

Formatter::Formatter(std::string locale) : impl_(std::make_unique<Impl>()) {
    // Records whether the requested id was usable; the fallback build below does not change it.
    impl_->valid = !locale.empty() && impl_->build(icu::Locale(locale.c_str()));
    if (!impl_->valid) impl_->build(icu::Locale(kFallbackLocale));
}

// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
Formatter::~Formatter() = default;
Formatter::Formatter(const Formatter& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
Formatter& Formatter::operator=(const Formatter& other) {
    if (this != &other) impl_ = std::make_unique<Impl>(*other.impl_);
    return *this;
}
// Moving hands over the Impl and leaves the source without one: after that it may be destroyed or
// assigned to, but not asked for text.
Formatter::Formatter(Formatter&& other) noexcept = default;
Formatter& Formatter::operator=(Formatter&& other) noexcept = default;

const std::string& Formatter::locale() const { return impl_->locale; }

bool Formatter::valid() const { return impl_->valid; }

std::string Formatter::currency(double value) const {
    UErrorCode status = U_ZERO_ERROR;
    icu::number::FormattedNumber formatted = impl_->money.formatDouble(value, status);
    if (U_FAILURE(status)) return {};
    icu::UnicodeString text = formatted.toTempString(status);
    if (U_FAILURE(status)) return {};
    return utf8(text);
}

// Example in pt_BR: 1.5 gives "1.5e+00", so digits is "15", exponent 0 and scale 1. One digit goes
// before the separator and the rest after it: "1,5".
std::string Formatter::number(float value) const {
    const Impl& f = *impl_;
    if (std::isnan(value)) return f.notANumber;
    if (std::isinf(value)) return value < 0 ? f.minus + f.infinity : f.infinity;

    // Shortest round-trip digits d1d2d3... and the scale: the value is 0.d1d2d3... x 10^scale.
    char buffer[32];
    // The absolute value keeps the sign out of the digits; signbit adds it back below.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific);
    (void)error;  // 32 bytes always hold a float
    const char* e = std::find(buffer, end, 'e');
    std::string digits;
    for (const char* c = buffer; c != e; ++c)
        if (*c != '.') digits += *c;
    int exponent = 0;
    // from_chars reads a minus but rejects a plus, so a plus is stepped over.
    std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
    int scale = exponent + 1;
    if (digits == "0") {
        digits.clear();
        scale = 0;
    }

    std::string out;
    if (std::signbit(value)) out += f.minus;  // -0 keeps its sign, as .NET Core shows it

    // .NET switches to scientific past max(digits, 9) integer digits or below 1e-4.
    const int maxDigits = std::max<int>(static_cast<int>(digits.size()), 9);
    // 1e9 has scale 10 and becomes "1E+09" in en_US. 123456789 as a float has the digits
    // "12345679" and scale 9, so it stays plain and is padded to "123456790".
    const bool scientific = scale > maxDigits || scale < -3;
    int point = scientific ? 1 : scale;

    size_t next = 0;
    if (point > 0) {
        for (; point > 0; --point) out += next < digits.size() ? digits[next++] : '0';
    } else {
        out += '0';
    }
    // A negative point counts the zeros between separator and digits: 0.05 has digits "5" and
    // scale -1, hence one zero.
    if (next < digits.size() || point < 0) {
        out += f.decimal;
        for (; point < 0; ++point) out += '0';
        out.append(digits, next, std::string::npos);
    }
    if (scientific) {
        // Scale counts from 0.d1d2..., but one digit now stands before the separator, so the
        // exponent is one less.
        const int shown = scale - 1;
        out += 'E';
        out += shown < 0 ? f.minus : f.plus;
        const std::string magnitude = std::to_string(std::abs(shown));
        if (magnitude.size() < 2) out += '0';
        out += magnitude;
    }
    return out;
}

std::string Formatter::integer(long long value) { return std::to_string(value); }

}  // namespace av
