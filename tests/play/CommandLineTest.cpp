// The real `avenida` binary: the seeded settings database, play scripts end to end in two
// locales, exit statuses, and one clear line for a wrong option.
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <map>

#include "support/EngineTestSupport.hpp"

namespace av::test {
namespace {

// The 38 keys of the load-or-seed pass and their stored type (1 float, 2 int), as
// src/platform/store/SettingsDatabase writes them: settings(key, type, value).
const std::vector<std::pair<std::string, int>>& seededKeys() {
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid. 4 entries here, 25 numbered ones and 9 flags make the 38 that the first test
    // checks.
    static const std::vector<std::pair<std::string, int>> keys = [] {
        std::vector<std::pair<std::string, int>> k = {{"Suspension", 1}, {"WheelTransform", 2}, {"texturesom", 2},
                                                      {"Dinheiro", 1}};
        for (int n = 1; n <= 25; ++n) k.push_back({"Carro" + std::to_string(n), 1});
        for (const char* name : {"jetbool", "SuspFixa", "SuspMedia", "SuspBaixa", "SuspOriginal", "UsarFixa", "UsarBaixa",
                                 "UsarMedia", "UsarOriginal"})
            k.push_back({name, 1});
        return k;
    }();
    return keys;
}

// A settings row without its key. The defaulted comparison covers type and value, so two maps of
// rows can be compared whole, and a key that keeps its value but changes type still counts as a
// difference.
struct Row {
    int type = 0;
    long long value = 0;
    bool operator==(const Row&) const = default;
};

// Every row of the settings table, read with a connection of the test's own.
std::map<std::string, Row> readSettings(const fs::path& file) {
    std::map<std::string, Row> rows;
    sqlite3* db = nullptr;
    // Opened read-only and without the create flag, so a missing file is reported as a failure
    // instead of becoming a new, empty database.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db);
        // SQLite can hand back a handle even when the open fails. It carries the error text, so it
        // is closed after the message is read.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "no settings table in " << file << ": " << sqlite3_errmsg(db);
    } else {
        // SQLite's text pointer lasts only until the next step or the finalize; building the map's
        // string key copies it in time. If a key came twice, the later row would replace the
        // earlier one.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            rows[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] = {sqlite3_column_int(stmt, 1),
                                                                                   sqlite3_column_int64(stmt, 2)};
    }
    // Shared by both branches: a failed prepare leaves the statement null, which finalize accepts.
    // It has to come before the close, because sqlite3_close refuses a connection that still has
    // an open statement.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// Changes a row that is already there and never inserts one, so call it only after a run has
// seeded the file. The ASSERT leaves this helper, not the test that called it.
void writeSetting(const fs::path& file, const std::string& key, int type, long long value) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string sql = "UPDATE settings SET type = " + std::to_string(type) + ", value = " + std::to_string(value) +
                            " WHERE key = '" + key + "'";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // An UPDATE that matches no row still returns SQLITE_OK; the count of changed rows is what
    // catches a key that was never seeded.
    EXPECT_EQ(sqlite3_changes(db), 1) << key;
    sqlite3_close(db);
}

// The stored form of a float: its 32 bits read as an unsigned number, then widened. 0.5f is
// 0x3F000000, stored as 1056964608, and 0.0f is stored as 0, so one check for 0 serves float and
// int rows alike. Going through unsigned keeps a negative float from turning into a negative
// integer.
long long floatBits(float f) { return static_cast<long long>(std::bit_cast<std::uint32_t>(f)); }

// Runs the binary twice with the same arguments on one data folder. The first run must create the
// rows; between the runs the test edits four of them, and the second must leave the whole table as
// it finds it.
TEST(CommandLine, AMenuRunSeedsTheThirtyEightKeysAndASecondRunSeedsNothing) {
    TempFolder data("avenida-cli");
    const std::vector<std::string> args = {"--headless",  "--scene",  "Menu", "--frames", "120", "--data-dir",
                                           data.path().string(), "--locale", "pt_BR"};
    RunResult r = runBinary(args);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const fs::path db = data.path() / "settings.db";
    ASSERT_TRUE(fs::exists(db));
    EXPECT_TRUE(fs::exists(data.path() / "avenida.log"));

    // Not const, because operator[] is used below. The ASSERT on count comes before it: operator[]
    // on a missing key would insert a default row, whose value 0 would pass for a seeded one.
    auto rows = readSettings(db);
    for (const auto& [key, type] : seededKeys()) {
        ASSERT_TRUE(rows.count(key)) << key << " was not seeded";
        EXPECT_EQ(rows[key].type, type) << key;
        EXPECT_EQ(rows[key].value, 0) << key;  // the zero record
    }
    EXPECT_EQ(seededKeys().size(), 38u);

    // Values a player earned in between: a second run loads them and seeds nothing over them.
    writeSetting(db, "Dinheiro", 1, floatBits(2500.0f));
    // An int row holds the plain number, while the float rows around it go through floatBits. The
    // types passed are the seeded ones, so just the values change.
    writeSetting(db, "WheelTransform", 2, 3);
    writeSetting(db, "Carro7", 1, floatBits(0.99f));
    writeSetting(db, "Suspension", 1, floatBits(0.5f));
    // Read after the edits, so the baseline is the edited table. Comparing whole maps also catches
    // a row that the second run adds, drops or retypes.
    auto before = readSettings(db);
    r = runBinary(args);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto after = readSettings(db);
    EXPECT_EQ(after, before);
    EXPECT_EQ(after.at("Dinheiro").value, floatBits(2500.0f));
    EXPECT_EQ(after.at("WheelTransform").value, 3);
    EXPECT_EQ(after.at("Carro7").value, floatBits(0.99f));
}

TEST(CommandLine, ExitStatusesOfPlayScripts) {
    TempFolder folder("avenida-cli");
    struct Case {
        const char* name;
        std::string script;
        int status;
        std::string out;  // part of stdout (or, for status 2, of stderr)
    };
    const std::vector<Case> cases = {
        {"AllHold", "frames 2\nexpect DataGame.Result == 0\n", 0, ""},
        {"AFailingExpect", "frames 2\n\nexpect DataGame.Result == 3500\nexpect DataGame.Result == 0\n", 1,
         "falha.play:3: expected DataGame.Result == 3500, got 0"},
        {"QuitKeepsTheStatus", "expect DataGame.Result == 1\nquit\n", 1, "expected DataGame.Result == 1, got 0"},
        {"UnknownCommand", "frames 1\nvoar alto\n", 2, "falha.play:2: unknown command 'voar'"},
        {"MalformedLine", "frames 1\nexpect DataGame.Result => 0\n", 2, "falha.play:2: unknown comparison '=>'"},
        {"UnclosedQuote", "expect text Saldo == \"R$\n", 2, "falha.play:1: unclosed quote"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh data folder for each case, so no balance is carried over and DataGame.Result
        // starts at 0. The script keeps one name throughout, the name the expected messages quote.
        TempFolder data("avenida-cli");
        const fs::path script = folder.write("falha.play", c.script);
        const RunResult r = runBinary({"--headless", "--scene", "Menu", "--data-dir", data.path().string(), "--locale",
                                       "pt_BR", "--play", script.string()});
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        // The two kinds of failure use different streams: a syntax error is a single line on
        // stderr, a failed expectation is reported on stdout.
        if (c.status == 2) {
            EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
            EXPECT_NE(r.err.find(c.out), std::string::npos) << r.err;
        } else {
            // For AllHold the expected part is empty, and an empty string is found in any output,
            // so that case is decided by its status.
            EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        }
    }
}

// The acceptance script: on the Menu scene press a charge, then check the label and the
// stored balance, in pt_BR and in en_US.
TEST(CommandLine, AcceptanceScriptInTwoLocales) {
    struct Case {
        const char* locale;
        std::string label;
    };
    // The locale changes the label but not the balance. The Brazilian label has a no-break space
    // (U+00A0) between the symbol and the number, so an ordinary space there would not match.
    for (const Case& c : {Case{"pt_BR", "R$\u00A035.000"}, Case{"en_US", "$35,000"}}) {
        SCOPED_TRACE(c.locale);
        TempFolder folder("avenida-cli");
        const fs::path script = folder.write("aceite.play",
                                             "# The day's bonus on the Menu scene, from a fresh save.\n"
                                             "frames 5\n"
                                             "expect DataGame.Result == 0\n"
                                             "press bonusdiario.receber\n"
                                             "expect DataGame.Result == 35000\n"
                                             "expect text Dinheiro.MoneyUI == \"" + c.label + "\"\n"
                                             "expect store \"Dinheiro\" == 35000\n"
                                             "frames 1\n"
                                             "expect store \"Dinheiro\" == 35000\n");
        // The test does not create the data subfolder; the run makes it, next to the script.
        const RunResult r = runBinary({"--headless", "--scene", "Menu", "--data-dir", (folder.path() / "data").string(),
                                       "--locale", c.locale, "--play", script.string()});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.out, "") << "no expect failed";
        // And the balance reached the file at quit.
        const auto rows = readSettings(folder.path() / "data" / "settings.db");
        ASSERT_TRUE(rows.count("Dinheiro"));
        // The script compared the store as a number; here the file is read, which holds the
        // float's bits.
        EXPECT_EQ(rows.at("Dinheiro").value, floatBits(35000.0f));
    }
}

// Counterpart of the acceptance script: the press works the same, but the Brazilian label is
// expected in an en_US run, so the text line has to fail and give status 1.
TEST(CommandLine, TheSameScriptFailsInTheOtherLocale) {
    TempFolder folder("avenida-cli");
    const fs::path script =
        folder.write("br.play", "frames 2\npress bonusdiario.receber\nexpect text Dinheiro.MoneyUI == \"R$\u00A035.000\"\n");
    const RunResult r = runBinary({"--headless", "--scene", "Menu", "--data-dir", (folder.path() / "data").string(),
                                   "--locale", "en_US", "--play", script.string()});
    EXPECT_EQ(r.status, 1);
    // The whole of stdout is compared: the script's path as given to --play, the line number 3,
    // and both labels in quotes.
    EXPECT_EQ(r.out, "" + script.string() + ":3: expected text \"R$\u00A035.000\", got \"$35,000\"\n");
}

// With no script to end the run, the frame or time limit has to do it. Zero frames is a valid
// request, unlike the negative count that WrongOptions expects to be refused.
TEST(CommandLine, FramesAndSecondsEndTheRun) {
    TempFolder data("avenida-cli");
    // The first element spells out its type because the list's element type is deduced from it;
    // the other braced pairs then convert to it.
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{"--frames", "0"}, {"--frames", "3"}, {"--seconds", "0.5"}}) {
        std::vector<std::string> args = {"--headless", "--data-dir", data.path().string(), "--locale", "en_US"};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult r = runBinary(args);
        EXPECT_EQ(r.status, 0) << extra[0] << " " << extra[1] << ": " << r.err;
    }
}

TEST(CommandLine, ABrokenStartSceneIsOneLineAndStatusTwo) {
    TempFolder scenes("avenida-cli");
    // The line breaks matter: the unknown type sits on the third line of the JSON, the line the
    // message has to name.
    scenes.scene("Quebrada", "{\"objects\": [\n  {\"id\": \"a\",\n   \"components\": [{\"type\": \"Nada\"}]}\n]}");
    TempFolder data("avenida-cli");
    const RunResult r = runBinary({"--headless", "--scenes-dir", scenes.path().string(), "--scene", "Quebrada",
                                   "--frames", "1", "--data-dir", data.path().string(), "--locale", "pt_BR"});
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    const auto errLines = lines(r.err);
    ASSERT_EQ(errLines.size(), 1u) << r.err;
    EXPECT_NE(errLines[0].find("Quebrada.json:3: unknown component type 'Nada'"), std::string::npos) << errLines[0];
}

// Here the quit comes from a button of the game, not from the script's own quit command. Had the
// last line run, a Result of 0 against 1 would have given status 1 and a message on stdout.
TEST(CommandLine, QuitFromTheMenuEndsTheRunAndTheScript) {
    TempFolder folder("avenida-cli");
    // The lines after the quit do not run: the failing expect is never reached.
    const fs::path script = folder.write("sair.play", "frames 2\npress Menu.fecharapp\nexpect DataGame.Result == 1\n");
    const RunResult r = runBinary({"--headless", "--scene", "Menu", "--data-dir", (folder.path() / "data").string(),
                                   "--locale", "pt_BR", "--play", script.string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    // The quit moment commits what the display wrote in the earlier frames.
    EXPECT_EQ(readSettings(folder.path() / "data" / "settings.db").count("Dinheiro"), 1u);
}

// The seed a run used, from the log file of its data folder ("" when none is written).
std::string seedInLog(const fs::path& data) {
    // If the file is missing the stream fails to open, the loop body never runs and the seed stays
    // empty.
    std::ifstream in(data / "avenida.log");
    std::string line, seed;
    // The prefix is 12 characters long, so "Random seed 7" yields "7". If several lines match, the
    // last one wins.
    while (std::getline(in, line))
        if (line.rfind("Random seed ", 0) == 0) seed = line.substr(12);
    return seed;
}

// Three ways to get a seed: with neither option two runs must differ, --seed is used as given, and
// a script without --seed gets 1.
TEST(CommandLine, APlayersRunSeedsFromTheClockAndAScriptOrSeedRepeats) {
    std::vector<std::string> seeds;
    for (int run = 0; run < 2; ++run) {
        // Each run has its own folder, so each log tells of a single session.
        TempFolder data("avenida-cli");
        const RunResult r = runBinary({"--headless", "--frames", "1", "--data-dir", data.path().string(), "--locale", "pt_BR"});
        ASSERT_EQ(r.status, 0) << r.err;
        seeds.push_back(seedInLog(data.path()));
        ASSERT_FALSE(seeds.back().empty()) << "the log names the seed, so the session can be played again";
    }
    EXPECT_NE(seeds[0], seeds[1]) << "two sessions draw different jobs";

    TempFolder given("avenida-cli");
    ASSERT_EQ(runBinary({"--headless", "--frames", "1", "--seed", "7", "--data-dir", given.path().string()}).status, 0);
    EXPECT_EQ(seedInLog(given.path()), "7");

    TempFolder scripted("avenida-cli");
    const fs::path script = scripted.write("nada.play", "frames 1\n");
    ASSERT_EQ(runBinary({"--headless", "--play", script.string(), "--data-dir", (scripted.path() / "data").string()}).status, 0);
    EXPECT_EQ(seedInLog(scripted.path() / "data"), "1");
}

// One wrong command line. The name ends up in the test's name, so it has to be unique and made of
// letters and digits.
struct WrongOption {
    const char* name;
    std::vector<std::string> args;
    const char* mentions;  // the one line on stderr names this
};

class WrongOptions : public ::testing::TestWithParam<WrongOption> {};

TEST_P(WrongOptions, ExitTwoWithOneClearLineAndWriteNothing) {
    const WrongOption& c = GetParam();
    TempFolder data("avenida-cli");
    // Named but not created, so if it exists afterwards, the binary made it.
    const fs::path folder = data.path() / "dados";
    std::vector<std::string> args = {"--headless"};
    // The case that tests --data-dir brings its own value, so the default is left out there.
    if (std::find(c.args.begin(), c.args.end(), "--data-dir") == c.args.end())
        args.insert(args.end(), {"--data-dir", folder.string()});
    // The case's arguments go last, so that an option given without its value, such as a bare
    // --frames, really ends the command line instead of taking the next option as its value.
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = runBinary(args);
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    const auto errLines = lines(r.err);
    ASSERT_EQ(errLines.size(), 1u) << r.err;
    EXPECT_NE(errLines[0].find(c.mentions), std::string::npos) << errLines[0];
    // Puts a number on "clear": the single line stays under 160 bytes.
    EXPECT_LT(errLines[0].size(), 160u) << errLines[0];
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(folder)) << "no data folder, log or settings for a run that never started";
}

// The script's first line is valid, yet the error on its second line has to stop the run before a
// data folder is made, so parsing must come before any setup on disk.
TEST(CommandLine, APlayScriptWithASyntaxErrorWritesNothing) {
    TempFolder folder("avenida-cli");
    const fs::path script = folder.write("quebrado.play", "frames 1\nvoar 3\n");
    const fs::path data = folder.path() / "dados";
    const RunResult r = runBinary({"--headless", "--data-dir", data.string(), "--play", script.string()});
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
    EXPECT_FALSE(fs::exists(data));
}

// The lambda names each test after its case. Several cases add --frames 1, which would bound the
// run if the option under test were accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrongOptions,
    ::testing::Values(WrongOption{"UnknownOption", {"--bogus"}, "--bogus"},
                      WrongOption{"StrayArgument", {"--frames", "1", "extra"}, "extra"},
                      WrongOption{"NegativeFrames", {"--frames", "-1"}, "--frames"},
                      WrongOption{"FramesNotANumber", {"--frames", "ten"}, "--frames"},
                      WrongOption{"FramesWithoutValue", {"--frames"}, "--frames"},
                      WrongOption{"NegativeSeconds", {"--seconds", "-2"}, "--seconds"},
                      WrongOption{"SecondsNotANumber", {"--seconds", "soon"}, "--seconds"},
                      WrongOption{"NegativeSeed", {"--seed", "-3", "--frames", "1"}, "--seed"},
                      WrongOption{"SeedNotANumber", {"--seed", "x"}, "--seed"},
                      WrongOption{"UnknownScene", {"--scene", "Nope", "--frames", "1"}, "Nope"},
                      WrongOption{"SceneOutsideTheFolder", {"--scene", "../Menu", "--frames", "1"}, "../Menu"},
                      WrongOption{"UnknownLocale", {"--locale", "xx_YY", "--frames", "1"}, "xx_YY"},
                      WrongOption{"MissingPlayScript", {"--play", "/nonexistent/avenida.play"}, "/nonexistent/avenida.play"},
                      WrongOption{"DataDirThatIsAFile", {"--data-dir", "/dev/null", "--frames", "1"}, "--data-dir"}),
    [](const ::testing::TestParamInfo<WrongOption>& info) { return info.param.name; });

}  // namespace
}  // namespace av::test
