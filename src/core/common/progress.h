#pragma once

#include <algorithm>
#include <limits>

#include <QtGlobal>

namespace vorkel {

// Progress of a long operation (a folder scan, the showing of a category, an edit). The window
// lays a bar over its status bar for every Begin and removes it at the matching End; bars nest, so
// a scan inside the showing of a category shows its own bar for its duration.
class Progress {
  public:
    virtual ~Progress() = default;
    virtual void Begin(int maximum) = 0;
    virtual void Advance(int steps) = 0;
    virtual void End() = 0;
};

// Begins a bar on construction and ends it on destruction; does nothing without a Progress.
class ProgressScope {
  public:
    ProgressScope(Progress* progress, qint64 maximum)
        : progress_(progress), batch_(std::max<qint64>(1, maximum / kBatches)) {
        if (progress_ != nullptr) {
            progress_->Begin(
                static_cast<int>(std::clamp<qint64>(maximum, 0, std::numeric_limits<int>::max())));
        }
    }
    ~ProgressScope() {
        if (progress_ != nullptr) {
            Flush();
            progress_->End();
        }
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    // Steps are handed on in about kBatches portions: a bar of a million steps would otherwise
    // cost more than the work it shows.
    void Advance(qint64 steps = 1) {
        if (progress_ != nullptr && steps > 0) {
            pending_ += steps;
            if (pending_ >= batch_) {
                Flush();
            }
        }
    }

  private:
    static constexpr qint64 kBatches = 1000;
    void Flush() {
        if (pending_ > 0) {
            progress_->Advance(
                static_cast<int>(std::min<qint64>(pending_, std::numeric_limits<int>::max())));
            pending_ = 0;
        }
    }

    Progress* progress_;
    qint64 batch_;
    qint64 pending_ = 0;
};

}  // namespace vorkel
