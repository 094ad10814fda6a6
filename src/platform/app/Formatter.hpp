#pragma once
#include <memory>
#include <string>

namespace av {

// Money and number text for one locale. The ICU formatter is built once here and kept, because
// the balance is formatted every frame.
class Formatter {
public:
    // An ICU locale id such as "pt_BR" or "en_US" ("pt-BR" is read the same). An id that ICU has
    // no data or no currency for falls back to en_US, and valid() is then false.
    explicit Formatter(std::string locale);
    ~Formatter();
    Formatter(const Formatter& other);
    Formatter& operator=(const Formatter& other);
    Formatter(Formatter&& other) noexcept;
    Formatter& operator=(Formatter&& other) noexcept;

    // The locale in use, in ICU's canonical form ("en_US" after a fallback).
    const std::string& locale() const;
    bool valid() const;

    // The balance: the locale's currency, no fraction digits, halves away from zero, as .NET's
    // "{0:C0}" shows it. pt_BR: 999.5 -> "R$\u00A01.000", -125 -> "-R$\u00A0125".
    std::string currency(double value) const;

    // Prices and plain numbers, as .NET's float.ToString() shows them: the shortest digits that
    // read back as the same float, the locale's decimal separator, no grouping, and "E+NN"
    // past nine integer digits or below 0.0001 (1.5 -> "1,5" in pt_BR).
    std::string number(float value) const;

    // Whole numbers in plain decimal, no grouping, whatever the locale.
    static std::string integer(long long value);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace av
