#include "core/app/session.h"

#include <QDebug>

#include <algorithm>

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
    changeCommand_ = new desktop::ChangeCommand(this);
    changeCommand_->setObjectName(QStringLiteral("changeCommand"));
    connect(changeCommand_, &desktop::ChangeCommand::failed, this, &Session::changeCommandFailed);
}

Session::~Session() = default;

IoResult Session::Start(const ControlValues& designed) {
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

    scheduler_ = std::make_unique<schedule::ChangeScheduler>(
        *catalogue_, *settingsStore_, *sessionOptions_.clock, *sessionOptions_.random,
        SchedulerActions());
    scheduler_->SetLastChangeTime(DateTimeFromOleDate(startupRead_.lastChangeTime));
    // A round that does not read only lets pictures come again sooner: a new one starts.
    if (const IoResult round = round_.Load(RoundPath()); !round) {
        qInfo().noquote() << "Vorkel:" << round.error;
    }
    scheduler_->SetShuffleRound(&round_);

    history_ = std::make_unique<history::HistoryFile>(dataFolderPath_);
    if (const QString told = history_->Load(); !told.isEmpty()) {
        startupNotices_.append(told);
    }
    exclusions_ = std::make_unique<history::ExclusionList>(dataFolderPath_);
    if (const QString told = exclusions_->Load(); !told.isEmpty()) {
        startupNotices_.append(told);
    }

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

void Session::SetWindowGeometry(QPoint corner, QSize outerSize) {
    settings_->SetWindowGeometry(corner, outerSize);
}

void Session::SetCompactCorner(QPoint corner) {
    settings_->SetCompactCorner(corner);
}

void Session::SetCatalogueSplitter(int width) {
    settings_->SetCatalogueSplitter(width);
}

void Session::SetPaneSplitter(int height) {
    settings_->SetPaneSplitter(height);
}

void Session::SetJustMini(bool on) {
    settings_->SetJustMini(on);
}

void Session::SetCategoryColumnWidth(int column, int width) {
    settings_->SetCategoryColumnWidth(column, width);
}

void Session::SetPictureColumnWidth(int column, int width) {
    settings_->SetPictureColumnWidth(column, width);
}

IoResult Session::PictureOptionSet() {
    Q_EMIT pictureOptionsChanged();
    return SaveSettings();
}

IoResult Session::SetFillColour(qint32 colour) {
    settings_->SetFillColour(colour);
    return PictureOptionSet();
}

IoResult Session::ChooseArrangementButton(Arrangement code) {
    settings_->ChooseArrangementButton(code);
    return PictureOptionSet();
}

IoResult Session::ChooseArrangementItem(Arrangement code) {
    settings_->ChooseArrangementItem(code);
    return PictureOptionSet();
}

void Session::ApplyTurnStep(TurnStep step) {
    settings_->ApplyTurnStep(step);
    Q_EMIT pictureOptionsChanged();
}

IoResult Session::SetFilter(Filter filter) {
    settings_->SetFilter(filter);
    return PictureOptionSet();
}

IoResult Session::SetCameraOrientation(bool on) {
    settings_->SetCameraOrientation(on);
    return PictureOptionSet();
}

IoResult Session::SetChangeAsk(int askIndex) {
    settings_->SetChangeAsk(askIndex);
    return SaveSettings();
}

IoResult Session::SetMonitorPictures(MonitorPictures pictures) {
    settings_->SetMonitorPictures(pictures);
    return SaveSettings();
}

IoResult Session::SetPeriod(std::optional<ChangePeriod> period) {
    settings_->SetPeriod(period);
    const IoResult stored = StoreChangeTime();
    Q_EMIT shownChanged();
    return stored;
}

IoResult Session::SetSequence(std::optional<ChangeSequence> sequence) {
    settings_->SetSequence(sequence);
    return SaveSettings();
}

IoResult Session::SetPaused(bool on) {
    if (on == Paused()) {
        return IoResult::Success();
    }
    settings_->SetPaused(on);
    Q_EMIT pausedChanged(on);
    return SaveSettings();
}

bool Session::IsChangeDue() const {
    return scheduler_ != nullptr && !Paused() && scheduler_->IsDue(ItemOf(Period()));
}

schedule::ChangeOutcome Session::ChangeWallpaper(const QString& monitor) {
    // A change composes beside the window's thread, whose timer goes on ticking: never two at
    // once.
    if (scheduler_ == nullptr || changing_) {
        return {};
    }
    const QList<Showing> before = ShownNow();
    changeOnly_ = -1;
    if (!monitor.isEmpty()) {
        const auto it = std::find_if(before.begin(), before.end(),
                                     [&monitor](const Showing& s) { return s.monitor == monitor; });
        if (it == before.end()) {
            return {};
        }
        changeOnly_ = before.size() > 1 ? it - before.begin() : -1;
    }
    schedule::ChangeOutcome outcome;
    {
        const ChangeGuard guard(changing_);
        outcome = scheduler_->ChangeWallpaper(ItemOf(Sequence()));
        changeOnly_ = -1;
    }
    if (!outcome.pictures.isEmpty() && Sequence() == ChangeSequence::Random) {
        if (const IoResult saved = round_.Save(RoundPath()); !saved) {
            qWarning().noquote() << "Vorkel: the shuffle's round was not saved:" << saved.error;
        }
    }
    // The failure picture may have been set: the change is told first, then what went wrong.
    if (outcome.changed) {
        Q_EMIT wallpaperChanged(outcome.picture);
        TellShown(before);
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
