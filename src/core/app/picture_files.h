#pragma once

#include "core/imaging/picture_formats.h"

// What the window offers when it asks for picture files: the kinds Vorkel reads, from the one
// table a folder scan and a drop take too.
namespace vorkel::app {

using imaging::PictureDialogFilters;

}  // namespace vorkel::app
