#pragma once

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <functional>
#include <future>
#include <system_error>

namespace vorkel::app {

// Runs `work` on a thread of its own while the calling thread goes on with its events (timers,
// painting; user input waits until it is done), and returns its result: a picture's decode never
// holds up the window's thread. Without an application, or without a thread to be had, the work
// runs on the calling thread. `work` must not touch what the calling thread may change meanwhile:
// it takes copies.
template <typename T>
T RunBeside(std::function<T()> work) {
    if (QCoreApplication::instance() == nullptr) {
        return work();
    }
    std::future<T> done;
    try {
        done = std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        return work();
    }
    while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return done.get();
}

}  // namespace vorkel::app
