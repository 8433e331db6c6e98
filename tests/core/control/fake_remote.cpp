#include "fake_remote.h"

namespace vorkel::control::testing {

IoResult FakeRemote::Record(const QString& call) {
    calls << call;
    if (whileCalled) {
        whileCalled(call);
    }
    return refusal;
}

IoResult FakeRemote::Next(const QString& monitor) {
    return Record(QStringLiteral("Next(%1)").arg(monitor));
}

IoResult FakeRemote::Previous(const QString& monitor) {
    return Record(QStringLiteral("Previous(%1)").arg(monitor));
}

IoResult FakeRemote::Pause() {
    return Record(QStringLiteral("Pause()"));
}

IoResult FakeRemote::Resume() {
    return Record(QStringLiteral("Resume()"));
}

IoResult FakeRemote::SetPicture(const QString& path) {
    return Record(QStringLiteral("SetPicture(%1)").arg(path));
}

IoResult FakeRemote::ExcludeCurrent() {
    return Record(QStringLiteral("ExcludeCurrent()"));
}

IoResult FakeRemote::Quit() {
    return Record(QStringLiteral("Quit()"));
}

}  // namespace vorkel::control::testing
