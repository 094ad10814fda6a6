/*
 * Checks which locale id deviceLocale() derives from the environment. The fixture saves the three
 * variables before a test and restores them afterwards, since they are shared by the whole
 * process. One test runs a table of settings, and the other passes the result on to Formatter to
 * show that the two agree on the form of an id.
 */
#include "platform/app/Locale.hpp"

#include "platform/app/Formatter.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace av {
namespace {

// The order matches their precedence, and saved_ uses the same indexes.
constexpr std::array<const char*, 3> variables = {"LC_ALL", "LC_MONETARY", "LANG"};

// Puts the locale variables back as the process had them.
class DeviceLocaleTest : public testing::Test {
protected:
    void SetUp() override {
        for (size_t i = 0; i < variables.size(); ++i) {
            const char* value = std::getenv(variables[i]);
            // Copied into a string, because a later setenv or unsetenv may invalidate the pointer
            // from getenv. An empty optional means unset, which differs from set but empty.
            if (value) saved_[i] = value;
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < variables.size(); ++i) set(variables[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    // A null value removes the variable, so both the table and the restore can express "unset".
    static void set(const char* name, const char* value) {
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }

private:
    std::array<std::optional<std::string>, 3> saved_;
};

struct EnvironmentCase {
    const char* all;
    const char* monetary;
    const char* lang;
    const char* expected;
};

TEST_F(DeviceLocaleTest, FollowsThePosixOrderAndDropsCharsetAndModifier) {
    const EnvironmentCase cases[] = {
        {nullptr, nullptr, nullptr, "pt_BR"},
        {nullptr, nullptr, "pt_BR.UTF-8", "pt_BR"},
        {nullptr, nullptr, "pt_BR", "pt_BR"},
        {nullptr, "pt_BR.UTF-8", "en_US.UTF-8", "pt_BR"},
        {"de_DE.UTF-8", "pt_BR.UTF-8", "en_US.UTF-8", "de_DE"},
        // Set but empty counts as unset.
        {"", "", "pt_BR.UTF-8", "pt_BR"},
        {nullptr, nullptr, "de_DE@euro", "de_DE"},
        {nullptr, nullptr, "C", "pt_BR"},
        {nullptr, nullptr, "C.UTF-8", "pt_BR"},
        {nullptr, nullptr, "POSIX", "pt_BR"},
        // LC_ALL=C overrides a real LANG.
        {"C", nullptr, "pt_BR.UTF-8", "pt_BR"},
        {"C", nullptr, "en_US.UTF-8", "pt_BR"},
    };
    // All three variables are written for each row, so nothing carries over from the row before.
    // "C" in LC_ALL ends the search: with LANG at en_US the answer is the default pt_BR, not
    // en_US.
    for (const EnvironmentCase& c : cases) {
        set("LC_ALL", c.all);
        set("LC_MONETARY", c.monetary);
        set("LANG", c.lang);
        EXPECT_EQ(deviceLocale(), c.expected)
            << "LC_ALL=" << (c.all ? c.all : "(unset)") << " LC_MONETARY=" << (c.monetary ? c.monetary : "(unset)")
            << " LANG=" << (c.lang ? c.lang : "(unset)");
    }
}

TEST_F(DeviceLocaleTest, GivesAnIdTheFormatterAccepts) {
    set("LC_ALL", nullptr);
    set("LC_MONETARY", nullptr);
    set("LANG", "pt_BR.UTF-8");
    Formatter formatter(deviceLocale());
    EXPECT_TRUE(formatter.valid());
    // The literal is split so that the hex escape ends at A0; joined, it would take the following
    // "1" as another hex digit.
    EXPECT_EQ(formatter.currency(999.5), "R$\xC2\xA0" "1.000");
}

}  // namespace
}  // namespace av
