// Timetable files, export and print: nothing lost, nothing opened that is not a timetable.

#include "WindowFixture.h"

#include "FullDisk.h"

#include <QFileDialog>

namespace {

using namespace windowtest;

// A timetable survives Save, changes and Open exactly; the title shows the file and the mark.
TEST_F(WindowTest, SaveAndOpenTimetableFiles)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("work.csv");
    setTimetable("7", {"6", " ", "x", "7.5", "", "'quoted", "1,2", QString(70, '9')}, {"5.5", "9"});
    EXPECT_TRUE(form.isWindowModified()); // edits since start-up count
    ASSERT_TRUE(form.files().saveFile(path));
    EXPECT_FALSE(form.isWindowModified());
    EXPECT_TRUE(form.windowTitle().contains("work.csv"));
    const QStringList typed = qStrings(std::vector<std::string>{"6", " ", "x", "7.5", "", "'quoted", "1,2"});

    Reset->trigger();
    EXPECT_TRUE(form.isWindowModified());
    ASSERT_TRUE(form.files().openFile(path)); // the question before opening belongs to the menu command
    EXPECT_EQ(EditKol->text(), "7");
    for (int col = 0; col < typed.size(); ++col)
        EXPECT_EQ(GridMA->cell(col, 1), typed[col]) << col;
    EXPECT_EQ(GridAM->cell(1, 1), "9");
    EXPECT_EQ(GridAM->cell(2, 1), "15");
    // A cell longer than a window cell holds is saved whole and opens cut, as the status line says.
    EXPECT_EQ(GridMA->cell(7, 1), QString(63, '9') + QString::fromUtf8("…"));
    EXPECT_EQ(statusLine()->text(), QString::fromUtf8("Длинные ячейки обрезаны до 64 знаков: 1 ячейка"));
    EXPECT_FALSE(form.isWindowModified());
    Undo->trigger(); // opening is one step of undo
    EXPECT_EQ(GridMA->cell(2, 1), "11.5");
    EXPECT_TRUE(form.isWindowModified());

    // A save that cannot be made says why and changes nothing.
    MessageCatcher failure;
    EXPECT_FALSE(form.files().saveFile(folder.filePath("missing/folder/x.csv")));
    EXPECT_TRUE(failure.seen);
    EXPECT_TRUE(failure.text.contains("x.csv"));
    EXPECT_EQ(form.files().currentFile(), QFileInfo(path).absoluteFilePath());
}

// A save that fails partway (a full disk) keeps the old file whole, says why, keeps the mark,
// and so Exit still asks; without a previous file it claims none was kept.
TEST_F(WindowTest, FailedSavesLoseNothing)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("work.csv");
    ASSERT_TRUE(form.files().saveFile(path));
    const auto savedBytes = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = savedBytes();
    GridMA->setCell(0, 1, "8");
    GridMA->edited();
    ASSERT_TRUE(form.isWindowModified());

    // Room for the first 20 bytes only, as on a nearly full disk.
    form.files().setWriteChunk(diskWithRoomFor(20));
    {
        MessageCatcher failure;
        EXPECT_FALSE(form.files().saveClick());
        EXPECT_TRUE(failure.text.contains(QString::fromUtf8("на диске нет места"))) << failure.text.toStdString();
        EXPECT_TRUE(failure.text.contains(QString::fromUtf8("Прежний файл не изменён")));
    }
    EXPECT_EQ(savedBytes(), before);
    EXPECT_TRUE(form.isWindowModified());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"work.csv"});
    {
        MessageCatcher failure;
        EXPECT_FALSE(form.files().saveFile(folder.filePath("new.csv")));
        EXPECT_TRUE(failure.seen);
        EXPECT_FALSE(failure.text.contains(QString::fromUtf8("Прежний файл"))) << failure.text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder.filePath("new.csv")));
    }
    {
        MessageCatcher question(QMessageBox::Cancel);
        Exit->trigger();
        EXPECT_TRUE(question.seen);
    }
    form.files().setWriteChunk({});
    EXPECT_TRUE(form.files().saveClick());
    EXPECT_FALSE(form.isWindowModified());
}

// The same on a real, full file system: a small tmpfs (mounting it needs root).
TEST_F(WindowTest, SaveOntoARealFullDisk)
{
    const QTemporaryDir folder;
    const QByteArray disk = QFile::encodeName(folder.path());
    if (::mount("tmpfs", disk.constData(), "tmpfs", 0, "size=8k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (error " << errno << ")";
    const std::unique_ptr<const char, void (*)(const char*)> unmount(disk.constData(), [](const char* at) { ::umount(at); });
    const QString path = folder.filePath("work.csv");
    ASSERT_TRUE(form.files().saveFile(path));
    QFile filler(folder.filePath("filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    while (filler.write(QByteArray(512, 'f')) > 0) {
    }
    filler.close();
    GridMA->setCell(0, 1, "8");
    GridMA->edited();
    MessageCatcher failure;
    EXPECT_FALSE(form.files().saveClick());
    EXPECT_TRUE(failure.text.contains(QString::fromUtf8("на диске нет места"))) << failure.text.toStdString();
    EXPECT_TRUE(form.isWindowModified());
    ASSERT_TRUE(form.files().openFile(path)); // the previous file is whole and opens
    EXPECT_EQ(GridMA->cell(0, 1), "6");
}

// Bad files are refused with a message naming the file and the line; nothing changes.
TEST_F(WindowTest, BadFilesChangeNothing)
{
    clickStart();
    const QTemporaryDir folder;
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    const Case cases[] = {
        {"notes.csv", "shopping list\nmilk,eggs\n", "строка 1"},
        {"wide.csv", QString::fromUtf8("Количество рейсов,5\nМехико-Аккапулько,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n").toUtf8(), "строка 2"},
        {"count.csv", QString::fromUtf8("Количество рейсов,40\n").toUtf8(), "строка 1"},
        {"latin1.csv", "Количество рейсов,5\n\xE9\n", "строка 2"},
        {"binary.csv", QByteArray("\x7F" "ELF\0\0\1", 7), "строка 1"},
        {"huge.csv", QByteArray((1 << 20) + 10, '1'), "1 МиБ"},
    };
    const QString before = GridMA->cell(0, 1) + EditKol->text() + GridTW->cell(1, 1) + LabeledEdit->text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(folder.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        MessageCatcher message;
        EXPECT_FALSE(form.files().openFile(file.fileName()));
        EXPECT_TRUE(message.seen);
        EXPECT_TRUE(message.text.contains(c.name)) << message.text.toStdString();
        EXPECT_TRUE(message.text.contains(QString::fromUtf8(c.says))) << message.text.toStdString();
        EXPECT_EQ(GridMA->cell(0, 1) + EditKol->text() + GridTW->cell(1, 1) + LabeledEdit->text(), before);
    }
    // Faults of the file system, said in Russian with the file's name.
    QFile(folder.filePath("empty.csv")).open(QIODevice::WriteOnly);
    QDir(folder.path()).mkdir("folder.csv");
    const std::pair<const char*, const char*> faults[] = {
        {"nowhere.csv", "файл не найден"}, {"empty.csv", "файл пуст"}, {"folder.csv", "это папка, а не файл"}};
    for (const auto& [name, says] : faults) {
        MessageCatcher refused;
        EXPECT_FALSE(form.files().openFile(folder.filePath(name)));
        EXPECT_EQ(refused.text, QString::fromUtf8("Не удаётся открыть «%1»: %2").arg(name, QString::fromUtf8(says)));
    }

    // A named pipe is refused at once rather than waited on; so is a folder.
    const QString pipe = folder.filePath("pipe.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& path : {pipe, folder.path()}) {
        MessageCatcher refused;
        EXPECT_FALSE(form.files().openFile(path));
        EXPECT_TRUE(refused.text.contains(QFileInfo(path).fileName())) << refused.text.toStdString();
    }
}

// Exit and Open ask before unsaved changes are lost; Cancel keeps everything, Discard goes on.
TEST_F(WindowTest, UnsavedChangesAreNeverLostWithoutAQuestion)
{
    GridMA->setCell(0, 1, "8");
    GridMA->edited();
    ASSERT_TRUE(form.isWindowModified());
    {
        MessageCatcher question(QMessageBox::Cancel);
        Exit->trigger();
        EXPECT_TRUE(question.seen);
        EXPECT_EQ(question.buttons.size(), 3);
        // Qt's standard buttons speak Russian like the question, whatever the system's language.
        QStringList captions = question.buttonTexts;
        captions.sort();
        EXPECT_EQ(captions, (QStringList{QString::fromUtf8("Не сохранять"), QString::fromUtf8("Отмена"),
                                         QString::fromUtf8("Сохранить")}));
        EXPECT_TRUE(form.isVisible());
    }
    {
        MessageCatcher question(QMessageBox::Cancel);
        Open->trigger(); // cancelled before any file dialog
        EXPECT_TRUE(question.seen);
        EXPECT_EQ(GridMA->cell(0, 1), "8");
    }
    MessageCatcher question(QMessageBox::Discard);
    form.close();
    EXPECT_TRUE(question.seen);
    EXPECT_FALSE(form.isVisible());
}

// A file dropped on the window opens, as `mexico FILE` does at start-up.
TEST_F(WindowTest, DroppedFileOpens)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("dropped.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString::fromUtf8("Количество рейсов,3\nМехико-Аккапулько,18.5,19,20.5\nАккапулько-Мехико,7.5,10.5,22\n").toUtf8());
    file.close();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    EXPECT_EQ(EditKol->text(), "3");
    EXPECT_EQ(GridMA->cell(0, 1), "18.5");
    EXPECT_TRUE(form.windowTitle().contains("dropped.csv"));
}

// Export and Print follow the results shown: off before a run and after a refused one, on
// after Reset; the printed page holds the timetables, the matrix, the pairs and the total.
TEST_F(WindowTest, ExportAndPrintTheResults)
{
    EXPECT_FALSE(ExportResults->isEnabled());
    EXPECT_FALSE(Print->isEnabled());
    clickStart();
    Reset->trigger();
    EXPECT_TRUE(ExportResults->isEnabled());
    EXPECT_TRUE(Print->isEnabled());

    const QTemporaryDir folder;
    ASSERT_TRUE(form.files().exportResults(folder.filePath("results.csv")));
    QFile exported(folder.filePath("results.csv"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(exported.readAll());
    EXPECT_TRUE(csv.startsWith(QString::fromUtf8("\"Матрица ожидания, мин\",1,2,3,4,5\r\nd,270,240,840,1050,1380")));
    EXPECT_TRUE(csv.contains(QString::fromUtf8("Суммарное время ожидания,2010=33 часа(ов)")));

    const auto printed = [&] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath("page.pdf"));
        form.printResults(printer);
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", folder.filePath("page.pdf"), "-"});
        EXPECT_TRUE(pdftotext.waitForFinished(20000));
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    };
    const QString page = printed();
    for (const char* text : {"Расписание Мехико-Аккапулько", "24.5", "Матрица ожидания", "1380", "Отпр", "Возвр",
                             "2010=33 часа(ов)", "Экипаж из Мехико"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n" << page.toStdString();
    EXPECT_FALSE(page.contains(QString::fromUtf8("Минимально возможное")));

    // A total that is not the smallest says so on paper and in the export, as on screen.
    setTimetable("4", {"8", "12", "16", "20"}, {"7", "11", "15", "19"});
    clickStart();
    const QString note = QString::fromUtf8("Минимально возможное: 2880=48 часа(ов)");
    EXPECT_TRUE(printed().contains(note));
    ASSERT_TRUE(form.files().exportResults(folder.filePath("larger.csv")));
    QFile larger(folder.filePath("larger.csv"));
    ASSERT_TRUE(larger.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(larger.readAll())
                    .endsWith(QString::fromUtf8("Суммарное время ожидания,3000=50 часа(ов)\r\n") + note +
                              QString::fromUtf8("\r\n\"Суммарное время ожидания, мин\",3000\r\n")));

    setTimetable("5", {"x"}, {});
    MessageCatcher message;
    clickStart();
    EXPECT_FALSE(ExportResults->isEnabled());
    EXPECT_FALSE(Print->isEnabled());
}

// Export results offers a file of its own kind and name, never the timetable's.
TEST_F(WindowTest, ExportDialogNamesResultsApart)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(form.files().saveFile(folder.filePath("work.csv")));
    clickStart();
    QStringList filters;
    QStringList offered;
    QTimer::singleShot(0, &form, [&] {
        for (int tries = 0; tries < 100 && !QApplication::activeModalWidget(); ++tries)
            QTest::qWait(10);
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            filters = dialog->nameFilters();
            offered = dialog->selectedFiles();
            dialog->reject();
        }
    });
    ExportResults->trigger();
    EXPECT_TRUE(filters.value(0).startsWith(QString::fromUtf8("Результаты CSV"))) << filters.join(';').toStdString();
    EXPECT_EQ(QFileInfo(offered.value(0)).fileName(), QString::fromUtf8("work-результаты.csv"));
}

} // namespace
