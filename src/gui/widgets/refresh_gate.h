#pragma once

namespace vorkel::gui {

// The one gate of the window: while it is closed the selection handlers of the lists and the
// pane's resize handler do nothing. An operation that changes the window or applies a wallpaper
// closes it first and opens it at its end (GateClosed); start-up leaves it closed until the
// window is first shown.
class RefreshGate {
  public:
    bool IsOpen() const { return open_; }
    void Open() { open_ = true; }
    void Close() { open_ = false; }

  private:
    bool open_ = true;
};

// Closes the gate for its lifetime and puts it back as it was at the end, whatever happens: an
// operation that runs under another (a timed change under a modal question) does not open the
// gate under it.
class GateClosed {
  public:
    explicit GateClosed(RefreshGate& gate) : gate_(gate), wasOpen_(gate.IsOpen()) { gate_.Close(); }
    ~GateClosed() {
        if (wasOpen_) {
            gate_.Open();
        }
    }
    GateClosed(const GateClosed&) = delete;
    GateClosed& operator=(const GateClosed&) = delete;

  private:
    RefreshGate& gate_;
    bool wasOpen_;
};

}  // namespace vorkel::gui
