/*
 * Maps a corpus file to the relative paths of its reference renderings. BMP Suite files go through
 * a fixed alias table that is built once. Other BMP files and every other format follow naming
 * patterns, with a few names handled as special cases. Nothing here checks that a path exists; the
 * caller skips references that do not load.
 */
#include "corpus_references.h"

#include <QFileInfo>
#include <QHash>

namespace vorkel::testing {
namespace {

// BMP Suite files drawn like another file's reference (same picture, other encoding). Files not
// listed use bmpsuite/ref/<name>.png when it exists.
const QHash<QString, QStringList>& SuiteAliases() {
    // Built by the lambda on the first call only; later calls return the same table.
    static const QHash<QString, QStringList> aliases = [] {
        QHash<QString, QStringList> a;
        // Gives each listed name a one-element list holding `ref`; a later insert of the same name
        // replaces the earlier entry.
        const auto same = [&a](const QString& ref, const QStringList& names) {
            for (const QString& name : names) {
                a.insert(name, {ref});
            }
        };
        same(QStringLiteral("pal1"), {QStringLiteral("pal1wb")});
        same(QStringLiteral("pal4"), {QStringLiteral("pal4rle")});
        same(
            QStringLiteral("pal8"),
            {QStringLiteral("pal8-0"), QStringLiteral("pal8os2"), QStringLiteral("pal8rle"),
             QStringLiteral("pal8topdown"), QStringLiteral("pal8v4"), QStringLiteral("pal8v5"),
             QStringLiteral("pal8offs"), QStringLiteral("pal8os2-hs"), QStringLiteral("pal8os2-sz"),
             QStringLiteral("pal8os2sp"), QStringLiteral("pal8os2v2-16"),
             QStringLiteral("pal8os2v2-40sz"), QStringLiteral("pal8os2v2-sz"),
             QStringLiteral("pal8os2v2"), QStringLiteral("pal8oversizepal")});
        same(QStringLiteral("rgb16-565"), {QStringLiteral("rgb16-565pal")});
        same(QStringLiteral("rgb16"), {QStringLiteral("rgb16bfdef")});
        same(QStringLiteral("rgb24"),
             {QStringLiteral("rgb24pal"), QStringLiteral("rgb32"), QStringLiteral("rgb32bf"),
              QStringLiteral("rgb32bfdef"), QStringLiteral("rgb24largepal"),
              QStringLiteral("rgb24lprof"), QStringLiteral("rgb24prof"),
              QStringLiteral("rgb32-111110"), QStringLiteral("rgb32-xbgr"),
              QStringLiteral("rgb32fakealpha"), QStringLiteral("rgb32h52")});
        same(QStringLiteral("rgba32"),
             {QStringLiteral("rgba32-1"), QStringLiteral("rgba32-2"), QStringLiteral("rgba32h56")});
        a.insert(QStringLiteral("pal8nonsquare"), {QStringLiteral("pal8nonsquare-e")});
        // Each of these four may match three renderings: pal8rlecut, for one, may match
        // pal8rlecut.png, pal8rlecut-0.png or pal8rlecut-b.png.
        for (const QString& name : {QStringLiteral("pal4rlecut"), QStringLiteral("pal4rletrns"),
                                    QStringLiteral("pal8rlecut"), QStringLiteral("pal8rletrns")}) {
            a.insert(name, {name, name + u"-0", name + u"-b"});
        }
        return a;
    }();
    return aliases;
}

}  // namespace

QStringList ReferencesFor(const QString& format, const QString& file) {
    // completeBaseName drops only the last suffix, so "a.rgb.jpeg" gives "a.rgb".
    const QString stem = QFileInfo(file).completeBaseName();
    if (format == u"bmp") {
        if (file.startsWith(u"bmpsuite/")) {
            // An unlisted stem falls back to itself, so "bmpsuite/g/pal1.bmp" gives
            // bmpsuite/ref/pal1.png, while "pal8rle" gives bmpsuite/ref/pal8.png.
            const QStringList names = SuiteAliases().value(stem, {stem});
            QStringList refs;
            for (const QString& name : names) {
                refs << u"bmpsuite/ref/" + name + u".png";
            }
            return refs;
        }
        if (file == u"questionable/pil_rgb32bf-abgr.bmp") {
            return {QStringLiteral("bmpsuite/ref/rgb24.png")};
        }
        // Keeps the whole file name, extension included: "questionable/x.bmp" gives
        // ref/x.bmp.ref.png.
        return {u"ref/" + QFileInfo(file).fileName() + u".ref.png"};
    }
    // JPEG: ref/<name>.png, and the uncompressed original of libjpeg's test image.
    if (stem == u"ljt_testimgint" || stem == u"ljt_testimgari" || stem == u"ljt_testimgp" ||
        stem == u"ljt_testorig") {
        return {QStringLiteral("ref/ljt_testorig.ppm")};
    }
    // Every format other than bmp ends here, not only JPEG: "x.jpg" gives ref/x.png.
    return {u"ref/" + stem + u".png"};
}

}  // namespace vorkel::testing
