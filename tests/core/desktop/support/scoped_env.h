#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace vorkel::desktop::testing {

// Sets or unsets environment variables for one scope and puts the old values back after it.
class ScopedEnv {
  public:
    ScopedEnv() = default;
    ~ScopedEnv() {
        for (auto it = saved_.crbegin(); it != saved_.crend(); ++it) {
            if (it->second.isNull()) {
                qunsetenv(it->first.constData());
            } else {
                qputenv(it->first.constData(), it->second);
            }
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    void set(const char* name, const QString& value) {
        save(name);
        qputenv(name, value.toUtf8());
    }
    void unset(const char* name) {
        save(name);
        qunsetenv(name);
    }

  private:
    void save(const char* name) {
        saved_.append(
            {QByteArray(name), qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
    }

    QList<std::pair<QByteArray, QByteArray>> saved_;
};

}  // namespace vorkel::desktop::testing
