#pragma once

#include <cstdint>
#include <optional>

#include <QSize>
#include <QString>
#include <QStringList>

#include "core/compose/composer.h"

namespace vorkel::tool {

// What the command line asks for.
struct ComposeCommand {
    enum class Action { Compose, Probe, Help };
    Action action = Action::Compose;
    QString picture;
    QString output;
    // Nothing: the primary screen's size (1920 x 1080 without a display).
    std::optional<QSize> size;
    // Linear, Auto, no turn, upright by the camera's orientation.
    compose::PictureOptions options;
    compose::Purpose purpose = compose::Purpose::Wallpaper;
    std::uint32_t fillArgb = 0xFF000000u;
};

struct ParsedCommandLine {
    std::optional<ComposeCommand> command;
    QString error;  // set when command is empty: what is wrong, for the user
};

// Parses the arguments after the program name.
ParsedCommandLine ParseCommandLine(const QStringList& arguments);

// True when the arguments name a size, so no screen has to be asked.
bool NamesSize(const QStringList& arguments);

QString UsageText();

}  // namespace vorkel::tool
