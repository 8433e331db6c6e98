#pragma once

#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

namespace vorkel::gui {

// The result of `future`, waited for while the window goes on painting and its timers go on
// ticking: the work (a picture's decode) runs beside the window's thread, never on it. Input
// waits until the result is there, so nothing the user does can overtake the command waiting.
template <typename T>
T WaitBeside(QFuture<T> future) {
    if (!future.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<T> watcher;
        QObject::connect(&watcher, &QFutureWatcher<T>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished()) {
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    return future.takeResult();
}

}  // namespace vorkel::gui
