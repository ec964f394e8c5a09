#include "MexicoCli.h"

#include "pairing/DefaultTimetable.h"
#include "pairing/MemoryWindow.h"
#include "pairing/WaitMatrices.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <variant>

namespace {

using namespace pairing;

QStringList splitCells(const QString& cells)
{
    return cells.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

void writeTimetableRow(TextGrid& grid, const QStringList& cells)
{
    for (int col = 0; col < std::min<int>(cells.size(), grid.colCount()); ++col)
        grid.setCell(col, 1, cells[col].toStdString());
}

QString cellText(const TextGrid& grid, int col, int row)
{
    return QString::fromStdString(grid.cell(col, row)).trimmed();
}

// Prints rows 0..rows-1 and columns 0..cols-1 of a grid, each column right-aligned.
void printGrid(QTextStream& out, const TextGrid& grid, int cols, int rows)
{
    int width = 1;
    for (int col = 0; col < cols; ++col)
        for (int row = 0; row < rows; ++row)
            width = std::max<int>(width, cellText(grid, col, row).size());
    for (int row = 0; row < rows; ++row) {
        QStringList line;
        for (int col = 0; col < cols; ++col)
            line << cellText(grid, col, row).rightJustified(width);
        out << line.join(QLatin1Char(' ')) << '\n';
    }
}

void printText(QTextStream& out, const MemoryWindow& window, int n)
{
    out << "Матрица ожидания, мин (столбцы: рейсы Аккапулько-Мехико, строки: рейсы Мехико-Аккапулько)\n";
    printGrid(out, window.GridTW, n + 1, n + 1);
    out << "\nПары\n";
    printGrid(out, window.GridRez, 2, n + 1);
    out << "\nСуммарное время ожидания: " << QString::fromStdString(window.LabeledEdit.text()) << '\n';
}

QJsonObject resultJson(const MemoryWindow& window, const RunState& state, const RunSummary& summary)
{
    const int n = state.FlightCount;
    QJsonArray columns;
    QJsonArray waitMatrix;
    QJsonArray bestPairing;
    QJsonArray pairs;
    for (int i = 0; i < n; ++i) {
        columns.append(QString(QLatin1Char(ColumnLetter(summary.FirstColumn, n, i))));
        QJsonArray row;
        for (int c = 0; c < n; ++c)
            row.append(state.WaitMatrix[i][c]);
        waitMatrix.append(row);
        bestPairing.append(state.BestPairing[i]);
        pairs.append(QJsonArray{cellText(window.GridRez, 0, i + 1), cellText(window.GridRez, 1, i + 1)});
    }
    return QJsonObject{
        {"flightCount", n},
        {"firstColumn", summary.FirstColumn},
        {"columns", columns},
        {"waitMatrix", waitMatrix},
        {"diagonal", summary.diagonal},
        {"bestPairing", bestPairing},
        {"bestTotal", static_cast<qint64>(state.BestTotal)},
        {"pairs", pairs},
        {"total", QString::fromStdString(window.LabeledEdit.text())},
    };
}

const char* const Description =
    "Pairs the flights of the Mexico City - Acapulco shuttle into crew rotations, as the\n"
    "window's Start button does, and prints the waiting-time matrix, the pairs and the total.\n"
    "\n"
    "Without --ma and --am the built-in five-flight timetable is used. Otherwise both\n"
    "timetables come from the options: whitespace-separated departure hours, read exactly as\n"
    "the window reads its cells, with the decimal separator of the locale (LC_ALL/LC_NUMERIC;\n"
    "'.' under the C locale). Cells beyond the count are ignored; a missing cell is blank.\n"
    "\n"
    "Exit status: 0 results printed, 1 invalid timetable, 2 usage error.";

} // namespace

int runMexicoCli(const QStringList& arguments, const std::string& decimalSeparator, QTextStream& out,
                 QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(Description));
    const QCommandLineOption helpOption({"h", "help"}, "Show this help.");
    const QCommandLineOption maOption("ma", "Mexico City -> Acapulco departures, in hours.", "CELLS");
    const QCommandLineOption amOption("am", "Acapulco -> Mexico City departures, in hours.", "CELLS");
    const QCommandLineOption countOption(
        "count", "Number of flights per direction, 2..15 (default: the number of --ma cells).", "N");
    const QCommandLineOption jsonOption("json", "Print the results as one JSON object.");
    parser.addOptions({helpOption, maOption, amOption, countOption, jsonOption});

    const auto usageError = [&](const QString& why) {
        err << "mexico-cli: " << why << " (usage: mexico-cli [--ma CELLS --am CELLS] [--count N] [--json]; see --help)\n";
        return 2;
    };
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption)) {
        out << parser.helpText();
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError("unexpected argument " + parser.positionalArguments().first());

    MemoryWindow window;
    labelGrids(window.GridMA, window.GridAM, window.GridRez);
    const bool ownTimetable = parser.isSet(maOption) || parser.isSet(amOption);
    std::optional<int> count;
    if (ownTimetable) {
        const QStringList ma = splitCells(parser.value(maOption));
        writeTimetableRow(window.GridMA, ma);
        writeTimetableRow(window.GridAM, splitCells(parser.value(amOption)));
        count = ma.size();
    } else {
        loadDefaultTimetable(window.EditKol, window.GridMA, window.GridAM, decimalSeparator);
    }
    if (parser.isSet(countOption)) {
        bool isNumber = false;
        count = parser.value(countOption).toInt(&isNumber);
        if (!isNumber)
            return usageError("the count must be an integer from 2 to 15");
    }
    if (count) {
        if (*count < MinFlights || *count > MaxFlights)
            return usageError(QString("the count must be an integer from 2 to 15, not %1").arg(*count));
        window.EditKol.setText(std::to_string(*count));
    }

    RunState state;
    RunControls controls = window.controls(decimalSeparator);
    const RunOutcome outcome = BtnStartClick(state, controls);
    const auto* summary = std::get_if<RunSummary>(&outcome);
    if (!summary) {
        err << QString::fromUtf8(InvalidTimetableText).trimmed() << '\n';
        return 1;
    }
    if (parser.isSet(jsonOption))
        out << QJsonDocument(resultJson(window, state, *summary)).toJson(QJsonDocument::Compact) << '\n';
    else
        printText(out, window, state.FlightCount);
    return 0;
}
