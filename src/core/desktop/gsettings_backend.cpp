#include "core/desktop/gsettings_backend.h"

#include <QFile>

// GIO's headers use "signals" as a member name: fine because our targets set QT_NO_KEYWORDS.
#include <gio/gio.h>

#include <memory>
#include <utility>

namespace vorkel::desktop {

namespace {

struct BackgroundSchema {
    const char* id;
    const char* pathKey;     // the key that must exist
    bool pathAsUri;          // file URI (true) or plain path
    const char* darkUriKey;  // set too where the schema has it; may be null
};

constexpr BackgroundSchema kGnome{"org.gnome.desktop.background", "picture-uri", true,
                                  "picture-uri-dark"};
constexpr BackgroundSchema kCinnamon{"org.cinnamon.desktop.background", "picture-uri", true,
                                     nullptr};
constexpr BackgroundSchema kMate{"org.mate.background", "picture-filename", false, nullptr};
constexpr const char* kOptionsKey = "picture-options";

struct GObjectUnref {
    void operator()(gpointer p) const { g_object_unref(p); }
};
struct SchemaUnref {
    void operator()(GSettingsSchema* p) const { g_settings_schema_unref(p); }
};
struct GFree {
    void operator()(gpointer p) const { g_free(p); }
};

struct KeyUnref {
    void operator()(GSettingsSchemaKey* p) const { g_settings_schema_key_unref(p); }
};

// A key of the schema holding a string (enumerations are strings too); other keys are left alone,
// since writing a key that is missing or of another type aborts the process.
bool HasStringKey(GSettingsSchema* schema, const char* key) {
    if (!g_settings_schema_has_key(schema, key)) {
        return false;
    }
    std::unique_ptr<GSettingsSchemaKey, KeyUnref> info(g_settings_schema_get_key(schema, key));
    return g_variant_type_equal(g_settings_schema_key_get_value_type(info.get()),
                                G_VARIANT_TYPE_STRING);
}

QString KeyRefused(const BackgroundSchema& schema, const char* key) {
    return QStringLiteral("GSettings refused to write %1 of %2")
        .arg(QLatin1String(key), QLatin1String(schema.id));
}

}  // namespace

WallpaperResult SetGSettingsWallpaper(DesktopKind kind, const QString& path, bool spanned) {
    const BackgroundSchema& schema = kind == DesktopKind::Cinnamon ? kCinnamon
                                     : kind == DesktopKind::Mate   ? kMate
                                                                   : kGnome;
    // g_settings_new() on a schema that is not installed aborts the process: look it up first.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    std::unique_ptr<GSettingsSchema, SchemaUnref> found(
        source ? g_settings_schema_source_lookup(source, schema.id, TRUE) : nullptr);
    if (!found || !HasStringKey(found.get(), schema.pathKey)) {
        return WallpaperResult::Failed(QStringLiteral("The settings schema %1 is not installed")
                                           .arg(QLatin1String(schema.id)));
    }

    const QByteArray nativePath = QFile::encodeName(path);
    QByteArray value = nativePath;
    if (schema.pathAsUri) {
        GError* error = nullptr;
        std::unique_ptr<gchar, GFree> uri(
            g_filename_to_uri(nativePath.constData(), nullptr, &error));
        if (!uri) {
            const QString why = QString::fromUtf8(error->message);
            g_error_free(error);
            return WallpaperResult::Failed(why);
        }
        value = QByteArray(uri.get());
    }

    QList<std::pair<const char*, QByteArray>> writes{{schema.pathKey, value}};
    if (schema.darkUriKey && HasStringKey(found.get(), schema.darkUriKey)) {
        writes.append({schema.darkUriKey, value});
    }
    if (HasStringKey(found.get(), kOptionsKey)) {
        writes.append(
            {kOptionsKey, spanned ? QByteArrayLiteral("spanned") : QByteArrayLiteral("stretched")});
    }

    std::unique_ptr<GSettings, GObjectUnref> settings(
        g_settings_new_full(found.get(), nullptr, nullptr));
    for (const auto& [key, text] : writes) {
        if (!g_settings_is_writable(settings.get(), key)) {
            return WallpaperResult::Failed(KeyRefused(schema, key));
        }
    }
    // Every key of one change reaches the desktop together.
    g_settings_delay(settings.get());
    for (const auto& [key, text] : writes) {
        if (!g_settings_set_string(settings.get(), key, text.constData())) {
            g_settings_revert(settings.get());
            return WallpaperResult::Failed(KeyRefused(schema, key));
        }
    }
    g_settings_apply(settings.get());
    g_settings_sync();
    return WallpaperResult::Applied();
}

}  // namespace vorkel::desktop
