#include "main_window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/settings/keys.h"

namespace vorkel::gui::test {

void AnswerNextBox(QMessageBox::StandardButton button, QString* text,
                   std::function<void()> meanwhile) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        if (text != nullptr) {
            *text = box->text();
        }
        if (meanwhile) {
            meanwhile();
        }
        box->button(button)->click();
    });
    poll->start(5);
}

MainWindowTest::MainWindowTest() {
    oldConfigHome_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.path() + QStringLiteral("/config")));
    QDir().mkpath(DataFolder());
}

MainWindowTest::~MainWindowTest() {
    window_.reset();
    qputenv("XDG_CONFIG_HOME", oldConfigHome_);
}

void MainWindowTest::WriteDataFile(const QString& name, const QByteArray& content) const {
    QFile file(DataFolder() + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TForm_main& MainWindowTest::Start(std::function<IoResult(const imaging::Bitmap32&)> setWallpaper) {
    MainWindowOptions options;
    options.dataFolderPath = DataFolder();
    options.useTray = false;
    options.answerCommands = false;
    options.moveSettleMs = 0;
    options.quitOnClose = false;
    options.setWallpaper = std::move(setWallpaper);
    window_ = std::make_unique<TForm_main>(options);
    const IoResult started = window_->StartUp();
    EXPECT_TRUE(started.ok) << started.error.toStdString();
    return *window_;
}

ini::IniStore MainWindowTest::SettingsOnDisk() const {
    return ini::IniStore(DataFolder() + QStringLiteral("parameters.wpi"));
}

QString MainWindowTest::SettingOnDisk(const QString& key) const {
    return SettingsOnDisk().ReadString(settings::kSection, key);
}

QString MainWindowTest::Cell(const QAbstractItemView* list, int row, int column) {
    return list->model()->index(row, column).data().toString();
}

bool MainWindowTest::IsRowSelected(const QAbstractItemView* list, int row) {
    return list->selectionModel()->isRowSelected(row, {});
}

bool MainWindowTest::WaitForPane(const CataloguePanel& panel) {
    return QTest::qWaitFor([&panel] { return !panel.pane().PaneBusy(); }, 10000);
}

CategoryListModel& MainWindowTest::CategoryModel() const {
    return *qobject_cast<CategoryListModel*>(CategoryView()->model());
}

PictureListModel& MainWindowTest::PictureModel() const {
    return *qobject_cast<PictureListModel*>(PictureView()->model());
}

}  // namespace vorkel::gui::test
