#pragma once

// The body shared by the fuzz targets of the readers behind a QIODevice: measure and load the
// bytes whole and scaled; what loads is never empty and has the size its header declares.
#include <cstddef>
#include <cstdint>

#include <QBuffer>
#include <QByteArray>

#include "core/imaging/reader_types.h"

namespace vorkel::fuzz {

template <class Measure, class Load>
void FuzzReader(const std::uint8_t* data, std::size_t size, Measure measure, Load load) {
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    const auto header = measure(in);
    for (const auto atLeast : {std::optional<QSize>(), std::optional<QSize>(QSize(1, 1))}) {
        const auto loaded = load(in, imaging::DecodeRequest{atLeast, 0xFF336699u, true});
        if (!loaded) {
            continue;
        }
        if (loaded->bitmap.isEmpty() || !header || header->size != loaded->storedSize) {
            __builtin_trap();
        }
    }
}

}  // namespace vorkel::fuzz
