#include "core/catalogue/picture_file.h"

#include <array>

namespace vorkel::catalogue {

bool IsPictureFile(QStringView name) {
    static constexpr std::array<QStringView, 4> kExtensions = {u".jpg", u".jpeg", u".bmp", u".wmf"};
    for (const QStringView extension : kExtensions) {
        if (name.endsWith(extension, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

}  // namespace vorkel::catalogue
