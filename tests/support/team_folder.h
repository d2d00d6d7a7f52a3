#pragma once
// A temporary team folder for tests, with helpers to put bytes in and read them back.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace kv::test {

class TeamFolder {
public:
    TeamFolder() : path_(dir_.path() + "/") {}
    // The folder path, ending in "/" as TeamFolder does.
    const QString& path() const { return path_; }
    QString file(const QString& name) const { return path_ + name; }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(file(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool exists(const QString& name) const { return QFile::exists(file(name)); }
    QStringList entries() const { return QDir(path_).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

private:
    QTemporaryDir dir_;
    QString path_;
};

template <class R>
QByteArray bytesOf(const R& r) {
    return QByteArray(reinterpret_cast<const char*>(r.bytes.data()), static_cast<qsizetype>(R::Length));
}

}  // namespace kv::test
