// CPack's .deb of this build: unpacked with dpkg -x into a scratch root, the installed game
// runs from / (so nothing is found through the working directory or the source tree), seeds
// its settings, and the package names its runtime dependencies and desktop files.
#include <sqlite3.h>

#include "support/EngineTestSupport.hpp"

namespace av::test {
namespace {

int settingsRows(const fs::path& file) {
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            rows = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

TEST(Package, TheDebUnpackedInAScratchRootRunsFromAnyFolder) {
    if (runShell("command -v dpkg-deb && command -v cpack").status != 0) GTEST_SKIP() << "no dpkg-deb or cpack here";
    // The scratch root lives beside the build, not in TMPDIR: a temporary folder may be mounted
    // noexec, and the game must run from there.
    const fs::path scratch = fs::path(AVENIDA_BUILD_DIR) / "package-test";
    fs::create_directories(scratch);
    TempFolder work(scratch, "avenida-deb");
    const fs::path out = work.path() / "out", root = work.path() / "root", data = work.path() / "data";
    // Uncompressed: the test wants the package's contents, not its size.
    RunResult r = runShell("cd " + shellQuote(AVENIDA_BUILD_DIR) + " && cpack -G DEB -B " + shellQuote(out.string()) +
                           " -D CPACK_DEBIAN_COMPRESSION_TYPE=none");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << "cpack made no .deb in " << out;

    r = runShell("dpkg-deb -f " + shellQuote(deb.string()) + " Depends");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* package : {"libsdl2-2.0-0", "libsqlite3-0", "libicu", "fonts-dejavu-core", "libstdc++6"})
        EXPECT_NE(r.out.find(package), std::string::npos) << package << " missing from Depends: " << r.out;

    ASSERT_EQ(runShell("dpkg -x " + shellQuote(deb.string()) + " " + shellQuote(root.string())).status, 0);
    const fs::path share = root / "usr" / "share";
    for (const fs::path& file : {share / "avenida" / "scenes" / "Menu.json", share / "avenida" / "scenes" / "prefabs",
                                 share / "avenida" / "config" / "avenida.json",
                                 share / "applications" / "io.github.avenidajogo.avenida.desktop",
                                 share / "icons" / "hicolor" / "scalable" / "apps" / "io.github.avenidajogo.avenida.svg",
                                 share / "metainfo" / "io.github.avenidajogo.avenida.metainfo.xml"})
        EXPECT_TRUE(fs::exists(file)) << file;

    r = runShell("cd / && " + shellQuote((root / "usr" / "bin" / "avenida").string()) +
                 " --headless --scene Menu --frames 60 --data-dir " + shellQuote(data.string()));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string log = readFile(data / "avenida.log");
    // The game names the folder it found from its own executable, whose path the system gives
    // with every link resolved.
    const fs::path installedData = fs::canonical(share / "avenida");
    EXPECT_NE(log.find("Game data from " + installedData.string()), std::string::npos)
        << "the installed game read another copy of its data:\n" << log;
    EXPECT_EQ(settingsRows(data / "settings.db"), 38);
}

}  // namespace
}  // namespace av::test
