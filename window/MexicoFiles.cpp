// TForm1's files: opening and saving timetables, exporting and printing the results, and the
// question before unsaved changes are discarded.

#include "Mexico.h"
#include "LocalPath.h"

#include "pairing/ResultDisplay.h"
#include "pairing/Rotations.h"
#include "timetablefile/LocalFiles.h"
#include "timetablefile/TimetableFile.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QUndoStack>

#include <filesystem>
#include <functional>
#include <new>

namespace {

// Qt splits this at ";;" into separate choices; the open, save and export dialogs share it.
const char* const TimetableFilter = "Расписания CSV (*.csv);;Все файлы (*)";

// A name that already has a suffix is left alone: "plan" becomes "plan.csv", while "plan.txt"
// stays as typed.
QString withSuffix(QString path)
{
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    return path;
}


// A one-path drop of a local file.
QString droppedFile(const QMimeData* data)
{
    // The size test comes before first(), so an empty list is never indexed. The empty string
    // returned for text, web links or several files is what both drag handlers take as a refusal.
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return {};
    return data->urls().first().toLocalFile();
}

} // namespace

// Qt replaces "[*]" with its unsaved-changes mark only while the window is flagged as modified.
// The flag comes from comparing recorded_ with saved_, so returning to the saved contents clears
// it. Call this after changing either of them or currentFile_, since maybeSave trusts the flag.
void TForm1::updateTitle()
{
    const QString name = currentFile_.isEmpty() ? QString() : QFileInfo(currentFile_).fileName();
    setWindowTitle(QString::fromUtf8("Расписание") + (name.isEmpty() ? QString() : QString::fromUtf8(" — ") + name) +
                   QStringLiteral("[*]"));
    setWindowModified(recorded_ != saved_);
}

// True means the caller may go on to replace or drop the timetable. Choosing Save passes on the
// result of saveClick, so a cancelled file dialog or a failed write also stops the caller.
bool TForm1::maybeSave()
{
    if (!isWindowModified())
        return true;
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8("Расписание"),
                    QString::fromUtf8("Расписание изменено. Сохранить изменения?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return saveClick();
    case QMessageBox::Discard:
        return true;
    // Cancel and dismissing the box with Escape both land here.
    default:
        return false;
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (maybeSave())
        event->accept();
    else
        event->ignore();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    // Without this acceptance Qt would not deliver the drop to dropEvent.
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // openFile does not ask about unsaved changes itself, so the question has to come first.
    if (maybeSave())
        openFile(path);
}

bool TForm1::saveWhole(const QString& path, const std::string& bytes)
{
    // Looked up before writing, because afterwards an existing file would no longer show whether
    // there had been an earlier one.
    const bool hadFile = QFileInfo::exists(path);
    const auto fault = timetablefile::saveWhole(localPath(path), bytes, writeChunk_);
    if (!fault)
        return true;
    // Both values go into one arg() call, so a "%2" inside a file name is not taken for a
    // placeholder.
    QString text = QString::fromUtf8("Не удалось сохранить «%1»: %2.")
                       .arg(QFileInfo(path).fileName(), QString::fromStdString(fault->what));
    // This sentence holds only as long as timetablefile::saveWhole keeps the old file intact when
    // it fails.
    if (hadFile)
        text += QString::fromUtf8(" Прежний файл не изменён.");
    showFileError(text);
    return false;
}

void TForm1::showFileError(const QString& text)
{
    QMessageBox::warning(this, QString::fromUtf8("Расписание"), text);
}

QString TForm1::fileDialogFolder() const
{
    return currentFile_.isEmpty() ? QDir::homePath() : QFileInfo(currentFile_).absolutePath();
}

void TForm1::openClick()
{
    if (!maybeSave())
        return;
    const QString path = QFileDialog::getOpenFileName(this, QString::fromUtf8("Открыть расписание"),
                                                      fileDialogFolder(), QString::fromUtf8(TimetableFilter));
    if (!path.isEmpty())
        openFile(path);
}

// Reads and parses completely before touching the window, so a failure leaves the timetable,
// currentFile_ and saved_ as they were.
bool TForm1::openFile(const QString& path)
{
    const std::string name = QFileInfo(path).fileName().toStdString();
    std::variant<timetablefile::TimetableCells, timetablefile::FileError> opened;
    // Running out of memory is turned into an ordinary FileError, so it reaches the user through
    // the same message as the other failures.
    try {
        // A file over the limit is refused by its size alone; reading one byte more shows it.
        auto bytes = timetablefile::readFileBytes(localPath(path), timetablefile::MaxFileBytes);
        if (const auto* error = std::get_if<timetablefile::FileError>(&bytes))
            opened = *error;
        else
            opened = timetablefile::readTimetable(std::get<std::string>(bytes), decimalSeparator());
    } catch (const std::bad_alloc&) {
        opened = timetablefile::FileError{0, "недостаточно памяти", timetablefile::FileError::OutOfMemory};
    }
    if (const auto* error = std::get_if<timetablefile::FileError>(&opened)) {
        showFileError(QString::fromStdString(timetablefile::describe(*error, name)));
        return false;
    }
    const auto& cells = std::get<timetablefile::TimetableCells>(opened);
    TimetableSnapshot state;
    for (int col = 0; col < pairing::TimetableColumns; ++col) {
        state.ma << QString::fromStdString(cells.ma[col]);
        state.am << QString::fromStdString(cells.am[col]);
    }
    state.count = QString::fromStdString(cells.count);
    // Opening is one step of undo, like any other change to the timetables.
    const TimetableSnapshot before = recorded_;
    // recorded_ is set back to the state before opening, so that recordChange has the old contents
    // to measure the change against, whatever restoreSnapshot did to it.
    restoreSnapshot(state);
    recorded_ = before;
    recordChange(QString::fromUtf8("Открытие файла"));
    currentFile_ = QFileInfo(path).absoluteFilePath();
    // Taken after recordChange, so that the opened contents count as saved and the title shows no
    // unsaved changes.
    saved_ = recorded_;
    updateTitle();
    return true;
}

bool TForm1::saveClick()
{
    return currentFile_.isEmpty() ? saveAsClick() : saveFile(currentFile_);
}

bool TForm1::saveAsClick()
{
    const QString suggested = currentFile_.isEmpty() ? QDir(fileDialogFolder()).filePath(QString::fromUtf8("расписание.csv"))
                                                     : currentFile_;
    const QString path = QFileDialog::getSaveFileName(this, QString::fromUtf8("Сохранить расписание"), suggested,
                                                      QString::fromUtf8(TimetableFilter));
    // An empty path means the dialog was cancelled; the false travels through saveClick to
    // maybeSave and keeps the window or timetable in place.
    return !path.isEmpty() && saveFile(withSuffix(path));
}

bool TForm1::saveFile(const QString& path)
{
    const TimetableSnapshot state = snapshot();
    timetablefile::TimetableCells cells;
    for (int col = 0; col < pairing::TimetableColumns; ++col) {
        cells.ma[col] = state.ma[col].toStdString();
        cells.am[col] = state.am[col].toStdString();
    }
    cells.count = state.count.toStdString();
    // On failure currentFile_ and saved_ keep their values, so the timetable still counts as
    // unsaved.
    if (!saveWhole(path, timetablefile::writeTimetable(cells, decimalSeparator())))
        return false;
    currentFile_ = QFileInfo(path).absoluteFilePath();
    // The state written is the snapshot taken above, so both records are set to exactly what is in
    // the file.
    saved_ = recorded_ = state;
    updateTitle();
    return true;
}

void TForm1::exportResultsClick()
{
    if (!results_)
        return;
    const QString path = QFileDialog::getSaveFileName(this, QString::fromUtf8("Экспорт результатов"),
                                                      QDir(fileDialogFolder()).filePath(QString::fromUtf8("результаты.csv")),
                                                      QString::fromUtf8(TimetableFilter));
    if (!path.isEmpty())
        exportResults(withSuffix(path));
}

// Leaves currentFile_ and saved_ alone: exporting results does not count as saving the timetable.
bool TForm1::exportResults(const QString& path)
{
    if (!results_)
        return false;
    return saveWhole(path, timetablefile::writeResults(runState_, *results_));
}

void TForm1::printClick()
{
    if (!results_)
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QString::fromUtf8("Печать результатов"));
    if (dialog.exec() == QDialog::Accepted)
        printResults(printer);
}

void TForm1::printResults(QPagedPaintDevice& device)
{
    QPainter painter(&device);
    // Read before setWindow and setViewport change the mapping, while it still gives the device's
    // own pixels.
    const QRectF page = painter.viewport();
    // Lay the page out in points of a 72-dpi sheet and let the painter scale it to the device.
    const QSizeF points = device.pageLayout().paintRect(QPageLayout::Point).size();
    // For a printable area of 540 by 780 points at 600 dpi the viewport is 4500 by 6500 pixels, so
    // one unit of the layout covers about 8.3 pixels.
    painter.setWindow(0, 0, static_cast<int>(points.width()), static_cast<int>(points.height()));
    painter.setViewport(page.toRect());
    // Sizes in the page's points: a pixel size, which the painter's scaling turns into points.
    QFont text = font();
    // A point size would be converted with the device's resolution and then enlarged again by the
    // painter.
    text.setPixelSize(9);
    painter.setFont(text);
    const QFontMetricsF metrics(text);
    const double line = metrics.height() + 3;
    double y = 0;

    // y is the top of the next free row. A heading takes one and a half lines, and the ascent is
    // added because drawText places text at a point by its baseline.
    const auto heading = [&](const QString& caption) {
        QFont bold = text;
        bold.setBold(true);
        painter.setFont(bold);
        y += line * 0.5;
        painter.drawText(QPointF(0, y + metrics.ascent()), caption);
        painter.setFont(text);
        y += line;
    };
    // A table of texts in equal columns, with grid lines; marked cells get a light background.
    const auto table = [&](const std::vector<std::vector<QString>>& rows, double cellWidth,
                           const std::function<bool(int, int)>& marked) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const QRectF cell(static_cast<double>(c) * cellWidth, y, cellWidth, line);
                // Row 0 is shaded in each table, but column 0 only when a marking function is
                // given. So the matrix gets row headings, while the timetables and pairs, which
                // pass nullptr, do not.
                if (r == 0 || (c == 0 && marked))
                    painter.fillRect(cell, QColor(0xE4, 0xE4, 0xE4));
                else if (marked && marked(static_cast<int>(c), static_cast<int>(r)))
                    painter.fillRect(cell, QColor(0xFF, 0xDE, 0x85));
                painter.setPen(QColor(0x90, 0x90, 0x90));
                painter.drawRect(cell);
                painter.setPen(Qt::black);
                painter.drawText(cell.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter, rows[r][c]);
            }
            y += line;
        }
    };
    // The result is indexed by row and then column, the reverse of the grid's cell(column, row).
    const auto gridRows = [](const StringGrid* grid, int cols, int rows) {
        std::vector<std::vector<QString>> out(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                out[static_cast<std::size_t>(r)].push_back(grid->cell(c, r).trimmed());
        return out;
    };

    heading(StaticText1->text());
    table(gridRows(GridMA, pairing::TimetableColumns, 2), 34, nullptr);
    heading(StaticText2->text());
    table(gridRows(GridAM, pairing::TimetableColumns, 2), 34, nullptr);
    heading(QString::fromUtf8("%1: %2").arg(Label1->text(), EditKol->text()));

    // printClick stops without results, but a direct caller can get here without them and then
    // prints only the timetables and the count.
    if (results_) {
        const int n = runState_.FlightCount;
        heading(QString::fromUtf8("Матрица ожидания, мин (отмечены выбранные пары)"));
        table(gridRows(GridTW, n + 1, n + 1), 34, [&](int col, int row) {
            // Headings shift the matrix by one: BestPairing[0] == 2 marks column 1, row 3. The
            // tests for col and row come first, so the heading column never gives index -1.
            return col >= 1 && row >= 1 && runState_.BestPairing[col - 1] == row - 1;
        });
        heading(QString::fromUtf8("Пары"));
        table(gridRows(GridRez, 2, n + 1), 40, nullptr);
        heading(QString::fromUtf8("%1: %2").arg(LabeledEditLabel->text(), LabeledEdit->text()));
        y += line;
        // The chart gets the room left on the page at most. Five flights want 40 + 24 * 5 = 160
        // points; with 100 left it is drawn 100 high, and with 80 or less it is left out.
        const double chartHeight = std::min(points.height() - y, 40.0 + 24.0 * n);
        if (chartHeight > 80)
            paintChart(painter, QRectF(0, y, points.width(), chartHeight), chartData_);
    }
}
