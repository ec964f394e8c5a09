#pragma once

#include <QStringList>
#include <QTextStream>

#include <string>

// The command-line front end: runs one Start run on timetables given as arguments (or on the
// built-in default timetable) and prints what the window would show, as text or JSON.
// Returns the exit status: 0 done, 1 invalid timetable, 2 usage error.
int runMexicoCli(const QStringList& arguments, const std::string& decimalSeparator, QTextStream& out,
                 QTextStream& err);
