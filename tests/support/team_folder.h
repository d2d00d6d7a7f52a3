#pragma once
// Files for tests: whole files read and written, folder listings, and a temporary team folder.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDirIterator>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <string>

namespace kv::test {

// The file's bytes; empty when it cannot be read.
inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file; false when it cannot be written.
inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The names in a folder, hidden ones included, in name order, one blank between (readable in a
// failure).
inline std::string entriesOf(const QString& folder) {
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)
        .join(QLatin1Char(' '))
        .toStdString();
}

// Every entry below a folder (hidden ones too) with its bytes, or where a link leads.
inline std::map<std::string, std::string> snapshot(const QString& folder) {
    std::map<std::string, std::string> all;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const std::string name = QDir(folder).relativeFilePath(entry.filePath()).toStdString();
        if (entry.isSymLink())
            all[name] = "-> " + entry.symLinkTarget().toStdString();
        else if (entry.isDir())
            all[name] = "/";
        else
            all[name] = readFile(entry.filePath()).toStdString();
    }
    return all;
}

class TeamFolder {
public:
    TeamFolder() : path_(dir_.path() + "/") {}
    // The folder path, ending in "/" as TeamFolder does.
    const QString& path() const { return path_; }
    QString file(const QString& name) const { return path_ + name; }
    void write(const QString& name, const QByteArray& bytes) const { writeFile(file(name), bytes); }
    QByteArray read(const QString& name) const { return readFile(file(name)); }
    bool exists(const QString& name) const { return QFile::exists(file(name)); }
    QStringList entries() const { return QDir(path_).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

private:
    QTemporaryDir dir_;
    QString path_;
};

// Folders of their own under one temporary root ("program/Tigers", "stick/Tigers").
struct Folders {
    QTemporaryDir root;
    QString path(const QString& relative) const { return root.filePath(relative); }
    // Writes a file, making its folder.
    void write(const QString& relative, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(path(relative)).path());
        ASSERT_TRUE(writeFile(path(relative), bytes)) << relative.toStdString();
    }
    void mkdir(const QString& relative) const { ASSERT_TRUE(QDir().mkpath(path(relative))); }
};

template <class R>
QByteArray bytesOf(const R& r) {
    return QByteArray(reinterpret_cast<const char*>(r.bytes.data()), static_cast<qsizetype>(R::Length));
}

}  // namespace kv::test
