// The settings store opening any file as its settings.db: a sound save is read, anything else
// is moved aside or left alone, and the store saves or keeps to memory; never a crash.
#include "FuzzSupport.hpp"
#include "platform/app/Log.hpp"
#include "platform/store/SettingsStore.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace av;
    const fs::path folder = fuzz::scratch() / "data";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    fuzz::writeFile(folder / "settings.db", data, size);
    Log log;
    log.setEcho(false);
    {
        SettingsStore store(log);
        const bool saving = store.open(folder / "settings.db");
        for (const std::string& key : store.keys()) store.getString(key);
        store.setInt("Dinheiro", 5);
        store.setString("Historico", std::string(5000, 'h'));
        store.close();
        // A store that said it saves must have saved.
        if (saving && (!store.open(folder / "settings.db") || store.getInt("Dinheiro") != 5)) std::abort();
    }
    return 0;
}
