#include "TimetableFiles.h"

#include "LocalPath.h"

#include "timetablefile/TimetableFile.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

#include <new>
#include <variant>

namespace {

const char* const TimetableFilter = "Расписания CSV (*.csv);;Все файлы (*)";
const char* const ResultsFilter = "Результаты CSV (*.csv);;Все файлы (*)";

QString withSuffix(QString path)
{
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    return path;
}

} // namespace

TimetableFiles::TimetableFiles(Window window, QObject* parent) : QObject(parent), window_(std::move(window))
{
    connect(window_.history, &TimetableHistory::recordedChanged, this, &TimetableFiles::updateTitle);
}

QString TimetableFiles::droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return {};
    return data->urls().first().toLocalFile();
}

bool TimetableFiles::isModified() const
{
    return window_.history->recorded() != saved_;
}

void TimetableFiles::markSaved()
{
    saved_ = window_.history->recorded();
    updateTitle();
}

void TimetableFiles::updateTitle()
{
    const QString name = currentFile_.isEmpty() ? QString() : QFileInfo(currentFile_).fileName();
    window_.widget->setWindowTitle(QString::fromUtf8("Расписание") +
                                   (name.isEmpty() ? QString() : QString::fromUtf8(" — ") + name) + QStringLiteral("[*]"));
    window_.widget->setWindowModified(isModified());
}

bool TimetableFiles::maybeSave()
{
    if (!isModified())
        return true;
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8("Расписание"),
                    QString::fromUtf8("Расписание изменено. Сохранить изменения?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window_.widget);
    box.setDefaultButton(QMessageBox::Save);
    // Qt's Russian "Отклонить" (reject) would not say what happens to the changes.
    box.button(QMessageBox::Discard)->setText(QString::fromUtf8("Не сохранять"));
    switch (box.exec()) {
    case QMessageBox::Save:
        return saveClick();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void TimetableFiles::showFileError(const QString& text)
{
    QMessageBox::warning(window_.widget, QString::fromUtf8("Расписание"), text);
}

QString TimetableFiles::dialogFolder() const
{
    return currentFile_.isEmpty() ? QDir::homePath() : QFileInfo(currentFile_).absolutePath();
}

void TimetableFiles::openClick()
{
    if (!maybeSave())
        return;
    const QString path = QFileDialog::getOpenFileName(window_.widget, QString::fromUtf8("Открыть расписание"),
                                                      dialogFolder(), QString::fromUtf8(TimetableFilter));
    if (!path.isEmpty())
        openFile(path);
}

bool TimetableFiles::openFile(const QString& path)
{
    const std::string name = QFileInfo(path).fileName().toStdString();
    std::variant<pairing::TypedTimetable, timetablefile::FileError> opened;
    try {
        // A file over the limit is refused by its size alone; reading one byte more shows it.
        auto bytes = timetablefile::readFileBytes(localPath(path), timetablefile::MaxFileBytes);
        if (const auto* error = std::get_if<timetablefile::FileError>(&bytes))
            opened = *error;
        else
            opened = timetablefile::readTimetable(std::get<std::string>(bytes), window_.decimalSeparator());
    } catch (const std::bad_alloc&) {
        opened = timetablefile::FileError{0, "недостаточно памяти", timetablefile::FileError::OutOfMemory};
    }
    if (const auto* error = std::get_if<timetablefile::FileError>(&opened)) {
        showFileError(QString::fromStdString(timetablefile::describe(*error, name)));
        return false;
    }
    // Opening is one step of undo, like any other change to the timetables.
    window_.history->replace(std::get<pairing::TypedTimetable>(opened), QString::fromUtf8("Открытие файла"));
    currentFile_ = QFileInfo(path).absoluteFilePath();
    markSaved();
    return true;
}

bool TimetableFiles::saveClick()
{
    return currentFile_.isEmpty() ? saveAsClick() : saveFile(currentFile_);
}

bool TimetableFiles::saveAsClick()
{
    const QString suggested =
        currentFile_.isEmpty() ? QDir(dialogFolder()).filePath(QString::fromUtf8("расписание.csv")) : currentFile_;
    const QString path = QFileDialog::getSaveFileName(window_.widget, QString::fromUtf8("Сохранить расписание"),
                                                      suggested, QString::fromUtf8(TimetableFilter));
    return !path.isEmpty() && saveFile(withSuffix(path));
}

bool TimetableFiles::saveFile(const QString& path)
{
    window_.history->record(QString::fromUtf8("Правка расписания")); // whatever was not recorded yet
    const pairing::TypedTimetable typed = window_.history->recorded();
    if (!saveWhole(path, timetablefile::writeTimetable(typed, window_.decimalSeparator())))
        return false;
    currentFile_ = QFileInfo(path).absoluteFilePath();
    saved_ = typed;
    updateTitle();
    return true;
}

void TimetableFiles::exportResultsClick()
{
    if (!window_.resultsCsv())
        return;
    // A name of its own, so that the results never invite overwriting the timetable.
    const QString name = currentFile_.isEmpty()
                             ? QString::fromUtf8("результаты.csv")
                             : QFileInfo(currentFile_).completeBaseName() + QString::fromUtf8("-результаты.csv");
    const QString path = QFileDialog::getSaveFileName(window_.widget, QString::fromUtf8("Экспорт результатов"),
                                                      QDir(dialogFolder()).filePath(name),
                                                      QString::fromUtf8(ResultsFilter));
    if (!path.isEmpty())
        exportResults(withSuffix(path));
}

bool TimetableFiles::exportResults(const QString& path)
{
    const std::optional<std::string> csv = window_.resultsCsv();
    return csv && saveWhole(path, *csv);
}

bool TimetableFiles::saveWhole(const QString& path, const std::string& bytes)
{
    const bool hadFile = QFileInfo::exists(path);
    const auto fault = timetablefile::saveWhole(localPath(path), bytes, writeChunk_);
    if (!fault)
        return true;
    QString text = QString::fromUtf8("Не удалось сохранить «%1»: %2.")
                       .arg(QFileInfo(path).fileName(), QString::fromStdString(fault->what));
    if (hadFile)
        text += QString::fromUtf8(" Прежний файл не изменён.");
    showFileError(text);
    return false;
}
