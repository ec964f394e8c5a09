/*
 * Turns a caller's `paint` callback into encoded bytes in memory, then passes them to a single
 * write shared by both formats. The dialog function does no drawing: it settles the path and
 * leaves the work to its `save` callback. Failures come back as text in `error`, which the dialog
 * function shows.
 */
#include "PictureFile.h"

#include "LocalPath.h"
#include "windowlogic/ChartPicture.h"
#include "timetablefile/LocalFiles.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QSvgGenerator>

bool savePicture(const QString& path, QSizeF size, qreal scale, const QFont& font, const QString& title,
                 const std::function<void(QPainter&, const QRectF&)>& paint, QString& error)
{
    const QRectF area(QPointF(0, 0), size);
    QBuffer drawing;
    drawing.open(QIODevice::WriteOnly);
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&drawing);
        svg.setSize(size.toSize());
        svg.setViewBox(area);
        svg.setTitle(title);
        QPainter painter(&svg);
        painter.setFont(font);
        paint(painter, area);
        // Ending the painter makes the generator write its document into the buffer, which is read
        // below.
        painter.end();
    } else {
        // A 400×300 size at scale 2 gives 800×600 pixels, while the device pixel ratio keeps
        // `paint` working in 400×300 coordinates. The pixels start uninitialised, so `paint` must
        // fill the whole area.
        QImage image((size * scale).toSize(), QImage::Format_ARGB32);
        image.setDevicePixelRatio(scale);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(font);
        paint(painter, area);
        painter.end();
        if (!image.save(&drawing, "PNG")) {
            error = QString::fromUtf8("изображение PNG не удалось составить");
            return false;
        }
    }
    // The view passed on borrows the buffer's bytes, so `drawing` must stay unchanged until the
    // write returns.
    const QByteArray& bytes = drawing.data();
    if (const auto fault = timetablefile::saveWhole(
            localPath(path), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        error = QString::fromStdString(fault->what);
        return false;
    }
    return true;
}

QString askAndSavePicture(QWidget* parent, const QString& title, const QString& proposedPath,
                          const std::function<bool(const QString&, QString&)>& save)
{
    QString filter;
    QString path = QFileDialog::getSaveFileName(parent, QString::fromUtf8(windowlogic::SaveChartTitle), proposedPath,
                                                QString::fromUtf8("Изображение PNG (*.png);;Рисунок SVG (*.svg)"), &filter);
    if (path.isEmpty())
        return {};
    // A typed suffix outranks the chosen filter: "plan" under SVG becomes "plan.svg", but
    // "plan.png" stays.
    if (QFileInfo(path).suffix().isEmpty())
        path += filter.contains(QLatin1String("svg")) ? QStringLiteral(".svg") : QStringLiteral(".png");
    QString error;
    if (!save(path, error)) {
        QMessageBox::warning(parent, title, QString::fromStdString(windowlogic::pictureNotSaved(path.toStdString(), error.toStdString())));
        return {};
    }
    return path;
}
