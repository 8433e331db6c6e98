#include "core/settings/settings_table.h"

#include "core/settings/keys.h"
#include "core/settings/picture_options.h"

namespace vorkel::settings {
namespace {

int ItemOrNone(int index, qsizetype count) {
    return index >= 0 && index < count ? index : -1;
}

}  // namespace

std::vector<StartupRow> StartupTable(ControlValues& v) {
    std::vector<StartupRow> rows{
        {kFillColor, Encoding::kColour, 0, &v.fillColor},
        {kPosVertSplitter, Encoding::kInteger, 200, &v.posVertSplitter},
        {kPosGorSplitter, Encoding::kInteger, 120, &v.posGorSplitter},
        {kLeft, Encoding::kInteger, 0, &v.left},
        {kTop, Encoding::kInteger, 0, &v.top},
        {kHeight, Encoding::kInteger, 400, &v.height},
        {kWidth, Encoding::kInteger, 600, &v.width},
        {kLeftMini, Encoding::kInteger, 0, &v.leftMini},
        {kTopMini, Encoding::kInteger, 0, &v.topMini},
    };
    for (std::size_t i = 0; i < v.catWidths.size(); ++i) {
        rows.push_back({kCatWidth + QString::number(i), Encoding::kInteger, 60, &v.catWidths[i]});
    }
    for (std::size_t i = 0; i < v.listWidths.size(); ++i) {
        rows.push_back({kListWidth + QString::number(i), Encoding::kInteger, 60, &v.listWidths[i]});
    }
    rows.insert(rows.end(), {
                                {kSizeItem, Encoding::kInteger, 92, &v.sizeItem},
                                {kArrangement, Encoding::kInteger, 1, &v.arrangement},
                                {kAutoArrange, Encoding::kBoolean, 1, &v.autoArrange},
                                {kInterpolation, Encoding::kInteger, 1, &v.interpolation},
                                {kChangeEvery, Encoding::kInteger, 0, &v.changeEvery},
                                {kChangeSeq, Encoding::kInteger, 0, &v.changeSeq},
                                {kChangeAsk, Encoding::kInteger, 0, &v.changeAsk},
                                {kJustMini, Encoding::kBoolean, 0, &v.justMini},
                                {kCameraOrientation, Encoding::kBoolean, 1, &v.cameraOrientation},
                                {kMonitorPictures, Encoding::kInteger, 0, &v.monitorPictures},
                                {kPaused, Encoding::kBoolean, 0, &v.paused},
                            });
    return rows;
}

void ReadOrInitialise(ini::IniStore& settings, const StartupRow& row) {
    const bool boolean = row.encoding == Encoding::kBoolean;
    if (settings.ValueExists(kSection, row.key)) {
        *row.value = boolean ? (settings.ReadBool(kSection, row.key, row.readDefault != 0) ? 1 : 0)
                             : settings.ReadInteger(kSection, row.key, row.readDefault);
        return;
    }
    // The keys are fixed names, so the write cannot be refused.
    if (boolean) {
        (void)settings.WriteBool(kSection, row.key, *row.value != 0);
    } else {
        (void)settings.WriteInteger(kSection, row.key, *row.value);
    }
}

StartupSettings ReadStartupSettings(ini::IniStore& settings, ControlValues designed,
                                    const QLocale& locale) {
    StartupSettings out;
    out.values = designed;
    for (const StartupRow& row : StartupTable(out.values)) {
        ReadOrInitialise(settings, row);
    }
    ControlValues& v = out.values;
    // The hidden "id" and "dir" columns stay hidden whatever was stored.
    v.listWidths[7] = 0;
    v.listWidths[8] = 0;
    out.arrangement = ResolveArrangement(v.arrangement, v.autoArrange != 0);
    out.filter = StoredFilter(v.interpolation);
    out.options.filter = out.filter.value_or(compose::Filter::Linear);
    out.options.autoArrangement = out.arrangement.autoDown;
    out.options.arrangement = static_cast<compose::Arrangement>(out.arrangement.codeInForce);
    out.options.cameraOrientation = v.cameraOrientation != 0;
    out.monitorPictures = v.monitorPictures == static_cast<int>(MonitorPictures::kDifferent)
                              ? MonitorPictures::kDifferent
                              : MonitorPictures::kSame;
    out.changeEveryItem = ItemOrNone(v.changeEvery, ChangeEveryItems().size());
    out.changeSeqItem = ItemOrNone(v.changeSeq, ChangeSeqItems().size());
    out.changeAskItem = ItemOrNone(v.changeAsk, ChangeAskItems().size());
    out.monitorPicturesItem = ItemOrNone(v.monitorPictures, MonitorPicturesItems().size());
    out.lastChangeTime = ReadLastChangeTime(settings, locale);
    return out;
}

IoResult WriteNextFolderId(ini::IniStore& settings, int nextFolderId) {
    return settings.WriteInteger(kSection, kDirectoryIdFree, nextFolderId);
}

std::optional<StoredPicture> ReadLastPicture(const ini::IniStore& settings) {
    if (!settings.ValueExists(kSection, kLastFileName)) {
        return std::nullopt;
    }
    return StoredPicture{settings.ReadString(kSection, kLastFileName),
                         settings.ReadInteger(kSection, kLastFilePosition, -1)};
}

IoResult WriteLastPicture(ini::IniStore& settings, const StoredPicture& picture) {
    if (IoResult written = WriteLastPicturePath(settings, picture.path); !written) {
        return written;
    }
    return settings.WriteInteger(kSection, kLastFilePosition, picture.position);
}

IoResult WriteLastPicturePath(ini::IniStore& settings, const QString& path) {
    return settings.WriteString(kSection, kLastFileName, path);
}

double ReadLastChangeTime(const ini::IniStore& settings, const QLocale& locale) {
    return settings.ReadDateTime(kSection, kLastChangeTimeF, 0, locale);
}

IoResult WriteLastChangeTime(ini::IniStore& settings, double oleDate, const QLocale& locale) {
    if (IoResult written = settings.WriteFloat(kSection, kLastChangeTime, oleDate, locale);
        !written) {
        return written;
    }
    return settings.WriteDateTime(kSection, kLastChangeTimeF, oleDate, locale);
}

QStringList ChangeEveryItems() {
    // "System start": a change each time the computer starts (due when the boot is newer
    // than the last change).
    return {QStringLiteral("Day"),          QStringLiteral("Week"),
            QStringLiteral("System start"), QStringLiteral("5 minutes"),
            QStringLiteral("10 minutes"),   QStringLiteral("15 minutes"),
            QStringLiteral("30 minutes"),   QStringLiteral("Hour"),
            QStringLiteral("Four Hour"),    QStringLiteral("Never")};
}

QStringList ChangeSeqItems() {
    return {QStringLiteral("Random"), QStringLiteral("Forward"), QStringLiteral("Backward")};
}

QStringList ChangeAskItems() {
    return {QStringLiteral("No"), QStringLiteral("Yes")};
}

QStringList MonitorPicturesItems() {
    return {QStringLiteral("Same picture on every monitor"),
            QStringLiteral("A different picture on each monitor")};
}

}  // namespace vorkel::settings
