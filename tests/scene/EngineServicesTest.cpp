// Services the engine hands its components: the formatter's locale, quit and links.
#include "support/EngineTestSupport.hpp"

namespace av::test {
namespace {

TEST(EngineServices, AnUnknownLocaleIsLoggedByTheNameAskedFor) {
    TempFolder folder;
    auto engine = makeEngine(folder.path(), "xx_YY");
    // The formatter stays invalid even though it has already fallen back to en_US.
    EXPECT_FALSE(engine->formatter().valid());
    EXPECT_EQ(engine->formatter().locale(), "en_US");
    const auto found = logLinesWith(*engine, "Unknown locale");
    // Asserted, not expected, so that an empty result ends the test before found[0] is read.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], "Unknown locale 'xx_YY', using en_US");
}

TEST(EngineServices, AKnownLocaleLogsNothing) {
    TempFolder folder;
    // The hyphenated spelling must be accepted too.
    for (const char* locale : {"pt_BR", "en_US", "pt-BR"}) {
        auto engine = makeEngine(folder.path(), locale);
        EXPECT_TRUE(engine->formatter().valid()) << locale;
        // The bare word also matches the unknown-locale message, since the search is for a
        // substring.
        EXPECT_TRUE(logLinesWith(*engine, "locale").empty()) << locale;
    }
}

}  // namespace
}  // namespace av::test
