#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>

// Skin pictures live under AppDir in a tree named with Windows separators
// ("RES\MainBtn\bu_tuneL.bmp"); the separators are mapped to the OS's.
QString SkinFilePath(const QString& appDir, const QString& resPath);

// Reads a BMP or JPEG picture. Throws PlatformError naming the full path
// when the file is missing or unreadable.
QImage LoadSkinPicture(const QString& appDir, const QString& resPath);

// Throws as LoadSkinPicture does when the file is missing or not a picture
// it can read, looking at the file's header only.
void CheckSkinPicture(const QString& appDir, const QString& resPath);

// The drawing functions work on a 32-bit canvas (RGB32 or either ARGB32); another
// canvas is turned into RGB32 first. Each answers the smallest rectangle of
// canvas pixels it changed, empty when the canvas already showed the
// picture there, so that only a real change goes to the screen.

// Draws every pixel of the picture with its top-left corner at (x, y).
QRect DrawOpaque(QImage& canvas, int x, int y, const QImage& picture);

// Draws the picture at (x, y), leaving the canvas untouched where the
// picture has the key colour.
QRect DrawKeyed(QImage& canvas, int x, int y, const QImage& picture, QRgb key);

// The key colour as Qt sees it.
QRgb TransparentKey();
