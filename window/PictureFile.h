#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;
class QWidget;

// Draws a picture of `size` (at `scale` device pixels per pixel) with `paint` and writes it to
// `path`: SVG when the name ends in .svg, PNG otherwise. The drawing is made in memory and the
// file is replaced whole or not at all, so a full disk loses nothing. Returns false and says why
// in `error` when it cannot be written.
bool savePicture(const QString& path, QSizeF size, qreal scale, const QFont& font, const QString& title,
                 const std::function<void(QPainter&, const QRectF&)>& paint, QString& error);

// Asks where to save a picture (PNG or SVG, the ending added from the chosen type), proposing
// `proposedPath` (none when empty), saves it with `save` and tells a failure in a message box
// titled `title`. Returns the path written, or empty when cancelled or failed.
QString askAndSavePicture(QWidget* parent, const QString& title, const QString& proposedPath,
                          const std::function<bool(const QString&, QString&)>& save);
