#include "core/ini/ini_store.h"
