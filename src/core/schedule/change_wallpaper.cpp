#include "core/schedule/change_wallpaper.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

#include "core/catalogue/candidates.h"
#include "core/ini/date_time_text.h"
#include "core/schedule/change_due.h"
#include "core/settings/settings_table.h"

namespace vorkel::schedule {

namespace {

// Adds a failure's reason to the outcome's error text.
void Note(ChangeOutcome& outcome, const IoResult& result) {
    if (result) {
        return;
    }
    if (!outcome.error.isEmpty()) {
        outcome.error += u'\n';
    }
    outcome.error += result.error;
}

}  // namespace

ChangeScheduler::ChangeScheduler(const ini::IniStore& catalogue, ini::IniStore& settings,
                                 const Clock& clock, RandomSource& random, WallpaperActions actions,
                                 QLocale locale)
    : catalogue_(catalogue),
      settings_(settings),
      clock_(clock),
      random_(random),
      actions_(std::move(actions)),
      locale_(std::move(locale)),
      lastChangeTime_(DateTimeFromOleDate(0.0)) {}

void ChangeScheduler::LoadLastChangeTime() {
    SetLastChangeTime(DateTimeFromOleDate(settings::ReadLastChangeTime(settings_, locale_)));
}

void ChangeScheduler::SetLastChangeTime(const QDateTime& lastChangeTime) {
    lastChangeTime_ = lastChangeTime.isValid() ? lastChangeTime : DateTimeFromOleDate(0.0);
}

bool ChangeScheduler::IsDue(int periodIndex) const {
    if (failuresInARow_ > 0 &&
        clock_.SinceBoot() < failedAt_ + RetryPause(failuresInARow_, periodIndex)) {
        return false;
    }
    return IsChangeDue(periodIndex, lastChangeTime_, clock_.Now(), clock_.SinceBoot());
}

ChangeOutcome ChangeScheduler::ChangeWallpaper(int sequenceIndex) {
    ChangeOutcome outcome = Change(sequenceIndex);
    if (outcome.changed || outcome.pictures.isEmpty()) {
        failuresInARow_ = 0;
    } else {
        ++failuresInARow_;
        failedAt_ = clock_.SinceBoot();
    }
    return outcome;
}

ChangeOutcome ChangeScheduler::Change(int sequenceIndex) {
    ChangeOutcome outcome;
    candidates_ = catalogue::CollectCandidates(catalogue_);
    if (actions_.excluded && !candidates_.isEmpty()) {
        candidates_.removeIf(actions_.excluded);
        outcome.allExcluded = candidates_.isEmpty();
    }
    if (candidates_.isEmpty()) {
        return outcome;
    }
    LastPicture last;
    if (const std::optional<settings::StoredPicture> stored =
            settings::ReadLastPicture(settings_)) {
        last = {stored->path, stored->position};
    } else {
        last = {candidates_.front(), 0};
        (void)settings::WriteLastPicturePath(settings_, last.path);  // a fixed key
    }
    const int count = actions_.pictureCount ? std::max(1, actions_.pictureCount()) : 1;
    if (round_ != nullptr && sequenceIndex == static_cast<int>(ChangeSequence::Random)) {
        for (const int chosen : DrawFromRound(count)) {
            last = {candidates_[chosen], chosen};
            outcome.pictures.append(last.path);
        }
    } else {
        for (int i = 0; i < count; ++i) {
            const int chosen = ChooseNext(last, sequenceIndex, outcome.pictures);
            last = {candidates_[chosen], chosen};
            outcome.pictures.append(last.path);
        }
    }
    outcome.picture = last.path;
    Note(outcome, settings::WriteLastPicture(settings_, {outcome.picture, last.position}));
    Note(outcome, settings_.UpdateFile());
    for (const QString& picture : std::as_const(outcome.pictures)) {
        if (picture.isEmpty() || !QFileInfo(picture).isFile()) {
            outcome.picture = picture;
            Note(outcome, IoResult::Failure(picture + QStringLiteral(": the file is absent")));
            return outcome;
        }
    }
    const ComposedWallpaper composed = actions_.compose(outcome.pictures);
    if (!composed.failure.isEmpty()) {
        // The wallpaper shown stays: a white failure picture is no wallpaper.
        Note(outcome, IoResult::Failure(composed.failure));
        return outcome;
    }
    const IoResult set = actions_.setWallpaper(composed.bitmap);
    Note(outcome, set);
    if (set) {
        Note(outcome, StoreChangeTime());
    }
    outcome.changed = set.ok;
    return outcome;
}

int ChangeScheduler::ChooseNext(const LastPicture& last, int sequenceIndex,
                                const QStringList& taken) {
    int chosen = ChooseCandidate(candidates_, last, sequenceIndex, random_, actions_.probe);
    if (sequenceIndex != static_cast<int>(ChangeSequence::Random) ||
        taken.size() >= candidates_.size()) {
        return chosen;
    }
    for (qsizetype tries = 0; tries < candidates_.size() && taken.contains(candidates_[chosen]);
         ++tries) {
        chosen = ChooseCandidate(candidates_, last, sequenceIndex, random_, actions_.probe);
    }
    return chosen;
}

QList<int> ChangeScheduler::DrawFromRound(int count) {
    QStringList monitors = actions_.monitorNames ? actions_.monitorNames() : QStringList();
    if (monitors.size() != count) {
        monitors.clear();
        for (int i = 0; i < count; ++i) {
            monitors << (count == 1 ? QString() : QString::number(i + 1));
        }
    }
    QList<int> drawn = round_->Draw(candidates_, monitors, random_);
    // A picture that does not load is passed over for this round: bounded, so that a catalogue
    // of broken files does not hold the change up.
    constexpr int kTries = 16;
    for (qsizetype m = 0; m < drawn.size() && actions_.probe; ++m) {
        for (int tries = 0; tries < kTries && !actions_.probe(candidates_[drawn[m]]); ++tries) {
            QStringList others;
            for (qsizetype o = 0; o < drawn.size(); ++o) {
                if (o != m) {
                    others << candidates_[drawn[o]];
                }
            }
            drawn[m] = round_->Draw(candidates_, {monitors[m]}, random_, others).value(0, drawn[m]);
        }
    }
    return drawn;
}

IoResult ChangeScheduler::StoreChangeTime() {
    lastChangeTime_ = clock_.Now();
    if (IoResult written =
            settings::WriteLastChangeTime(settings_, OleDateFromDateTime(lastChangeTime_), locale_);
        !written) {
        return written;
    }
    return settings_.UpdateFile();
}

}  // namespace vorkel::schedule
