#pragma once
// Copying and removing single files. Every delete and copy of the program outside the record
// writes goes through FileOps, so tests can make one fail; the file layer does each (its gate
// refuses where a second name holds the place).
#include <QString>
#include <QStringList>

#include "platform/places.h"

namespace kv {

class FileOps {
public:
    virtual ~FileOps() = default;

    // Copies one file over another (copyFileAtomic): the target is replaced whole or left as it
    // was, and a link there is written through, as the record saves do.
    virtual bool copyFile(const QString& from, const QString& to) = 0;

    // Removes a file. True when none is left at the path: a file already missing counts as removed.
    virtual bool removeFile(const QString& path) = 0;

    // Removes a folder that holds nothing. False while anything is left in it.
    virtual bool removeEmptyFolder(const QString& path) = 0;

    // The places a folder may be chosen from, the home folder first (mountedPlaces).
    virtual QList<Place> places() = 0;

    // Why the last copyFile, removeFile or removeEmptyFolder that failed did, in the system's
    // words ("Permission denied"), or in the words of the finding that holds the place.
    virtual QString lastError() const = 0;
};

class LocalFileOps final : public FileOps {
public:
    bool copyFile(const QString& from, const QString& to) override;
    bool removeFile(const QString& path) override;
    bool removeEmptyFolder(const QString& path) override;
    QList<Place> places() override { return mountedPlaces(); }

    QString lastError() const override { return lastError_; }

private:
    QString lastError_;
};

}  // namespace kv
