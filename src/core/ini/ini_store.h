#pragma once
// The INI store: see ini_store.cpp.
