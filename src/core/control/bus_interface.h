#pragma once

#include <QString>

// The names of Vorkel on the session bus. The interface itself is described once, in
// org.vorkel.Vorkel1.xml beside this file; the build puts that file's text into the program.
namespace vorkel::control {

inline constexpr char kBusService[] = "org.vorkel.Vorkel";
inline constexpr char kBusPath[] = "/org/vorkel/Vorkel";
inline constexpr char kBusInterface[] = "org.vorkel.Vorkel1";

// The bus's standard interface for properties.
inline constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";

// The errors a method call can end with; each carries the reason as its message.
inline constexpr char kErrorBadPicture[] = "org.vorkel.Vorkel1.Error.BadPicture";
inline constexpr char kErrorRefused[] = "org.vorkel.Vorkel1.Error.Refused";
inline constexpr char kErrorUnknownMonitor[] = "org.vorkel.Vorkel1.Error.UnknownMonitor";

// The text of org.vorkel.Vorkel1.xml as built into the program (a whole <node> document).
QString InterfaceXml();

}  // namespace vorkel::control
