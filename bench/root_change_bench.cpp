// Times one change of the X11 root window's wallpaper, for bench/control.sh. Vorkel's root
// backend names its new pixmap in _XROOTPMAP_ID, then ESETROOT_PMAP_ID, sets it as the root's
// background and clears the root, all under one server grab: the PropertyNotify of
// _XROOTPMAP_ID is the moment the desktop shows the new picture. The root's property changes are
// selected (and the selection confirmed by a round trip) before the change is started, one of:
//
//   bench_root_change run COMMAND [ARGS...]  starts the command (no shell);
//   bench_root_change click                  a left click (press and release, XTest) where
//                                            the pointer stands;
//
// then it waits for the event and, for a command, its exit, both by poll() on the X connection
// and a pidfd (no polling interval). It prints on one line: the ms to the new root pixmap, the ms
// to the command's exit (0 for a click), the processor ms that the process BENCH_CPU_PID (Vorkel;
// all its threads, from /proc/PID/task/*/schedstat) spent from the start to the new pixmap, and
// the command's own processor ms (0 for a click): figures that a loaded machine disturbs less than
// the wall clock. Exit 1 when nothing changed within BENCH_TIMEOUT_S (60 s), or the command
// failed.
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Whether a queued event says the root's `atom` got a new value.
bool RootPropertyChanged(xcb_connection_t* c, xcb_atom_t atom) {
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            changed = changed || (notify->atom == atom && notify->state == XCB_PROPERTY_NEW_VALUE);
        }
        std::free(event);
    }
    return changed;
}

// Processor ms that all threads of `pid` have run so far; 0 without a process.
double CpuMs(const char* pid) {
    if (pid == nullptr) {
        return 0;
    }
    double ns = 0;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator(std::string("/proc/") + pid + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double runNs = 0;
        if (schedstat >> runNs) {
            ns += runNs;
        }
    }
    return ns / 1e6;
}

double Ms(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

int Usage() {
    std::fprintf(stderr, "usage: bench_root_change run COMMAND [ARGS...] | click\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    const std::string mode = argv[1];
    if ((mode != "run" || argc < 3) && (mode != "click" || argc != 2)) {
        return Usage();
    }
    const char* timeoutText = std::getenv("BENCH_TIMEOUT_S");
    const double timeoutMs = 1000.0 * (timeoutText ? std::atof(timeoutText) : 60.0);

    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, Disconnect> conn(xcb_connect(nullptr, &screenNumber));
    xcb_connection_t* c = conn.get();
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "bench_root_change: cannot open the display\n");
        return 1;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i) {
        xcb_screen_next(&screens);
    }
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t rootPmap = Atom(c, "_XROOTPMAP_ID");
    const std::uint32_t mask[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, mask);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // selected now
    RootPropertyChanged(c, rootPmap);  // drops anything that came before

    const char* cpuPid = std::getenv("BENCH_CPU_PID");
    const double cpuAtStart = CpuMs(cpuPid);
    const Clock::time_point start = Clock::now();
    pid_t child = -1;
    int pidfd = -1;
    if (mode == "run") {
        if (posix_spawnp(&child, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
            std::fprintf(stderr, "bench_root_change: cannot start %s\n", argv[2]);
            return 1;
        }
        pidfd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    } else {
        xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c);
    }

    double changedMs = -1;
    double cpuMs = 0;
    double exitedMs = child < 0 ? 0 : -1;
    int status = 0;
    rusage used{};
    while (changedMs < 0 || exitedMs < 0) {
        const double left = timeoutMs - MsSince(start);
        if (left <= 0) {
            break;
        }
        std::vector<pollfd> fds{{xcb_get_file_descriptor(c), POLLIN, 0}};
        if (exitedMs < 0 && pidfd >= 0) {
            fds.push_back({pidfd, POLLIN, 0});
        }
        // Without a pidfd the exit is looked at every millisecond.
        const int wait = exitedMs < 0 && pidfd < 0 ? 1 : static_cast<int>(left) + 1;
        poll(fds.data(), fds.size(), wait);
        if (changedMs < 0 && RootPropertyChanged(c, rootPmap)) {
            changedMs = MsSince(start);
            cpuMs = CpuMs(cpuPid) - cpuAtStart;
        }
        if (exitedMs < 0 && wait4(child, &status, WNOHANG, &used) == child) {
            exitedMs = MsSince(start);
        }
        if (xcb_connection_has_error(c)) {
            break;
        }
    }
    if (pidfd >= 0) {
        close(pidfd);
    }
    if (changedMs < 0) {
        std::fprintf(stderr, "bench_root_change: the root pixmap did not change\n");
    }
    if (child >= 0 && (exitedMs < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
        std::fprintf(stderr, "bench_root_change: %s did not end well\n", argv[2]);
        return 1;
    }
    std::printf("%.3f %.3f %.3f %.3f\n", changedMs, exitedMs, cpuMs,
                Ms(used.ru_utime) + Ms(used.ru_stime));
    return changedMs < 0 ? 1 : 0;
}
