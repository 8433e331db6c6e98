#pragma once

#include "core/settings/colour.h"

// The stored colour encoding of "fillcolor", for the window's colour boxes (the window includes
// core/app only).
namespace vorkel::app {

using settings::DecodeColour;
using settings::EncodeColour;
using settings::EncodeSystemColour;
using settings::SystemColour;
using settings::SystemColours;

}  // namespace vorkel::app
