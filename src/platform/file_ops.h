#pragma once
// Copying and removing files: a team folder's files for backup and restore, and single files.
// Every delete and copy of the program goes through FileOps, so tests can make one fail.
#include <QString>
#include <QStringList>

#include "platform/places.h"

namespace kv {

struct FolderCopyResult {
    bool ok = false;
    QStringList copied;  // file names copied, in order
    QString failedFile;  // the file that could not be copied (empty when the folder itself failed)
    QString error;       // what went wrong, for the log; empty on success
    explicit operator bool() const { return ok; }
};

class FileOps {
public:
    virtual ~FileOps() = default;

    // Copies the plain files of a folder (not hidden ones, not subfolders), in name order, into
    // another folder, which is created when missing. pattern ("*.dax", any letter case) limits
    // which files; empty copies all. Files of the same name are replaced; other files there stay.
    // Stops at the first failure; the source is never changed.
    virtual FolderCopyResult copyFolder(const QString& from, const QString& to, const QString& pattern = QString()) = 0;

    // Copies one file over another, as copyFileReplacing does.
    virtual bool copyFile(const QString& from, const QString& to) = 0;

    // Removes a file. True when none is left at the path: a file already missing counts as removed.
    virtual bool removeFile(const QString& path) = 0;

    // Removes a folder that holds nothing. False while anything is left in it.
    virtual bool removeEmptyFolder(const QString& path) = 0;

    // Moves a file to another name on the same volume in one step, replacing a file there.
    // False, with both left as they were, when it cannot (another volume included).
    virtual bool moveFile(const QString& from, const QString& to) = 0;

    // The places a folder may be chosen from, the home folder first (mountedPlaces).
    virtual QList<Place> places() = 0;

    // Why the last removeFile or removeEmptyFolder that failed did, in the system's words
    // ("Permission denied").
    virtual QString lastError() const = 0;
};

// The files copyFolder takes, in name order.
QStringList folderFiles(const QString& folder, const QString& pattern = QString());

// Copies one file over another. The new file is written beside the target and renamed over it
// only when complete, so a failed copy (full disk) leaves the target as it was.
bool copyFileReplacing(const QString& from, const QString& to, QString* error = nullptr);

class LocalFileOps final : public FileOps {
public:
    FolderCopyResult copyFolder(const QString& from, const QString& to, const QString& pattern = QString()) override;
    bool copyFile(const QString& from, const QString& to) override;
    bool removeFile(const QString& path) override;
    bool removeEmptyFolder(const QString& path) override;
    bool moveFile(const QString& from, const QString& to) override;
    QList<Place> places() override { return mountedPlaces(); }

    QString lastError() const override { return lastError_; }

private:
    QString lastError_;
};

}  // namespace kv
