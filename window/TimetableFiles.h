#pragma once

#include "TimetableHistory.h"

#include "timetablefile/LocalFiles.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QMimeData;
class QWidget;

// The window's files: opening and saving timetables, exporting the results, the
// title with the file's name and the modified mark, and the question before unsaved changes are
// lost. Each command that fails says why in a message box and changes nothing.
class TimetableFiles : public QObject {
    Q_OBJECT

public:
    // What the commands act on: the window (dialogs' owner and title), its undo history (whose
    // recorded timetable is what is saved), the decimal separator its cells are typed with, and
    // the results as CSV (nothing before a run).
    struct Window {
        QWidget* widget;
        TimetableHistory* history;
        std::function<std::string()> decimalSeparator;
        std::function<std::optional<std::string>()> resultsCsv;
    };
    TimetableFiles(Window window, QObject* parent);

    // The timetable file last opened or saved; empty before either.
    const QString& currentFile() const { return currentFile_; }
    // Whether the timetables differ from that file (or from start-up).
    bool isModified() const;
    // Asks Save / Discard / Cancel when they do; true when the caller may go on.
    bool maybeSave();
    // The local file a drop brings, or empty.
    static QString droppedFile(const QMimeData* data);

    // How saves write to the disk: the system's write() unless a test makes writes fail.
    void setWriteChunk(timetablefile::WriteChunk write) { writeChunk_ = std::move(write); }

public slots:
    void openClick();
    bool saveClick();
    bool saveAsClick();
    void exportResultsClick();
    bool openFile(const QString& path);
    bool saveFile(const QString& path);
    bool exportResults(const QString& path);
    // The state from which changes count as unsaved: start-up.
    void markSaved();
    void updateTitle();

signals:
    // What the window's status bar should say about a file just opened (cells cut to fit).
    void said(const QString& text);

private:
    bool saveWhole(const QString& path, const std::string& bytes);
    void showFileError(const QString& text);
    QString dialogFolder() const;

    Window window_;
    QString currentFile_;
    timetablefile::WriteChunk writeChunk_;
};
