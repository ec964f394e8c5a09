#pragma once

// The texts both windows show the user about the timetable being edited, its files and its
// results, and the names of undo's steps.

#include <string>
#include <string_view>

namespace windowlogic {

// Said while the results shown belong to another timetable.
inline constexpr const char* StaleResultsText = "Результаты относятся к прежнему расписанию — нажмите Start";

// Said at once when the timetable changes during the planner's Improve, which stops then.
inline constexpr const char* ImproveStoppedText = "Расписание изменилось — поиск остановлен: нажмите Improve снова";

// The caption of the question before unsaved changes are lost and of the files' error boxes.
inline constexpr const char* TimetableCaption = "Расписание";
// The question: Save, Don't save or Cancel.
inline constexpr const char* UnsavedQuestion = "Расписание изменено. Сохранить изменения?";
inline constexpr const char* SaveButton = "Сохранить";
inline constexpr const char* DontSaveButton = "Не сохранять";
inline constexpr const char* CancelButton = "Отмена";

// The file dialogs' titles and the names they propose.
inline constexpr const char* OpenTitle = "Открыть расписание";
inline constexpr const char* SaveTitle = "Сохранить расписание";
inline constexpr const char* ExportTitle = "Экспорт результатов";
inline constexpr const char* NewTimetableName = "расписание.csv";
inline constexpr const char* TimetableFilesName = "Расписания CSV";
inline constexpr const char* ResultsFilesName = "Результаты CSV";
inline constexpr const char* AllFilesName = "Все файлы";

// Undo's steps.
inline constexpr const char* EditStep = "Правка расписания";
inline constexpr const char* CountStep = "Количество рейсов";
inline constexpr const char* PasteStep = "Вставка";
inline constexpr const char* OpenStep = "Открытие файла";
inline constexpr const char* DefaultStep = "Default";
inline constexpr const char* ResetStep = "Reset";

// What a screen reader calls the result grids and the status line while it is empty.
inline constexpr const char* MatrixName = "Матрица ожидания";
inline constexpr const char* PairsName = "Пары";
inline constexpr const char* StatusLineName = "Строка состояния";

// A timetable cell as a screen reader names it, by its timetable and its flight's header:
// "Мехико-Аккапулько, рейс 3", "Аккапулько-Мехико, рейс b". Precondition: 0 <= col < 15.
std::string timetableCellName(bool mexicoAcapulco, int col);

// "1 строка", "3 строки", "5 строк": `count` with the Russian form its number takes.
std::string counted(int count, const char* one, const char* few, const char* many);

// The window's title: "Расписание", with " — name" once a file is open or saved.
std::string windowTitle(std::string_view fileName);

// The name Export proposes: "результаты.csv", or "<timetable>-результаты.csv" beside an open
// timetable file whose name without its extension is `timetableStem`, so that the results never
// invite overwriting the timetable.
std::string resultsFileName(std::string_view timetableStem);

// Why a save may not go ahead: the file has the read-only attribute.
inline constexpr const char* ReadOnlyReason = "файл только для чтения";

// Why a save failed: "Не удалось сохранить «name»: reason.", and that the old file is untouched
// when there was one.
std::string saveFailedText(std::string_view fileName, std::string_view reason, bool hadFile);

} // namespace windowlogic
