#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>
#include <utility>

namespace vorkel::gui {

// Calls `onResize` after every change of `widget`'s size, for as long as the widget lives.
inline void WatchResize(QWidget* widget, std::function<void()> onResize) {
    class Watch final : public QObject {
      public:
        Watch(QWidget* watched, std::function<void()> call)
            : QObject(watched), call_(std::move(call)) {
            watched->installEventFilter(this);
        }
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Resize) {
                call_();
            }
            return false;
        }

      private:
        std::function<void()> call_;
    };
    new Watch(widget, std::move(onResize));
}

}  // namespace vorkel::gui
