#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "core/app/session.h"
#include "gui/widgets/refresh_gate.h"

namespace vorkel::gui::test {

// A core session started on a data folder of its own, and a plain widget to build a part of the
// catalogue panel in, without the main window. The gate is open, as after start-up while the
// window shows.
class CatalogueSessionTest : public ::testing::Test {
  protected:
    CatalogueSessionTest();

    QString DataFolder() const { return home_.path() + QStringLiteral("/data/"); }
    // The catalogue file (main.wpi), written before Start.
    void WriteCatalogue(const QByteArray& content) const;
    // Starts the session; expects it to succeed.
    void Start();
    // The widget of that class and object name under `host_`; a failure when there is none.
    template <typename T>
    T* Named(const char* name) const {
        T* found = host_.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QTemporaryDir home_;
    std::unique_ptr<app::Session> session_;
    RefreshGate gate_;
    QWidget host_;
};

}  // namespace vorkel::gui::test
