// The history of what was shown: each change recorded, and the steps back and forward through it.
#include <QDebug>

#include "core/app/session.h"

namespace vorkel::app {

void Session::RecordInHistory(const QList<Showing>& changed, int monitorCount) {
    if (history_ == nullptr || changed.isEmpty()) {
        return;
    }
    const QDateTime now = sessionOptions_.clock->Now();
    const bool onePictureEverywhere =
        changed.size() == monitorCount &&
        std::all_of(changed.begin(), changed.end(),
                    [&](const Showing& s) { return s.picture == changed.front().picture; });
    bool recorded = false;
    if (onePictureEverywhere) {
        const QString& picture = changed.front().picture;
        recorded = history_->Record({now, QString(), picture, CategoryOf(picture)});
    } else {
        for (const Showing& shown : changed) {
            recorded |=
                history_->Record({now, shown.monitor, shown.picture, CategoryOf(shown.picture)});
        }
    }
    if (recorded) {
        if (const IoResult saved = history_->Save(); !saved) {
            qWarning().noquote() << "Vorkel: the history was not saved:" << saved.error;
        }
    }
}

std::optional<IoResult> Session::Walk(const QString& monitor, bool back) {
    if (history_ == nullptr) {
        return std::nullopt;
    }
    if (changing_) {
        return RefusedWhileChanging();
    }
    const QList<Showing> before = ShownNow();
    // A picture never to show is stepped over.
    const auto step = [&](const QString& walk) {
        auto entry = back ? history_->Back(walk) : history_->Forward(walk);
        while (entry && IsExcluded(entry->picture)) {
            entry = back ? history_->Back(walk) : history_->Forward(walk);
        }
        return entry;
    };
    QStringList pictures = PicturesPerMonitor(before.size());
    bool moved = false;
    const auto one = std::find_if(before.begin(), before.end(),
                                  [&monitor](const Showing& s) { return s.monitor == monitor; });
    if (!monitor.isEmpty() && before.size() > 1 && one != before.end() &&
        pictures.size() == before.size()) {
        // Only this monitor steps; the others keep what they show.
        if (const auto entry = step(monitor)) {
            pictures[one - before.begin()] = entry->picture;
            moved = true;
        }
    } else if (before.size() > 1 && Monitors() == MonitorPictures::kDifferent &&
               pictures.size() == before.size()) {
        // Each monitor its own picture: each takes a step of its own walk.
        for (qsizetype i = 0; i < before.size(); ++i) {
            if (const auto entry = step(before[i].monitor)) {
                pictures[i] = entry->picture;
                moved = true;
            }
        }
    } else if (const auto entry = step(QString())) {
        pictures = {entry->picture};
        moved = true;
    }
    if (!moved) {
        return std::nullopt;
    }
    IoResult shown = IoResult::Success();
    {
        const ChangeGuard guard(changing_);
        shown = ShowPictures(pictures);
    }
    if (shown) {
        TellShown(before, /*record=*/false);
    }
    return shown;
}

bool Session::IsExcluded(const QString& picturePath) const {
    return exclusions_ != nullptr && exclusions_->Contains(picturePath);
}

IoResult Session::SetExcluded(const QString& picturePath, bool excluded) {
    if (exclusions_ == nullptr) {
        return IoResult::Failure(QStringLiteral("The session has not started."));
    }
    const bool changed =
        excluded ? exclusions_->Add(picturePath) : exclusions_->Remove(picturePath);
    if (!changed) {
        return IoResult::Success();
    }
    IoResult saved = exclusions_->Save();
    Q_EMIT exclusionsChanged();
    return saved;
}

IoResult Session::ExcludeShownPictures() {
    QStringList pictures;
    for (const Showing& shown : ShownNow()) {
        if (!shown.picture.isEmpty() && !pictures.contains(shown.picture)) {
            pictures << shown.picture;
        }
    }
    if (pictures.isEmpty()) {
        return IoResult::Failure(QStringLiteral("No picture of Vorkel's is showing."));
    }
    for (const QString& picture : std::as_const(pictures)) {
        if (IoResult done = SetExcluded(picture, true); !done) {
            return done;
        }
    }
    return IoResult::Success();
}

IoResult Session::ShowPrevious(const QString& monitor) {
    return Walk(monitor, /*back=*/true)
        .value_or(IoResult::Failure(
            QStringLiteral("There is no earlier wallpaper: the history holds none before this.")));
}

std::optional<IoResult> Session::StepForward(const QString& monitor) {
    return Walk(monitor, /*back=*/false);
}

}  // namespace vorkel::app
