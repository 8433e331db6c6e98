#include "core/control/bus_interface.h"

namespace vorkel::control {

QString InterfaceXml() {
    // The build writes org.vorkel.Vorkel1.xml as one raw string literal.
    static constexpr char kXml[] =
#include "org.vorkel.Vorkel1.xml.inc"
        ;
    return QString::fromUtf8(kXml);
}

}  // namespace vorkel::control
