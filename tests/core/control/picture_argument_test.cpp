#include "core/control/picture_argument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vorkel::control {
namespace {

TEST(PictureArgument, TakesOnlyAReadableRegularFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("beach.jpg"));
    {
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    const QString link = dir.filePath(QStringLiteral("link.jpg"));
    ASSERT_TRUE(QFile::link(picture, link));
    const QString fifo = dir.filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder.jpg"));
    ASSERT_TRUE(QDir().mkpath(folder));

    EXPECT_TRUE(CheckPictureArgument(picture).ok);
    EXPECT_TRUE(CheckPictureArgument(link).ok);
    struct Refused {
        QString path;
        const char* says;
    };
    for (const Refused& r : {Refused{fifo, "not a regular file"}, Refused{folder, "is a folder"},
                             Refused{QStringLiteral("/dev/zero"), "not a regular file"},
                             Refused{dir.filePath(QStringLiteral("gone.jpg")), "No such file"},
                             Refused{QStringLiteral("beach.jpg"), "not an absolute path"},
                             Refused{QString(), "No picture file"}}) {
        const IoResult result = CheckPictureArgument(r.path);
        EXPECT_FALSE(result.ok) << r.path.toStdString();
        EXPECT_TRUE(result.error.contains(QLatin1String(r.says))) << result.error.toStdString();
    }
}

}  // namespace
}  // namespace vorkel::control
