/*
 * Carries timetables between the window's undo history and CSV files, and writes the results out.
 * Opening replaces the history's timetable; saving writes the history's recorded state, not the
 * cells directly. Both then store the absolute path and mark that state as saved, which the title
 * and the unsaved-changes question rely on. The click slots choose a path and hand it to the slots
 * that take one, which show no file dialog. Timetables and results share one writing routine that
 * reports its own errors, so its callers only pass on the false.
 */
#include "TimetableFiles.h"

#include "LocalPath.h"

#include "timetablefile/TimetableFile.h"
#include "windowlogic/CellText.h"
#include "windowlogic/WindowTexts.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

#include <variant>

namespace {

// Qt's filter: "Name (*.csv);;All (*)".
QString filter(const char* files)
{
    return QString::fromUtf8(files) + QStringLiteral(" (*.csv);;") + QString::fromUtf8(windowlogic::AllFilesName) +
           QStringLiteral(" (*)");
}

QString withSuffix(QString path)
{
    // "week" becomes "week.csv", while "week.txt" and "week.v2" already have a suffix and stay as
    // typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    return path;
}

} // namespace

TimetableFiles::TimetableFiles(Window window, QObject* parent) : QObject(parent), window_(std::move(window))
{
    // Goes through window_ because the parameter has been moved from by now. The title is not set
    // here, only on later changes or calls.
    connect(window_.history, &TimetableHistory::recordedChanged, this, &TimetableFiles::updateTitle);
}

QString TimetableFiles::droppedFile(const QMimeData* data)
{
    // Tested left to right, so first() is never reached with null data or an empty list. Two files
    // at once, or a web link, give an empty string.
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return {};
    return data->urls().first().toLocalFile();
}

bool TimetableFiles::isModified() const
{
    return window_.history->isModified();
}

void TimetableFiles::markSaved()
{
    window_.history->markSaved();
    // Called directly because Save As can change the file name while the recorded timetable stays
    // the same.
    updateTitle();
}

void TimetableFiles::updateTitle()
{
    const QString name = currentFile_.isEmpty() ? QString() : QFileInfo(currentFile_).fileName();
    // Qt shows "[*]" as an asterisk while the window is marked modified and hides it otherwise, so
    // the placeholder must stay in the title.
    window_.widget->setWindowTitle(QString::fromStdString(windowlogic::windowTitle(name.toStdString())) +
                                   QStringLiteral("[*]"));
    window_.widget->setWindowModified(isModified());
}

bool TimetableFiles::maybeSave()
{
    if (!isModified())
        return true;
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(windowlogic::TimetableCaption),
                    QString::fromUtf8(windowlogic::UnsavedQuestion),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window_.widget);
    box.setDefaultButton(QMessageBox::Save);
    // Qt's Russian "Отклонить" (reject) would not say what happens to the changes.
    box.button(QMessageBox::Discard)->setText(QString::fromUtf8(windowlogic::DontSaveButton));
    switch (box.exec()) {
    case QMessageBox::Save:
        // A failed or cancelled save returns false here, which stops the caller before the changes
        // are lost.
        return saveClick();
    case QMessageBox::Discard:
        return true;
    // Cancel, and also Escape or closing the box.
    default:
        return false;
    }
}

void TimetableFiles::showFileError(const QString& text)
{
    QMessageBox::warning(window_.widget, QString::fromUtf8(windowlogic::TimetableCaption), text);
}

QString TimetableFiles::dialogFolder() const
{
    return currentFile_.isEmpty() ? QDir::homePath() : QFileInfo(currentFile_).absolutePath();
}

void TimetableFiles::openClick()
{
    // openFile does not ask this itself, so code calling it directly must do so first.
    if (!maybeSave())
        return;
    const QString path = QFileDialog::getOpenFileName(window_.widget, QString::fromUtf8(windowlogic::OpenTitle),
                                                      dialogFolder(), filter(windowlogic::TimetableFilesName));
    if (!path.isEmpty())
        openFile(path);
}

bool TimetableFiles::openFile(const QString& path)
{
    const std::string name = QFileInfo(path).fileName().toStdString();
    const auto opened = timetablefile::openTimetableFile(localPath(path), window_.decimalSeparator());
    // Returns before the history or currentFile_ is touched, so a failed open leaves the present
    // timetable in place.
    if (const auto* error = std::get_if<timetablefile::FileError>(&opened)) {
        showFileError(QString::fromStdString(timetablefile::describe(*error, name)));
        return false;
    }
    // Opening is one step of undo, like any other change to the timetables; a cell holds no more
    // than a window cell can, and what was cut is said.
    pairing::TypedTimetable typed = std::get<pairing::TypedTimetable>(opened);
    const int cut = windowlogic::cutCells(typed);
    window_.history->replace(typed, QString::fromUtf8(windowlogic::OpenStep));
    currentFile_ = QFileInfo(path).absoluteFilePath();
    // Comes after currentFile_ is set, since it rebuilds the title from that path.
    markSaved();
    if (cut > 0)
        emit said(QString::fromStdString(windowlogic::cutCellsText(cut)));
    return true;
}

bool TimetableFiles::saveClick()
{
    return currentFile_.isEmpty() ? saveAsClick() : saveFile(currentFile_);
}

bool TimetableFiles::saveAsClick()
{
    const QString suggested =
        currentFile_.isEmpty() ? QDir(dialogFolder()).filePath(QString::fromUtf8(windowlogic::NewTimetableName)) : currentFile_;
    const QString path = QFileDialog::getSaveFileName(window_.widget, QString::fromUtf8(windowlogic::SaveTitle),
                                                      suggested, filter(windowlogic::TimetableFilesName));
    // An empty path means the dialog was cancelled; it counts as not saved.
    return !path.isEmpty() && saveFile(withSuffix(path));
}

bool TimetableFiles::saveFile(const QString& path)
{
    window_.history->record(QString::fromUtf8(windowlogic::EditStep)); // whatever was not recorded yet
    const pairing::TypedTimetable typed = window_.history->recorded();
    if (!saveWhole(path, timetablefile::writeTimetable(typed, window_.decimalSeparator())))
        return false;
    // Reached only after a successful write: a failed Save As keeps the former file name and the
    // modified mark.
    currentFile_ = QFileInfo(path).absoluteFilePath();
    markSaved();
    return true;
}

void TimetableFiles::exportResultsClick()
{
    if (!window_.resultsCsv())
        return;
    // A name of its own, so that the results never invite overwriting the timetable.
    const QString name = QString::fromStdString(windowlogic::resultsFileName(
        currentFile_.isEmpty() ? std::string() : QFileInfo(currentFile_).completeBaseName().toStdString()));
    const QString path = QFileDialog::getSaveFileName(window_.widget, QString::fromUtf8(windowlogic::ExportTitle),
                                                      QDir(dialogFolder()).filePath(name),
                                                      filter(windowlogic::ResultsFilesName));
    if (!path.isEmpty())
        exportResults(withSuffix(path));
}

bool TimetableFiles::exportResults(const QString& path)
{
    // Without results this returns false and shows no message. An export leaves currentFile_ and
    // the saved mark alone.
    const std::optional<std::string> csv = window_.resultsCsv();
    return csv && saveWhole(path, *csv);
}

bool TimetableFiles::saveWhole(const QString& path, const std::string& bytes)
{
    // Checked before writing, because afterwards a file could exist that was not there before, and
    // the error text depends on it.
    const bool hadFile = QFileInfo::exists(path);
    const auto fault = timetablefile::saveWhole(localPath(path), bytes, writeChunk_);
    if (!fault)
        return true;
    showFileError(QString::fromStdString(
        windowlogic::saveFailedText(QFileInfo(path).fileName().toStdString(), fault->what, hadFile)));
    return false;
}
