#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <unistd.h>

namespace vorkel::test_support {

// A tmpfs of a few kilobytes mounted over a temporary folder, so that a test can fill a disk for
// real. Mounting needs root (CI runs as root); elsewhere `WhyNot()` says why it is not there.
class SmallFileSystem {
  public:
    explicit SmallFileSystem(int kilobytes) {
        if (::geteuid() != 0) {
            whyNot_ = QStringLiteral("mounting a small tmpfs needs root");
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + 'k';
        if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0,
                    options.constData()) != 0) {
            whyNot_ =
                QStringLiteral("mount failed: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        mounted_ = true;
    }
    ~SmallFileSystem() {
        if (mounted_) {
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    QString WhyNot() const { return whyNot_; }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }

    // Takes every free block, so that the next write finds the disk full. True when it is full.
    bool Fill() {
        QFile filler(FilePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            return false;
        }
        const QByteArray block(512, 'f');
        while (filler.write(block) == block.size()) {
        }
        return true;
    }
    // Gives the space back.
    void Free() { QFile::remove(FilePath(QStringLiteral("filler"))); }

  private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString whyNot_;
};

}  // namespace vorkel::test_support
