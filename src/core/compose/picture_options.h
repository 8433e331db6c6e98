#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace vorkel::compose {

// The picture options: one enum per choice, defined here once and used by the settings (which
// store them), the session (which holds those in force), the window and vorkel-compose. A value
// of these types is always in range: the range rules are applied where a number or a name is
// read (core/settings for the settings file, vorkel-compose for its command line).

// The resampling filter; the value is the stored "interpolation" index.
enum class Filter { Nearest = 0, Linear = 1, Spline = 2, Lanczos = 3, Mitchell = 4 };

// The arrangement; the value is the stored "arrangement" code. Auto is the code after "Auto" was
// chosen with its button; a placement (placement.h) is never Auto.
enum class Arrangement {
    Auto = 0,
    Stretch = 1,
    StretchTileFromCenter = 2,
    StretchTileFromBorder = 3,
    NoStretch = 4,
    TileFromCenter = 5,
    TileFromBorder = 6,
};

// A clockwise turn in quarter turns, always reduced (0, 90, 180 or 270 degrees).
enum class Turn { None = 0, Right90 = 1, Half = 2, Left90 = 3 };

// What a composition is for: the wallpaper (turned and arranged as the options say) or the
// window's small pane (fitted and centred only: never turned, the arrangement ignored).
enum class Purpose { Wallpaper, Pane };

struct PictureOptions {
    Filter filter = Filter::Linear;
    // The "Auto" button is down: the composer chooses the mode by the Auto rule and ignores
    // `arrangement`.
    bool autoArrangement = true;
    // The code in memory: kept while "Auto" is chosen from the menu, Auto after its button.
    // Auto while autoArrangement is false is taken as Stretch.
    Arrangement arrangement = Arrangement::Auto;
    Turn turn = Turn::None;
    // "Turn by camera orientation": the picture is first made upright as its camera orientation
    // says (before the turn above); off, it is taken as stored.
    bool cameraOrientation = true;

    friend bool operator==(const PictureOptions&, const PictureOptions&) = default;
};

// The turn in degrees clockwise: 0, 90, 180 or 270.
int Degrees(Turn turn);
// Whole degrees as a turn: reduced into 0..359 (a negative remainder gets 360 added); only 90,
// 180 and 270 turn the picture, any other angle is no turn.
Turn TurnOfDegrees(int degrees);

// vorkel-compose's names: the filters by their lower-case names ("lanczos"), the arrangements as
// "auto" and "1" to "6". Nothing for an unknown name.
std::optional<Filter> FilterNamed(const QString& name);
std::optional<Arrangement> ArrangementNamed(const QString& name);
// The filter names in the order of the enum.
QStringList FilterNames();

}  // namespace vorkel::compose
