#pragma once

#include <QString>

namespace vorkel {

// Outcome of an operation that touches the file system: ok, or the reason it failed.
struct [[nodiscard]] IoResult {
    bool ok = true;
    QString error;

    static IoResult Success() { return {}; }
    static IoResult Failure(QString reason) { return {false, std::move(reason)}; }
    explicit operator bool() const { return ok; }
};

}  // namespace vorkel
