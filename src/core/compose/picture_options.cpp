/*
 * Converts turns to and from degrees and maps vorkel-compose's names to filters and arrangements.
 * kFilterNames is indexed by the Filter value, so FilterNamed and FilterNames follow the enum's
 * order.
 */
#include "core/compose/picture_options.h"

#include <array>

namespace vorkel::compose {
namespace {

constexpr std::array<const char*, 5> kFilterNames{"nearest", "linear", "spline", "lanczos",
                                                  "mitchell"};

}  // namespace

int Degrees(Turn turn) {
    return 90 * static_cast<int>(turn);
}

Turn TurnOfDegrees(int degrees) {
    // C++ keeps the sign of the dividend: -90 % 360 is -90, which becomes 270 and so Left90; 450
    // becomes 90 (Right90); 45 is no turn.
    int reduced = degrees % 360;
    if (reduced < 0) {
        reduced += 360;
    }
    return reduced % 90 == 0 ? static_cast<Turn>(reduced / 90) : Turn::None;
}

std::optional<Filter> FilterNamed(const QString& name) {
    for (std::size_t i = 0; i < kFilterNames.size(); ++i) {
        if (name == QLatin1String(kFilterNames[i])) {
            // The index is the Filter value because the names follow the enum's order.
            return static_cast<Filter>(i);
        }
    }
    return std::nullopt;
}

std::optional<Arrangement> ArrangementNamed(const QString& name) {
    if (name == u"auto") {
        return Arrangement::Auto;
    }
    // One digit, 1 to 6: "01" or "+1" are not names.
    const bool digit = name.size() == 1 && name[0] >= u'1' && name[0] <= u'6';
    // The digit's value is the Arrangement code: "5" gives TileFromCenter.
    return digit ? std::optional(static_cast<Arrangement>(name[0].unicode() - u'0')) : std::nullopt;
}

QStringList FilterNames() {
    QStringList names;
    for (const char* name : kFilterNames) {
        names += QLatin1String(name);
    }
    return names;
}

}  // namespace vorkel::compose
