// Loads any bytes into the INI store, reads everything back, saves and reloads: a file the
// store wrote must load back unchanged. A write built from the input must either be refused or
// read back the same after a save and reload.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/ini/ini_store.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

vorkel::ini::IniStore Reloaded(const QByteArray& bytes) {
    vorkel::ini::IniStore store;
    store.LoadFromBytes(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vorkel::ini::IniStore;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    IniStore store;
    store.LoadFromBytes(bytes);

    const QStringList sections = store.ReadSections();
    for (const QString& section : sections) {
        for (const auto& [key, value] : store.ReadSectionEntries(section)) {
            Require(store.ValueExists(section, key));
            store.ReadInteger(section, key, 0);
        }
    }

    const QByteArray saved = store.SaveToBytes();
    const IniStore again = Reloaded(saved);
    Require(again.SaveToBytes() == saved);
    Require(again.ReadSections() == sections);
    for (const QString& section : sections) {
        Require(again.ReadSectionEntries(section) == store.ReadSectionEntries(section));
    }

    // A write of names made from the input: refused, or stored so that it reads back.
    const QString name = QString::fromUtf8(bytes.substr(0, 24));
    const QString value = QString::fromUtf8(bytes.substr(size / 2));
    if (store.WriteString(name, name, value).ok) {
        const IniStore written = Reloaded(store.SaveToBytes());
        Require(written.ReadString(name, name, QStringLiteral("\n")) == value);
        Require(written.SaveToBytes() == store.SaveToBytes());
    }
    store.DeleteKey(name, name);
    store.EraseSection(name);
    return 0;
}
