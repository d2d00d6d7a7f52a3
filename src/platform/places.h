#pragma once
// The places a folder can be chosen from (the home folder and the mounted volumes), whether a
// place can be used now, and whether two paths are one folder. Qt Core only.
#include <QList>
#include <QString>

namespace kv {

struct Place {
    QString name;  // as a list shows it
    QString path;  // its top folder, without a "/" at the end (but "/" itself)
};

// The home folder first, then the file system's root, then every other mounted volume that holds
// files (disks, removable media, network shares), by path. Pseudo file systems and mounts of
// single files are left out.
QList<Place> mountedPlaces();

// The place holding a folder: the one with the longest path that is the folder or lies above it;
// -1 when none does.
qsizetype placeIndexOf(const QList<Place>& places, const QString& folder);

// Whether the folder can be listed now: it exists, may be read and entered, and its volume is
// mounted and ready. A removed stick's folder is not.
bool placeReady(const QString& path);

// Whether two paths lead to one folder, through links, bind mounts or another spelling. False
// when either does not exist.
bool sameFolder(const QString& a, const QString& b);

}  // namespace kv
