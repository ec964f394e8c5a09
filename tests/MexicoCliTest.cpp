#include "MexicoCli.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

struct CliResult {
    int status;
    QString out;
    QString err;
    QJsonObject json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
};

CliResult runCli(QStringList arguments, const std::string& separator = ".")
{
    arguments.prepend("mexico-cli");
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int status = runMexicoCli(arguments, separator, outStream, errStream);
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}

QJsonArray numbers(std::initializer_list<int> values)
{
    QJsonArray array;
    for (int v : values)
        array.append(v);
    return array;
}

TEST(MexicoCli, DefaultTimetableAsJson)
{
    const CliResult result = runCli({"--json"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QJsonObject json = result.json();
    EXPECT_EQ(json.keys(), (QStringList{"bestPairing", "bestTotal", "columns", "diagonal", "firstColumn",
                                        "flightCount", "pairs", "total", "waitMatrix"}));
    EXPECT_EQ(json["flightCount"].toInt(), 5);
    EXPECT_EQ(json["firstColumn"].toInt(), 3);
    EXPECT_EQ(json["columns"].toArray(), (QJsonArray{"d", "e", "a", "b", "c"}));
    EXPECT_EQ(json["waitMatrix"].toArray(), (QJsonArray{numbers({270, 780, 1110, 1200, 1440}),
                                                         numbers({240, 570, 900, 990, 1230}),
                                                         numbers({840, 510, 540, 630, 870}),
                                                         numbers({1050, 720, 330, 300, 660}),
                                                         numbers({1380, 1050, 720, 630, 330})}));
    EXPECT_TRUE(json["diagonal"].toBool());
    EXPECT_EQ(json["bestPairing"].toArray(), numbers({0, 1, 2, 3, 4}));
    EXPECT_EQ(json["bestTotal"].toInt(), 2010);
    EXPECT_EQ(json["pairs"].toArray(), (QJsonArray{QJsonArray{"d", "1"}, QJsonArray{"2", "e"}, QJsonArray{"3", "a"},
                                                    QJsonArray{"b", "4"}, QJsonArray{"5", "c"}}));
    EXPECT_EQ(json["total"].toString(), QString::fromUtf8("2010=33 часа(ов)"));
}

TEST(MexicoCli, GivenTimetablesAndCount)
{
    const CliResult search = runCli({"--json", "--ma", "18.5 19 20.5", "--am", "7.5  10.5\t22"});
    ASSERT_EQ(search.status, 0);
    EXPECT_FALSE(search.json()["diagonal"].toBool());
    EXPECT_EQ(search.json()["bestPairing"].toArray(), numbers({0, 2, 1}));
    EXPECT_EQ(search.json()["pairs"].toArray(),
              (QJsonArray{QJsonArray{"1", "a"}, QJsonArray{"2", "c"}, QJsonArray{"b", "3"}}));

    // Cells beyond the count are ignored, whatever they hold.
    const CliResult counted = runCli({"--json", "--count", "3", "--ma", "18.5 19 20.5 x", "--am", "7.5 10.5 22"});
    ASSERT_EQ(counted.status, 0);
    EXPECT_EQ(counted.json()["bestTotal"].toInt(), 1800);

    const CliResult comma = runCli({"--json", "--ma", "18,5 19 20,5", "--am", "7,5 10,5 22"}, ",");
    ASSERT_EQ(comma.status, 0);
    EXPECT_EQ(comma.json()["total"].toString(), QString::fromUtf8("1800=30 часа(ов)"));
}

TEST(MexicoCli, FifteenFlightsOnTheSearchPathAnswerAtOnce)
{
    // Row 0 waits 400 in Mexico City for its second column but 1050 in Acapulco: the search runs.
    const CliResult result = runCli({"--json", "--ma", "6 6.5 7 7.5 8 9 10 11 12 13 14 15 16 17 18",
                                     "--am", "1 2 3 4 5 6.5 7.5 8.5 9.5 10.5 11.5 12.5 13.5 14.5 15.5"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_FALSE(result.json()["diagonal"].toBool());
    EXPECT_EQ(result.json()["pairs"].toArray().size(), 15);
}

TEST(MexicoCli, InvalidTimetableAndUsageErrors)
{
    const CliResult invalid = runCli({"--ma", "6 x", "--am", "5 9"});
    EXPECT_EQ(invalid.status, 1);
    EXPECT_EQ(invalid.err, QString::fromUtf8("Введено некорректное расписание\n"));
    EXPECT_TRUE(invalid.out.isEmpty());

    EXPECT_EQ(runCli({"--ma", "6 7", "--count", "3", "--am", "5 9"}).status, 1); // a missing cell is blank

    for (const QStringList& usage : {QStringList{"--bogus"}, QStringList{"--count", "1"}, QStringList{"--count", "16"},
                                     QStringList{"--count", "two"}, QStringList{"--ma", "6", "--am", "5"},
                                     QStringList{"stray"}}) {
        const CliResult result = runCli(usage);
        EXPECT_EQ(result.status, 2) << usage.join(' ').toStdString();
        EXPECT_EQ(result.err.count('\n'), 1);
    }
    const CliResult help = runCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("--json"));
}

TEST(MexicoCli, TextOutputShowsTheGrids)
{
    const CliResult result = runCli({});
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.contains(QString::fromUtf8("2010=33 часа(ов)")));
    EXPECT_TRUE(result.out.contains("d  270  240  840 1050 1380"));
}

} // namespace
