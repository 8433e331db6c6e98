#include "core/schedule/shuffle_round.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

#include "core/common/atomic_file.h"

namespace vorkel::schedule {
namespace {

// Random tries at a candidate not shown before the whole list is looked at: while most of a round
// is left a try nearly always hits, so a draw costs a few keys, not the whole catalogue.
constexpr int kRandomTries = 48;

constexpr char kMagic[] = "VRND";
constexpr quint32 kVersion = 1;
// A round's file is read only up to this size: 8 bytes a key, a few monitors of a few million.
constexpr qint64 kLargestFile = 256LL * 1024 * 1024;

}  // namespace

quint64 CandidateKey(const QString& path) {
    quint64 hash = 14695981039346656037ULL;
    for (const QChar c : path) {
        hash ^= c.unicode();
        hash *= 1099511628211ULL;
    }
    return hash;
}

QList<int> ShuffleRound::Draw(const QStringList& candidates, const QStringList& monitors,
                              RandomSource& random, const QStringList& avoid) {
    QList<int> drawn;
    if (candidates.isEmpty()) {
        return drawn;
    }
    QSet<quint64> taken;
    for (const QString& picture : avoid) {
        taken.insert(CandidateKey(picture));
    }
    for (const QString& monitor : monitors) {
        QSet<quint64>& shown = shown_[monitor];
        const int index = DrawOne(candidates, shown, taken, showing_.value(monitor, 0), random);
        const quint64 key = CandidateKey(candidates[index]);
        shown.insert(key);
        showing_[monitor] = key;
        taken.insert(key);
        drawn.append(index);
    }
    return drawn;
}

int ShuffleRound::DrawOne(const QStringList& candidates, QSet<quint64>& shown,
                          const QSet<quint64>& taken, quint64 showing, RandomSource& random) {
    const int count = static_cast<int>(candidates.size());
    for (int tries = 0; tries < kRandomTries; ++tries) {
        const int index = RandomBelow(random, count);
        const quint64 key = CandidateKey(candidates[index]);
        if (!shown.contains(key) && !taken.contains(key)) {
            return index;
        }
    }
    // The round is nearly done (or the catalogue small): look at every candidate. The keys of
    // candidates that left the catalogue leave the round here.
    std::vector<int> left;
    std::vector<int> leftButTaken;
    QSet<quint64> stillThere;
    stillThere.reserve(std::min<qsizetype>(shown.size(), count));
    for (int i = 0; i < count; ++i) {
        const quint64 key = CandidateKey(candidates[i]);
        if (shown.contains(key)) {
            stillThere.insert(key);
        } else if (taken.contains(key)) {
            leftButTaken.push_back(i);
        } else {
            left.push_back(i);
        }
    }
    shown = std::move(stillThere);
    if (left.empty() && leftButTaken.empty()) {
        // Every candidate was shown: a new round, the picture showing now last of it.
        shown.clear();
        for (int i = 0; i < count; ++i) {
            const quint64 key = CandidateKey(candidates[i]);
            if (!taken.contains(key) && (key != showing || count == 1)) {
                left.push_back(i);
            }
        }
        if (left.empty()) {
            for (int i = 0; i < count; ++i) {
                if (CandidateKey(candidates[i]) != showing) {
                    leftButTaken.push_back(i);
                }
            }
        }
    }
    const std::vector<int>& from = !left.empty() ? left : leftButTaken;
    if (from.empty()) {
        return RandomBelow(random, count);  // one candidate, shown on another monitor too
    }
    return from[static_cast<std::size_t>(RandomBelow(random, static_cast<int>(from.size())))];
}

qsizetype ShuffleRound::ShownInRound(const QString& monitor) const {
    const auto it = shown_.constFind(monitor);
    return it == shown_.constEnd() ? 0 : it->size();
}

IoResult ShuffleRound::Save(const QString& path) const {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData(kMagic, 4);
    out << kVersion << static_cast<quint32>(shown_.size());
    QStringList monitors = shown_.keys();
    monitors.sort();
    for (const QString& monitor : std::as_const(monitors)) {
        const QSet<quint64>& keys = shown_[monitor];
        out << monitor.toUtf8() << showing_.value(monitor, 0) << static_cast<quint32>(keys.size());
        for (const quint64 key : keys) {
            out << key;
        }
    }
    return WriteFileAtomically(path, bytes);
}

IoResult ShuffleRound::Load(const QString& path) {
    shown_.clear();
    showing_.clear();
    const QFileInfo info(path);
    if (!info.exists()) {
        return IoResult::Success();
    }
    const auto fresh = [&](const QString& why) {
        shown_.clear();
        showing_.clear();
        return IoResult::Failure(
            QStringLiteral("%1 does not read (%2): a new round starts").arg(path, why));
    };
    if (!info.isFile() || info.size() > kLargestFile) {
        return fresh(QStringLiteral("not a round file"));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return fresh(file.errorString());
    }
    QDataStream in(&file);
    in.setByteOrder(QDataStream::LittleEndian);
    char magic[4] = {};
    quint32 version = 0;
    quint32 monitors = 0;
    if (in.readRawData(magic, 4) != 4 || !std::equal(magic, magic + 4, kMagic)) {
        return fresh(QStringLiteral("not a round file"));
    }
    in >> version >> monitors;
    if (in.status() != QDataStream::Ok || version != kVersion) {
        return fresh(QStringLiteral("version %1").arg(version));
    }
    for (quint32 m = 0; m < monitors; ++m) {
        QByteArray name;
        quint64 showing = 0;
        quint32 count = 0;
        in >> name >> showing >> count;
        // Each key takes 8 bytes: a count beyond what is left of the file is damage.
        if (in.status() != QDataStream::Ok ||
            static_cast<qint64>(count) * 8 > file.size() - file.pos()) {
            return fresh(QStringLiteral("cut short"));
        }
        QSet<quint64>& keys = shown_[QString::fromUtf8(name)];
        keys.reserve(static_cast<qsizetype>(count));
        for (quint32 k = 0; k < count; ++k) {
            quint64 key = 0;
            in >> key;
            keys.insert(key);
        }
        showing_[QString::fromUtf8(name)] = showing;
    }
    if (in.status() != QDataStream::Ok || !in.atEnd()) {
        return fresh(QStringLiteral("damaged"));
    }
    return IoResult::Success();
}

}  // namespace vorkel::schedule
