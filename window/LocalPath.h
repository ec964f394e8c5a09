#pragma once

#include <QFile>
#include <QString>

#include <filesystem>

// A path the user chose in a dialog, as the file system names it.
inline std::filesystem::path localPath(const QString& path)
{
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}
