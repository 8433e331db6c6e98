/*
 * Forwards the catalogue's picture test to the imaging extension check.
 */
#include "core/catalogue/picture_file.h"

#include "core/imaging/picture_formats.h"

namespace vorkel::catalogue {

bool IsPictureFile(QStringView name) {
    return imaging::HasPictureExtension(name);
}

}  // namespace vorkel::catalogue
