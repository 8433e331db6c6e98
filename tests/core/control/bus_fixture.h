#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QEventLoop>

#include <memory>
#include <thread>
#include <type_traits>

#include <gtest/gtest.h>

#include "core/control/bus_service.h"
#include "fake_remote.h"
#include "support/private_bus.h"

namespace vorkel::control::testing {

// Runs `work` on a thread of its own while this thread's event loop runs, so that a blocking
// call from `work` can be answered by a service of this thread; returns what `work` returned.
template <typename Work>
std::invoke_result_t<Work> OffTheMainThread(Work work) {
    QEventLoop loop;
    std::invoke_result_t<Work> result{};
    std::thread worker([&] {
        result = work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    return result;
}

// A private session bus with a BusService for a FakeRemote on it, and a second connection for
// the callers.
class BusFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    QDBusConnection ServiceConnection() const { return bus_->connection(); }
    QDBusConnection Client() const;
    // Calls a method of Vorkel's object from the client connection and returns the reply.
    QDBusMessage Call(const QString& interface, const QString& method,
                      const QList<QVariant>& arguments = {});
    QDBusMessage CallVorkel(const QString& method, const QList<QVariant>& arguments = {});

    FakeRemote remote_;
    std::unique_ptr<desktop::testing::PrivateBus> bus_;
    std::unique_ptr<BusService> service_;
};

}  // namespace vorkel::control::testing
