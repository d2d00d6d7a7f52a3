/*
 * Builds the list of places a folder can be picked from, and answers questions about paths.
 * mountedPlaces filters Qt's mounted volumes by root path, file system type and device, then sorts
 * what remains by path behind the home and root entries. placeIndexOf compares strings only, while
 * placeReady and sameFolder ask the file system itself.
 */
#include "platform/places.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <algorithm>

namespace kv {

namespace {

// Mounts that hold someone's files although no block device stands behind them.
bool isShareType(const QByteArray& type) {
    static const QSet<QByteArray> shares{"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs", "9p", "virtiofs"};
    return shares.contains(type);
}

// A root matches when it equals a prefix or lies beneath one: "/var/lib/docker" matches,
// "/var/library" does not, because the prefix must be followed by a slash.
bool isSystemMount(const QString& root) {
    for (const char* prefix : {"/boot", "/snap", "/var/snap", "/var/lib", "/proc", "/sys", "/dev", "/run/user"}) {
        const QString p = QLatin1String(prefix);
        if (root == p || root.startsWith(p + QLatin1Char('/'))) return true;
    }
    return false;
}

QString placeName(const QStorageInfo& volume) {
    const QString root = volume.rootPath();
    const QString shown = volume.displayName();
    // A volume named "Stick" at /media/stick shows as "Stick (/media/stick)"; with no name, or a
    // name equal to the root, only the root shows.
    return shown.isEmpty() || shown == root ? root : shown + QStringLiteral(" (") + root + QLatin1Char(')');
}

}  // namespace

QList<Place> mountedPlaces() {
    QList<Place> places;
    const QString home = QDir::cleanPath(QDir::homePath());
    places << Place{QStringLiteral("Home (") + home + QLatin1Char(')'), home};
    places << Place{QStringLiteral("File System (/)"), QStringLiteral("/")};

    QList<Place> volumes;
    // Seeded with "/" so the root volume, already listed as File System, is not listed twice.
    QSet<QString> seen{QStringLiteral("/")};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = QDir::cleanPath(volume.rootPath());
        if (!volume.isValid() || !volume.isReady() || seen.contains(root) || isSystemMount(root)) continue;
        const QByteArray type = volume.fileSystemType();
        // Apart from squashfs, which is always dropped, a volume passes only when its device lies
        // under /dev/ or its type is a share.
        if (type == "squashfs" || !(volume.device().startsWith("/dev/") || isShareType(type))) continue;
        if (!QFileInfo(root).isDir()) continue;  // a single file mounted over another
        seen << root;
        volumes << Place{placeName(volume), root};
    }
    std::sort(volumes.begin(), volumes.end(), [](const Place& a, const Place& b) { return a.path < b.path; });
    return places + volumes;
}

qsizetype placeIndexOf(const QList<Place>& places, const QString& folder) {
    const QString path = QDir::cleanPath(folder);
    qsizetype best = -1;
    for (qsizetype i = 0; i < places.size(); ++i) {
        const QString& top = places[i].path;
        const bool holds =
            path == top || path.startsWith(top.endsWith(QLatin1Char('/')) ? top : top + QLatin1Char('/'));
        // A top ending in "/" (the root) is used as it is, so "/" holds every absolute path. With
        // "/data" and "/data/music", the folder "/data/music/old" lies under both, and the longer
        // top wins.
        if (holds && (best < 0 || top.size() > places[best].path.size())) best = i;
    }
    return folder.isEmpty() ? -1 : best;
}

bool placeReady(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable()) return false;
    const QStorageInfo volume(path);
    return volume.isValid() && volume.isReady();
}

bool sameFolder(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    struct stat first {
    }, second{};
    // stat follows links, so the paths match when they reach the same device and inode; a path
    // stat cannot read gives false.
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 || ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace kv
