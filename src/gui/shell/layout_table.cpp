#include "gui/shell/layout_table.h"

#include <QStringList>
#include <array>

namespace vorkel::gui {
namespace {

enum class Vis { Show, Hide, Keep };

struct Row {
    const char* control;
    Vis normal;
    Vis preview;
    Vis compact;
};

constexpr std::array kRows{
    Row{"tbSep1", Vis::Show, Vis::Hide, Vis::Keep},
    Row{"tbNewCat", Vis::Show, Vis::Hide, Vis::Hide},
    Row{"tbNewCatList", Vis::Show, Vis::Hide, Vis::Hide},
    Row{"tbSep2", Vis::Show, Vis::Hide, Vis::Show},
    Row{"tbDelCat", Vis::Show, Vis::Hide, Vis::Hide},
    Row{"tbDelPics", Vis::Show, Vis::Hide, Vis::Hide},
    Row{"tbCatUp", Vis::Hide, Vis::Hide, Vis::Show},
    Row{"tbCatDown", Vis::Hide, Vis::Hide, Vis::Show},
    Row{"tbPicBack", Vis::Hide, Vis::Hide, Vis::Show},
    Row{"tbPicForward", Vis::Hide, Vis::Hide, Vis::Show},
    Row{"tbSep3", Vis::Hide, Vis::Show, Vis::Show},
    Row{"tbMini", Vis::Hide, Vis::Show, Vis::Hide},
    Row{"tbMaxi", Vis::Hide, Vis::Hide, Vis::Show},
    Row{"tbPropMini", Vis::Hide, Vis::Hide, Vis::Show},
    Row{"sbMain", Vis::Show, Vis::Show, Vis::Hide},
    Row{"tbChangeWall", Vis::Show, Vis::Show, Vis::Show},
    Row{"tbPreviewWall", Vis::Show, Vis::Show, Vis::Show},
    Row{"tbSep4", Vis::Show, Vis::Show, Vis::Show},
    Row{"tbAbout", Vis::Show, Vis::Show, Vis::Show},
    Row{"tbHelp", Vis::Show, Vis::Show, Vis::Show},
};

Vis Column(const Row& row, WindowLayout layout) {
    switch (layout) {
        case WindowLayout::Normal:
            return row.normal;
        case WindowLayout::Preview:
            return row.preview;
        case WindowLayout::Compact:
            return row.compact;
    }
    return Vis::Keep;
}

}  // namespace

std::optional<bool> LayoutVisibility(WindowLayout layout, const QString& controlName) {
    for (const Row& row : kRows) {
        if (controlName == QLatin1String(row.control)) {
            const Vis v = Column(row, layout);
            if (v == Vis::Keep) {
                return std::nullopt;
            }
            return v == Vis::Show;
        }
    }
    return std::nullopt;
}

const QStringList& LayoutControlNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const Row& row : kRows) {
            list << QLatin1String(row.control);
        }
        return list;
    }();
    return names;
}

}  // namespace vorkel::gui
