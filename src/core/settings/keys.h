#pragma once

#include <QString>

// The settings file's one section and its keys.
namespace vorkel::settings {

inline const QString kSection = QStringLiteral("common parameters");

inline const QString kFillColor = QStringLiteral("fillcolor");
inline const QString kPosVertSplitter = QStringLiteral("pos_vert_splitter");
inline const QString kPosGorSplitter = QStringLiteral("pos_gor_splitter");
inline const QString kLeft = QStringLiteral("Left");
inline const QString kTop = QStringLiteral("Top");
inline const QString kHeight = QStringLiteral("Height");
inline const QString kWidth = QStringLiteral("Width");
inline const QString kLeftMini = QStringLiteral("LeftMini");
inline const QString kTopMini = QStringLiteral("TopMini");
// Followed by the column number in decimal.
inline const QString kCatWidth = QStringLiteral("cat_width");
inline const QString kListWidth = QStringLiteral("list_width");
inline const QString kSizeItem = QStringLiteral("sizeitem");
inline const QString kArrangement = QStringLiteral("arrangement");
inline const QString kAutoArrange = QStringLiteral("autoarrange");
inline const QString kInterpolation = QStringLiteral("interpolation");
inline const QString kChangeEvery = QStringLiteral("ChangeEvery");
inline const QString kChangeSeq = QStringLiteral("ChangeSeq");
inline const QString kChangeAsk = QStringLiteral("ChangeAsk");
inline const QString kJustMini = QStringLiteral("JustMini");
// "Turn by camera orientation" (Boolean, on by default and for files written before it existed).
inline const QString kCameraOrientation = QStringLiteral("CameraOrientation");
// With several monitors: 0 the same picture on every monitor, 1 a different picture on each.
inline const QString kMonitorPictures = QStringLiteral("MonitorPictures");
// Scheduled changes stop while it is 1; a change asked for still happens.
inline const QString kPaused = QStringLiteral("Paused");
// The command run after each change (text; missing: none).
inline const QString kChangeCommand = QStringLiteral("ChangeCommand");
inline const QString kLastChangeTimeF = QStringLiteral("LastChangeTimeF");
inline const QString kLastChangeTime = QStringLiteral("LastChangeTime");
inline const QString kLastFileName = QStringLiteral("LastFileName");
// Where "LastFileName" stood among the candidates (a picture listed twice stands at two places).
inline const QString kLastFilePosition = QStringLiteral("LastFilePosition");
inline const QString kDirectoryIdFree = QStringLiteral("directory_idfree");

}  // namespace vorkel::settings
