#pragma once

#include "core/desktop/single_instance.h"

// One Vorkel a user: the lock the program takes before its session starts.
namespace vorkel::app {

using SingleInstance = desktop::SingleInstance;

}  // namespace vorkel::app
