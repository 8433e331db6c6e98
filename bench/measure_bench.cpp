// Measures every picture file in the folders named on the command line with MeasurePicture, the
// way a folder scan does, and prints how many measured. bench/measure.sh times it against its
// peers over the same folder.
#include <cstdio>

#include <QDir>
#include <QString>

#include "core/imaging/picture.h"

int main(int argc, char** argv) {
    int measured = 0;
    int refused = 0;
    for (int i = 1; i < argc; ++i) {
        const QDir folder(QString::fromLocal8Bit(argv[i]));
        const QStringList names = folder.entryList(QDir::Files, QDir::Name);
        for (const QString& name : names) {
            if (vorkel::imaging::MeasurePicture(folder.filePath(name))) {
                ++measured;
            } else {
                ++refused;
            }
        }
    }
    std::printf("measured %d, refused %d\n", measured, refused);
    return refused == 0 ? 0 : 1;
}
