#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>
#include <utility>

namespace vorkel::gui {

// Calls `handle` with every event of `type` that `widget` receives, for as long as the widget
// lives, before the widget itself; the event goes no further when `handle` returns true.
inline void WatchEvent(QWidget* widget, QEvent::Type type, std::function<bool(QEvent*)> handle) {
    class Watch final : public QObject {
      public:
        Watch(QWidget* watched, QEvent::Type wanted, std::function<bool(QEvent*)> call)
            : QObject(watched), wanted_(wanted), call_(std::move(call)) {
            watched->installEventFilter(this);
        }
        bool eventFilter(QObject*, QEvent* event) override {
            return event->type() == wanted_ && call_(event);
        }

      private:
        QEvent::Type wanted_;
        std::function<bool(QEvent*)> call_;
    };
    new Watch(widget, type, std::move(handle));
}

// Calls `onResize` after every change of `widget`'s size, for as long as the widget lives.
inline void WatchResize(QWidget* widget, std::function<void()> onResize) {
    WatchEvent(widget, QEvent::Resize, [call = std::move(onResize)](QEvent*) {
        call();
        return false;
    });
}

}  // namespace vorkel::gui
