#include "support/power_cut.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "support/team_folder.h"
#include "teamdata/file_io.h"

namespace kv::test {

namespace {

// Up to this many unsynced writes of names, every combination of them is a state a cut may leave;
// past it (a copy of many files), each alone and all but each.
constexpr std::size_t kEverySubsetUpTo = 6;

// One call of the run, its paths relative to the root.
struct Call {
    FileCall call;
    QString path, to;
    QByteArray bytes;
    timespec time{};  // the time it gave what it made, wrote or timed, as the disk keeps it
};

const char* callName(FileCall call) {
    switch (call) {
        case FileCall::Create: return "create";
        case FileCall::Write: return "write";
        case FileCall::SyncFile: return "sync file";
        case FileCall::Rename: return "rename";
        case FileCall::Exchange: return "exchange";
        case FileCall::Link: return "link";
        case FileCall::Unlink: return "unlink";
        case FileCall::MakeFolder: return "make folder";
        case FileCall::RemoveFolder: return "remove folder";
        case FileCall::SyncFolder: return "sync folder";
        case FileCall::SyncFs: return "sync file system";
        case FileCall::Symlink: return "symbolic link";
        case FileCall::Times: return "times";
    }
    return "?";
}

QString textOf(int index, const Call& c) {
    QString text = QStringLiteral("call %1 (%2 '%3'").arg(index + 1).arg(QLatin1String(callName(c.call)), c.path);
    if (!c.to.isNull()) text += QStringLiteral(" to '%1'").arg(c.to);
    return text + QLatin1Char(')');
}

// A file, a link or a folder, apart from its names: hard links and renames keep the same node.
struct Node {
    enum Kind { File, Link, Folder } kind = File;
    QByteArray data;     // what the file holds now (a link: where it leads)
    QByteArray durable;  // what the disk holds of it: as last synced
    std::map<QString, int> entries, durableEntries;  // a folder's names
    // Its time of last change, as the disk's clock keeps it (the calls are not spaced: two nodes
    // written within one step of it read alike); and as the disk holds it, once a sync of the file
    // flushed it. The names of a twin are laid out with one time, each its own after that.
    timespec modified{}, durableModified{};
};

// A name of a folder set (node) or taken away (-1) by a call, not yet made durable. A cut keeps
// or loses the changes of one write together: a call's, or on FAT each of a rename's: its new
// name (part 0), its old name's removal (part 1), and the removal of the entry it replaces (part 2).
struct NameChange {
    int call;
    int part;
    int folder;
    QString name;
    int node;
};

using Names = std::map<int, std::map<QString, int>>;
using Write = std::pair<int, int>;  // a call and its part  // each folder's names, as a cut leaves them

// A laid-out state: relative path -> kind letter and bytes.
using Layout = std::map<QString, std::pair<char, QByteArray>>;

class Model {
public:
    // `twins` are names under the root that are one node already (a cut an outer model laid out).
    Model(const QString& root, Disk disk, const std::vector<QStringList>& twins) : disk_(disk) {
        nodes_.push_back(Node{Node::Folder, {}, {}, {}, {}, {}, {}});
        for (const QStringList& group : twins)
            for (const QString& path : group) twinOf_[path] = &group - twins.data();
        read(root, 0);
    }

    void apply(int index, const Call& c) {
        const timespec now = c.time;
        const auto change = [&](const std::optional<std::pair<int, QString>>& at, int node, int part = 0) {
            if (!at) return;
            nodes_[at->first].modified = now;
            auto& entries = nodes_[at->first].entries;
            if (node < 0)
                entries.erase(at->second);
            else
                entries[at->second] = node;
            pending_.push_back({index, part, at->first, at->second, node});
        };
        const auto add = [&](Node::Kind kind) {
            nodes_.push_back(Node{kind, {}, {}, {}, {}, now, now});
            change(parentOf(c.path), int(nodes_.size()) - 1);
        };
        const int node = at(c.path);
        switch (c.call) {
            case FileCall::Create: add(Node::File); break;
            case FileCall::MakeFolder: add(Node::Folder); break;
            case FileCall::Symlink:
                add(Node::Link);
                nodes_.back().data = c.bytes;
                break;
            case FileCall::Write:
                if (node >= 0) {
                    nodes_[node].data += c.bytes;
                    nodes_[node].modified = now;
                }
                break;
            case FileCall::Times:
                if (node >= 0) nodes_[node].modified = now;
                break;
            case FileCall::SyncFile:
                if (node >= 0) {
                    nodes_[node].durable = nodes_[node].data;
                    nodes_[node].durableModified = nodes_[node].modified;
                }
                break;
            case FileCall::Rename:
                if (node < 0 || c.path == c.to) break;
                if (disk_ != Disk::Fat) {
                    change(parentOf(c.to), node);
                    change(parentOf(c.path), -1);
                    break;
                }
                // FAT: the entry replaced is taken away, the new one written, the old one taken
                // away, each a write of its own.
                if (at(c.to) >= 0) change(parentOf(c.to), -1, 2);
                change(parentOf(c.to), node, 0);
                change(parentOf(c.path), -1, 1);
                break;
            case FileCall::Exchange: {
                const int other = at(c.to);
                if (node < 0 || other < 0) break;
                change(parentOf(c.to), node);
                change(parentOf(c.path), other);
                break;
            }
            case FileCall::Link:
                if (node >= 0) change(parentOf(c.to), node);
                break;
            case FileCall::Unlink:
            case FileCall::RemoveFolder: change(parentOf(c.path), -1); break;
            case FileCall::SyncFolder:
                if (node >= 0 && nodes_[node].kind == Node::Folder) {
                    nodes_[node].durableEntries = nodes_[node].entries;
                    std::erase_if(pending_, [node](const NameChange& n) { return n.folder == node; });
                }
                break;
            case FileCall::SyncFs:
                if (disk_ == Disk::Fuse) break;  // it never reaches the server
                for (Node& n : nodes_) {
                    n.durable = n.data;
                    n.durableModified = n.modified;
                    n.durableEntries = n.entries;
                }
                pending_.clear();
                break;
        }
    }

    // The writes of names a sync has not made durable yet, in order: (call, part).
    std::vector<Write> pendingWrites() const {
        std::vector<Write> writes;
        for (const NameChange& n : pending_)
            if (std::find(writes.begin(), writes.end(), Write{n.call, n.part}) == writes.end())
                writes.push_back({n.call, n.part});
        return writes;
    }

    // The names as a cut leaves them: the durable ones, with the pending changes of `kept` writes.
    Names namesWith(const std::set<Write>& kept) const {
        Names names;
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i].kind == Node::Folder) names[int(i)] = nodes_[i].durableEntries;
        for (const NameChange& n : pending_) {
            if (!kept.contains({n.call, n.part})) continue;
            if (n.node < 0)
                names[n.folder].erase(n.name);
            else
                names[n.folder][n.name] = n.node;
        }
        return names;
    }

    // What is reachable from the root under these names: relative path -> node.
    std::map<QString, int> reachable(const Names& names) const {
        std::map<QString, int> found;
        walk(names, 0, QString(), found, 0);
        return found;
    }

    const Node& node(int i) const { return nodes_[i]; }

private:
    void read(const QString& folder, int into) {
        const QDir dir(folder);
        for (const QFileInfo& f :
             dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            // A second name of a node read already: the same node, read once.
            const auto twin = twinOf_.find(f.absoluteFilePath());
            if (twin != twinOf_.end()) {
                if (const auto seen = twinNode_.find(twin->second); seen != twinNode_.end()) {
                    nodes_[into].entries[f.fileName()] = seen->second;
                    nodes_[into].durableEntries[f.fileName()] = seen->second;
                    continue;
                }
            }
            // A hard link of a file read already: the same node too.
            struct stat st {};
            const bool seenStatus = ::lstat(QFile::encodeName(f.absoluteFilePath()).constData(), &st) == 0;
            const std::pair<dev_t, ino_t> identity{st.st_dev, st.st_ino};
            if (seenStatus && S_ISREG(st.st_mode) && st.st_nlink > 1) {
                if (const auto seen = linkNode_.find(identity); seen != linkNode_.end()) {
                    nodes_[into].entries[f.fileName()] = seen->second;
                    nodes_[into].durableEntries[f.fileName()] = seen->second;
                    continue;
                }
            }
            Node n;
            if (f.isSymLink()) {
                n.kind = Node::Link;
                n.data = QFile::encodeName(f.symLinkTarget());
            } else if (f.isDir()) {
                n.kind = Node::Folder;
            } else {
                n.data = readFile(f.filePath());
            }
            n.durable = n.data;
            if (seenStatus) n.modified = n.durableModified = st.st_mtim;
            nodes_.push_back(n);
            const int id = int(nodes_.size()) - 1;
            if (seenStatus && S_ISREG(st.st_mode) && st.st_nlink > 1) linkNode_[identity] = id;
            nodes_[into].entries[f.fileName()] = id;
            nodes_[into].durableEntries[f.fileName()] = id;
            if (twin != twinOf_.end()) twinNode_[twin->second] = id;
            if (n.kind == Node::Folder) read(f.filePath(), id);
        }
    }

    // The folder holding the path, and its name there; nullopt when that folder is not there.
    std::optional<std::pair<int, QString>> parentOf(const QString& path) const {
        const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.isEmpty()) return std::nullopt;
        int folder = 0;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            const auto it = nodes_[folder].entries.find(parts[i]);
            if (it == nodes_[folder].entries.end() || nodes_[it->second].kind != Node::Folder) return std::nullopt;
            folder = it->second;
        }
        return std::pair{folder, parts.back()};
    }

    int at(const QString& path) const {
        if (path.isEmpty()) return 0;
        const auto parent = parentOf(path);
        if (!parent) return -1;
        const auto& entries = nodes_[parent->first].entries;
        const auto it = entries.find(parent->second);
        return it == entries.end() ? -1 : it->second;
    }

    void walk(const Names& names, int folder, const QString& prefix, std::map<QString, int>& found, int depth) const {
        const auto it = names.find(folder);
        if (it == names.end() || depth > 40) return;
        for (const auto& [name, child] : it->second) {
            const QString path = prefix + name;
            found[path] = child;
            if (nodes_[child].kind == Node::Folder) walk(names, child, path + QLatin1Char('/'), found, depth + 1);
        }
    }

    Disk disk_;
    std::map<QString, std::ptrdiff_t> twinOf_;  // a path's twin group, from an outer model
    std::map<std::ptrdiff_t, int> twinNode_;
    std::map<std::pair<dev_t, ino_t>, int> linkNode_;  // a file with hard links, read once
    std::vector<Node> nodes_;
    std::vector<NameChange> pending_;
};

// Each laid-out name gets its node's time of last change (`times`), as a disk shows it: the two
// names of a twin alike, nodes written apart apart.
// `links`: a file's later names that are hard links of its first.
void layOut(const QString& root, const Layout& layout, const std::map<QString, timespec>& times,
            const std::map<QString, QString>& links) {
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    for (const auto& [path, entry] : layout) {  // a folder sorts before what it holds
        const QString at = root + QLatin1Char('/') + path;
        if (const auto first = links.find(path); first != links.end())
            EXPECT_EQ(::link(QFile::encodeName(root + QLatin1Char('/') + first->second).constData(),
                             QFile::encodeName(at).constData()),
                      0)
                << at.toStdString();
        else if (entry.first == 'd')
            EXPECT_TRUE(QDir().mkdir(at)) << at.toStdString();
        else if (entry.first == 'l')
            EXPECT_EQ(::symlink(entry.second.constData(), QFile::encodeName(at).constData()), 0) << at.toStdString();
        else
            EXPECT_TRUE(writeFile(at, entry.second)) << at.toStdString();
    }
    for (const auto& [path, time] : times) {
        const struct timespec both[2] = {time, time};
        ::utimensat(AT_FDCWD, QFile::encodeName(root + QLatin1Char('/') + path).constData(), both, AT_SYMLINK_NOFOLLOW);
    }
}

QByteArray keyOf(const Layout& layout) {
    QByteArray key;
    for (const auto& [path, entry] : layout)
        key += QFile::encodeName(path) + '\0' + entry.first + QByteArray::number(entry.second.size()) + '\0' +
               entry.second;
    return key;
}

// Every file and folder below the root an hour older.
void ageAll(const QString& root) {
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QByteArray path = QFile::encodeName(it.next());
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0) continue;
        const timespec older{st.st_mtim.tv_sec - 3600, st.st_mtim.tv_nsec};
        const struct timespec times[2] = {older, older};
        ::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW);
    }
}

// While a change runs: its calls, and the count of them at each point it marked.
std::vector<Call>* recording = nullptr;
std::vector<int> marked;

}  // namespace

std::vector<QStringList> layOutTwin(const QString& standing, const QString& second) {
    std::vector<QStringList> groups;
    const std::function<void(const QString&, const QString&)> copy = [&](const QString& from, const QString& to) {
        const QFileInfo info(from);
        if (info.isDir()) {
            EXPECT_TRUE(QDir().mkpath(to)) << to.toStdString();
            for (const QString& name :
                 QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
                copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
        } else {
            EXPECT_TRUE(writeFile(to, readFile(from))) << to.toStdString();
        }
        // Both given the one time, as the disk keeps it.
        struct stat st {};
        if (::lstat(QFile::encodeName(from).constData(), &st) == 0) {
            const struct timespec times[2] = {st.st_atim, st.st_mtim};
            for (const QString& name : {from, to})
                ::utimensat(AT_FDCWD, QFile::encodeName(name).constData(), times, AT_SYMLINK_NOFOLLOW);
        }
        groups.push_back({QFileInfo(from).canonicalFilePath(), QFileInfo(to).canonicalFilePath()});
    };
    copy(standing, second);
    return groups;
}

void markPoint() {
    if (recording) marked.push_back(int(recording->size()));
}

int cutAtEachFileCall(const QString& root, const std::function<void()>& change,
                      const std::function<void(const CutState& state)>& check, Disk disk) {
    const QString given = QDir::cleanPath(QDir(root).absolutePath());
    const QString real = QFileInfo(given).canonicalFilePath();
    // The path relative to the root; null when it lies outside.
    const auto relative = [&](const QString& path) -> QString {
        if (path.isEmpty()) return QString();
        const QString clean = QDir::cleanPath(QDir(path).absolutePath());
        for (const QString& r : {given, real})
            if (clean == r)
                return QStringLiteral("");  // the root itself: empty, not null
            else if (!r.isEmpty() && clean.startsWith(r + QLatin1Char('/')))
                return clean.mid(r.size() + 1);
        return QString();
    };
    const auto sameFileSystem = [&](const QString& path) {
        struct stat a {}, b {};
        return ::stat(QFile::encodeName(path).constData(), &a) == 0 &&
               ::stat(QFile::encodeName(given).constData(), &b) == 0 && a.st_dev == b.st_dev;
    };

    setDiskUnder(given, disk);
    const struct Reset {
        ~Reset() { setDiskUnder({}, Disk::Ext4); }
    } reset;
    // The names a cut of an outer run left on one node are read as one node here too.
    const std::vector<QStringList> outerTwins = twins();
    std::vector<QStringList> twinsHere;
    for (const QStringList& group : outerTwins) {
        QStringList inside;
        for (const QString& path : group)
            if (const QString r = relative(path); !r.isNull() && !r.isEmpty()) inside << given + QLatin1Char('/') + r;
        if (inside.size() > 1) twinsHere.push_back(inside);
    }
    // What lies there before the run is an hour old, as a user's files are; the run's own calls
    // are not spaced, so what it makes within one step of the disk's clock reads alike.
    if (disk == Disk::Fat || disk == Disk::Fuse) ageAll(given);
    Model model(given, disk, twinsHere);
    std::vector<Call> calls;
    // The time a call gave what it made, wrote or timed, as the recorder cut it to the disk's
    // step; a folder whose names changed, the clock's.
    const auto timeOf = [&](FileCall call, const QString& path) {
        struct stat st {};
        const bool own = call == FileCall::Create || call == FileCall::Write || call == FileCall::Times ||
                         call == FileCall::MakeFolder || call == FileCall::Symlink;
        if (own && ::lstat(QFile::encodeName(path).constData(), &st) == 0) return st.st_mtim;
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        return now;
    };
    watchFileCalls([&](FileCall call, const QString& path, const QString& to, QByteArrayView bytes) {
        const QString from = relative(path), other = relative(to);
        if (call == FileCall::SyncFs) {
            if (!from.isNull() || sameFileSystem(path)) calls.push_back({call, QString(), QString(), {}, {}});
            return;
        }
        const bool twoPaths = call == FileCall::Rename || call == FileCall::Exchange || call == FileCall::Link;
        if (from.isNull() && (!twoPaths || other.isNull())) return;
        if (twoPaths && (from.isNull() || other.isNull())) {
            ADD_FAILURE() << "a call leaves or enters the watched folder: " << path.toStdString() << " to "
                          << to.toStdString();
            return;
        }
        calls.push_back({call, from, twoPaths ? other : QString(), bytes.toByteArray(), timeOf(call, path)});
    });
    marked.clear();
    io::forgetDamaged();
    recording = &calls;
    change();
    recording = nullptr;
    const std::vector<int> marks = marked;
    watchFileCalls({});

    const auto textOfWrite = [&](const Write& w) {
        const Call& c = calls[std::size_t(w.first)];
        if (disk != Disk::Fat || c.call != FileCall::Rename) return textOf(w.first, c);
        const char* parts[] = {"the new name of ", "the old name's removal of ", "the replaced name's removal of "};
        return QLatin1String(parts[w.second]) + textOf(w.first, c);
    };
    std::set<QByteArray> seen;
    const int n = int(calls.size());
    for (int k = 0; k <= n; ++k) {
        if (k > 0) model.apply(k - 1, calls[k - 1]);
        const QString cut = k == 0 ? QStringLiteral("cut before the first of %1 calls").arg(n)
                                   : QStringLiteral("cut after %1 of %2").arg(textOf(k - 1, calls[k - 1])).arg(n);
        const std::vector<Write> pending = model.pendingWrites();
        std::vector<std::pair<QString, std::set<Write>>> choices{{QStringLiteral("no unsynced name"), {}}};
        if (!pending.empty() && pending.size() <= kEverySubsetUpTo) {
            // Few enough for every subset: writes of different calls land in any combination.
            for (std::size_t mask = 1; mask < (std::size_t(1) << pending.size()); ++mask) {
                std::set<Write> kept;
                QStringList texts;
                for (std::size_t i = 0; i < pending.size(); ++i)
                    if (mask & (std::size_t(1) << i)) {
                        kept.insert(pending[i]);
                        texts << textOfWrite(pending[i]);
                    }
                choices.push_back({QStringLiteral("only the names of ") + texts.join(QStringLiteral(", ")), kept});
            }
        } else if (!pending.empty()) {
            choices.push_back({QStringLiteral("every unsynced name"), {pending.begin(), pending.end()}});
            for (const Write& p : pending) {
                std::set<Write> allBut(pending.begin(), pending.end());
                allBut.erase(p);
                choices.push_back({QStringLiteral("only the names of ") + textOfWrite(p), {p}});
                choices.push_back({QStringLiteral("every unsynced name but those of ") + textOfWrite(p), allBut});
            }
        }
        for (const auto& [namesText, kept] : choices) {
            const std::map<QString, int> found = model.reachable(model.namesWith(kept));
            bool unsynced = false;
            for (const auto& [path, id] : found)
                unsynced = unsynced || (model.node(id).kind == Node::File &&
                                        (model.node(id).data != model.node(id).durable ||
                                         model.node(id).modified.tv_sec != model.node(id).durableModified.tv_sec ||
                                         model.node(id).modified.tv_nsec != model.node(id).durableModified.tv_nsec));
            const char* dataTexts[] = {"data as written", "unsynced data as last synced", "unsynced data lost",
                                       "unsynced data cut short"};
            for (int d = 0; d < (unsynced ? 4 : 1); ++d) {
                Layout layout;
                for (const auto& [path, id] : found) {
                    const Node& node = model.node(id);
                    if (node.kind != Node::File) {
                        layout[path] = {node.kind == Node::Folder ? 'd' : 'l', node.data};
                        continue;
                    }
                    QByteArray bytes = node.data;
                    if (node.data != node.durable) {
                        if (d == 1) bytes = node.durable;
                        if (d == 2) bytes.clear();
                        if (d == 3) bytes.truncate(node.data.size() / 2);
                    }
                    layout[path] = {'f', bytes};
                }
                // A node under two names (a rename on FAT cut between its writes) is laid out as two
                // copies with its one time, as a FUSE server's cache of each name shows it (a file
                // made under one name is not seen under the other); the check fails where it takes one name
                // away while the other stands, which on the disk frees what both hold.
                std::map<int, QStringList> namesOf;
                for (const auto& [path, id] : found) namesOf[id] << real + QLatin1Char('/') + path;
                // (Elsewhere a node's names are hard links, which one name's going never frees.)
                std::vector<QStringList> twinNames;
                QByteArray twinKey;
                for (const auto& [id, paths] : namesOf)
                    if (disk == Disk::Fat && paths.size() > 1) {
                        twinNames.push_back(paths);
                        twinKey += QFile::encodeName(paths.join(QLatin1Char('|'))) + '\n';
                    }
                std::map<QString, timespec> times;
                QByteArray timeKey;  // where the judge of second names reads them: a file's time tells
                for (const auto& [path, id] : found) {
                    // A file's time goes with its data: as written, or as a sync of it flushed it.
                    const Node& node = model.node(id);
                    const timespec time = node.kind == Node::File && d != 0 ? node.durableModified : node.modified;
                    if (time.tv_sec != 0) times[path] = time;
                    if (node.kind == Node::File && (disk == Disk::Fat || disk == Disk::Fuse))
                        timeKey +=
                            QByteArray::number(qint64(time.tv_sec)) + '.' + QByteArray::number(time.tv_nsec) + ' ';
                }
                // A state the ended change leaves is checked as such, even when a cut before left it
                // too, and so is one past a marked point.
                const int passed = int(std::count_if(marks.begin(), marks.end(), [k](int m) { return m <= k; }));
                if (!seen.insert((k == n ? "ended\n" : "cut\n") + QByteArray::number(passed) + '\n' + keyOf(layout) +
                                 '\n' + twinKey + timeKey)
                         .second)
                    continue;
                std::map<QString, QString> links, firstName;
                for (const auto& [path, id] : found) {
                    // Where links exist, a file's second name is one: the disk has no other.
                    if (disk != Disk::Fat && model.node(id).kind == Node::File &&
                        !firstName.try_emplace(QString::number(id), path).second)
                        links[path] = firstName[QString::number(id)];
                }
                layOut(given, layout, times, links);
                const QString what =
                    cut + QStringLiteral("; ") + namesText + QStringLiteral("; ") + QLatin1String(dataTexts[d]);
                const QStringList earlier = takeTwinFaults();  // an outer check's, told by it
                setTwins(twinNames);
                io::forgetDamaged();  // the check is the next start of the program
                check({k, n, passed, what, !twinNames.empty()});
                for (const QString& fault : takeTwinFaults())
                    ADD_FAILURE() << what.toStdString() << ": the check " << fault.toStdString();
                setTwins(outerTwins);
                addTwinFaults(earlier);
            }
        }
    }
    return int(seen.size());
}

}  // namespace kv::test
