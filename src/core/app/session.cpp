#include "core/app/session.h"

#include "core/catalogue/catalogue_file.h"
#include "core/catalogue/records.h"
#include "core/common/atomic_file.h"
#include "core/common/kept_copy.h"
#include "core/desktop/data_folder.h"
#include "core/ini/date_time_text.h"
#include "core/settings/keys.h"

namespace vorkel::app {
namespace {

// Opens a store on `path`; a missing file is an empty store, an unreadable one an error.
IoResult OpenStore(std::unique_ptr<ini::IniStore>& store, const QString& path) {
    store = std::make_unique<ini::IniStore>();
    return store->LoadFile(path);
}

}  // namespace

Session::Session(SessionOptions options, QObject* parent)
    : QObject(parent), sessionOptions_(std::move(options)) {
    if (!sessionOptions_.clock) {
        sessionOptions_.clock = std::make_shared<schedule::SystemClock>();
    }
    if (!sessionOptions_.random) {
        sessionOptions_.random = std::make_shared<schedule::SystemRandom>();
    }
    catalogue_ = std::make_unique<ini::IniStore>();
    settingsStore_ = std::make_unique<ini::IniStore>();
    settings_ = std::make_unique<AppSettings>(*settingsStore_);
    WatchChangesForTheDesktop();
}

Session::~Session() = default;

IoResult Session::Start(const settings::ControlValues& designed) {
    dataFolderPath_ = sessionOptions_.dataFolderPath.isEmpty() ? desktop::DataFolderPath()
                                                               : sessionOptions_.dataFolderPath;
    (void)desktop::CreateDataFolder(dataFolderPath_);  // a failure shows at the first save
    // Left by a copy killed while it saved; this copy holds the single-instance lock, so no
    // writer of them is alive.
    (void)RemoveStaleTemporaryFiles(dataFolderPath_);
    const QString cataloguePath = dataFolderPath_ + QStringLiteral("main.wpi");
    if (IoResult r = OpenStore(catalogue_, cataloguePath); !r) {
        return r;
    }
    // A file that does not read as a catalogue is kept as it is before anything saves over it;
    // without a copy Vorkel does not start.
    if (const auto unreadable = catalogue::CatalogueUnreadable(*catalogue_, cataloguePath)) {
        QString copy;
        if (IoResult kept = KeepCopy(cataloguePath, {}, &copy); !kept) {
            return IoResult::Failure(
                QStringLiteral("%1 cannot be read as a catalogue (%2), and no copy of it could be "
                               "kept: %3")
                    .arg(cataloguePath, *unreadable, kept.error));
        }
        startupNotices_.append(
            QStringLiteral("%1 cannot be read as a catalogue (%2). A copy of it was kept as %3.")
                .arg(cataloguePath, *unreadable, copy));
    }
    if (IoResult r = OpenStore(settingsStore_, dataFolderPath_ + QStringLiteral("parameters.wpi"));
        !r) {
        return r;
    }
    WatchOutsideEdits(*catalogue_, true);
    WatchOutsideEdits(*settingsStore_, false);
    settings_ = std::make_unique<AppSettings>(*settingsStore_);
    startupRead_ = settings_->ReadAtStartUp(designed);

    fillColour_ = startupRead_.values.fillColor;
    options_ = settings::StartupPictureOptions(startupRead_);
    changePeriod_ = startupRead_.changeEveryItem;
    changeSequence_ = startupRead_.changeSeqItem;
    changeAsk_ = startupRead_.changeAskItem;
    monitorPictures_ = startupRead_.monitorPicturesItem;

    scheduler_ = std::make_unique<schedule::ChangeScheduler>(
        *catalogue_, *settingsStore_, *sessionOptions_.clock, *sessionOptions_.random,
        SchedulerActions());
    scheduler_->SetLastChangeTime(DateTimeFromOleDate(startupRead_.lastChangeTime));

    nextFolderId_ = catalogue::NextFolderId(*catalogue_);
    (void)settings::WriteNextFolderId(*settingsStore_, nextFolderId_);
    return settingsStore_->UpdateFile();
}

void Session::WatchOutsideEdits(ini::IniStore& store, bool catalogue) {
    store.SetOutsideEditHandler([this, catalogue](const QString& sentence) {
        Q_EMIT fileChangedOutside(sentence);
        if (catalogue) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    Q_EMIT catalogueChanged({{}, {}, true});
                },
                Qt::QueuedConnection);
        }
    });
}

IoResult Session::SaveSettings() {
    return settingsStore_->UpdateFile();
}

IoResult Session::StoreNextFolderId(int nextFolderId) {
    nextFolderId_ = nextFolderId;
    if (IoResult written = settings::WriteNextFolderId(*settingsStore_, nextFolderId_); !written) {
        return written;
    }
    return SaveSettings();
}

IoResult Session::SetFillColour(qint32 colour) {
    fillColour_ = colour;
    settings_->Set(&settings::ControlValues::fillColor, colour);
    Q_EMIT pictureOptionsChanged();
    return SaveSettings();
}

IoResult Session::ChooseArrangementButton(settings::Arrangement code) {
    settings::ChooseArrangementButton(options_, code);
    if (code != settings::Arrangement::kAuto) {
        settings_->Set(&settings::ControlValues::arrangement, static_cast<int>(code));
    }
    settings_->Set(&settings::ControlValues::autoArrange, options_.autoArrange ? 1 : 0);
    Q_EMIT pictureOptionsChanged();
    return SaveSettings();
}

IoResult Session::ChooseArrangementItem(settings::Arrangement code) {
    if (code != settings::Arrangement::kAuto) {
        return ChooseArrangementButton(code);
    }
    settings::ChooseArrangementItem(options_, code);
    settings_->Set(&settings::ControlValues::autoArrange, 1);
    Q_EMIT pictureOptionsChanged();
    return SaveSettings();
}

void Session::ApplyTurnStep(settings::TurnStep step) {
    settings::ApplyTurnStep(options_, step);
    Q_EMIT pictureOptionsChanged();
}

IoResult Session::SetFilter(settings::Filter filter) {
    options_.filter = filter;
    settings_->Set(&settings::ControlValues::interpolation, static_cast<int>(filter));
    Q_EMIT pictureOptionsChanged();
    return SaveSettings();
}

IoResult Session::SetChangeAsk(int askIndex) {
    changeAsk_ = askIndex;
    settings_->Set(&settings::ControlValues::changeAsk, askIndex);
    return SaveSettings();
}

IoResult Session::SetMonitorPictures(int item) {
    monitorPictures_ = item;
    settings_->Set(&settings::ControlValues::monitorPictures, item);
    return SaveSettings();
}

IoResult Session::SetCameraOrientation(bool on) {
    options_.cameraOrientation = on;
    settings_->Set(&settings::ControlValues::cameraOrientation, on ? 1 : 0);
    Q_EMIT pictureOptionsChanged();
    return SaveSettings();
}

IoResult Session::SetChangePeriod(int periodIndex) {
    changePeriod_ = periodIndex;
    settings_->Set(&settings::ControlValues::changeEvery, periodIndex);
    return StoreChangeTime();
}

IoResult Session::SetChangeSequence(int sequenceIndex) {
    changeSequence_ = sequenceIndex;
    settings_->Set(&settings::ControlValues::changeSeq, sequenceIndex);
    return SaveSettings();
}

bool Session::IsChangeDue() const {
    return scheduler_ != nullptr && scheduler_->IsDue(changePeriod_);
}

schedule::ChangeOutcome Session::ChangeWallpaper() {
    // A change composes beside the window's thread, whose timer goes on ticking: never two at
    // once.
    if (scheduler_ == nullptr || changing_) {
        return {};
    }
    const ChangeGuard guard(changing_);
    const schedule::ChangeOutcome outcome = scheduler_->ChangeWallpaper(changeSequence_);
    // The failure picture may have been set: the change is told first, then what went wrong.
    if (outcome.changed) {
        Q_EMIT wallpaperChanged(outcome.picture);
    }
    if (!outcome.error.isEmpty()) {
        Q_EMIT changeFailed(outcome.error);
    }
    return outcome;
}

IoResult Session::StoreChangeTime() {
    if (scheduler_ == nullptr) {
        return IoResult::Failure(QStringLiteral("The session has not started."));
    }
    return scheduler_->StoreChangeTime();
}

QStringList Session::Candidates() const {
    return scheduler_ != nullptr ? scheduler_->Candidates() : QStringList();
}

}  // namespace vorkel::app
