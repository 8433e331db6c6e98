/*
 * Sets up the shared session fixture: the data folder exists and the gate is open before any test
 * body runs, the catalogue file is written into that folder, and Start makes a Session on it that
 * reports a fixed 64x48 screen.
 */
#include "catalogue_session_fixture.h"

#include <QDir>
#include <QFile>

namespace vorkel::gui::test {

CatalogueSessionTest::CatalogueSessionTest() {
    QDir().mkpath(DataFolder());
    gate_.Open();
    host_.resize(400, 300);
}

void CatalogueSessionTest::WriteCatalogue(const QByteArray& content) const {
    QFile file(DataFolder() + QStringLiteral("main.wpi"));
    // ASSERT in a void helper ends only this helper on failure; the calling test goes on unless it
    // checks for fatal failures.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void CatalogueSessionTest::Start() {
    app::SessionOptions options;
    options.dataFolderPath = DataFolder();
    options.screenSize = [] { return QSize(64, 48); };
    session_ = std::make_unique<app::Session>(options);
    const IoResult started = session_->Start({});
    ASSERT_TRUE(started.ok) << started.error.toStdString();
}

}  // namespace vorkel::gui::test
