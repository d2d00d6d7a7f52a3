#include "teamdata/recordfile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace kv {

using namespace io;

namespace {

qint64 roundedCount(qint64 length, int recordLength) {
    const qint64 whole = length / recordLength;
    const qint64 rest = length % recordLength;
    const qint64 twice = 2 * rest;
    if (twice > recordLength) return whole + 1;
    if (twice == recordLength) return (whole % 2 == 0) ? whole : whole + 1;  // halves to even
    return whole;
}

qint64 countFor(qint64 length, int recordLength, CountRule rule, int maxRecords) {
    const qint64 n = rule == CountRule::Whole ? length / recordLength : roundedCount(length, recordLength);
    return std::min<qint64>(n, maxRecords);
}

// Creates the file empty; never through a link (a link that leads nowhere stays as it is), and
// never where a second name holds the place (the gate: EIO).
bool createEmpty(const QString& path, int& error) {
    if (!refuseOnDamaged(folderOf(absolute(path)), nameOf(path))) {
        error = EIO;
        return false;
    }
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace

void adviseLargePages(void* storage, std::size_t bytes) {
    // Below one large page (2 MiB on x86-64) there is nothing to gain. The advice covers the
    // whole small pages inside the storage; a system without large pages for programs ignores it.
    constexpr std::size_t kLargePage = std::size_t{2} << 20;
    if (!storage || bytes < 2 * kLargePage) return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from = (reinterpret_cast<std::uintptr_t>(storage) + page - 1) / page * page;
    const auto to = (reinterpret_cast<std::uintptr_t>(storage) + bytes) / page * page;
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

ReadResult readRecordBytes(const QString& path, int recordLength, CountRule rule, int maxRecords,
                           const std::function<char*(qint64 records)>& storage) {
    storage(0);
    if (path.isEmpty() || recordLength <= 0) return {false, reason(ENOENT)};
    if (const int error = fileFaultAt(FileStep::Open, path)) return {false, reason(error)};
    const QByteArray name = native(path);
    int error = 0;
    struct stat st {};
    const int fd = openRegularForReading(name, error, st);
    if (fd < 0) {
        if (error == ENOENT) {
            // Missing: created empty, as every data file open does. Should that fail (a folder
            // that cannot be written, or one a second name holds), there was still nothing to read.
            createEmpty(path, error);
            return {};
        }
        return {false, error ? reason(error) : kNotRegular};
    }
    const qint64 n = countFor(st.st_size, recordLength, rule, maxRecords);
    const qint64 want = n * recordLength;
    const qint64 got = readFully(fd, storage(n), want, error);
    ::close(fd);
    if (got < 0) {
        storage(0);
        return {false, reason(error)};
    }
    // Shorter than its size said (it changed meanwhile): the rule applies to what came. Bytes
    // past it stay zero, which is how a part record is filled.
    if (got < want) storage(countFor(got, recordLength, rule, maxRecords));
    return {};
}

std::optional<QByteArray> readRecordBlock(const QString& path, int recordLength, CountRule rule, int maxRecords) {
    QByteArray block;
    const ReadResult r = readRecordBytes(path, recordLength, rule, maxRecords, [&](qint64 n) {
        block.resize(n * recordLength, '\0');
        return block.data();
    });
    if (!r) return std::nullopt;
    return block;
}

ReadResult touchFile(const QString& path) {
    if (path.isEmpty()) return {false, reason(ENOENT)};
    if (const int error = fileFaultAt(FileStep::Open, path)) return {false, reason(error)};
    const QByteArray name = native(path);
    int error = 0;
    struct stat st {};
    const int fd = openRegularForReading(name, error, st);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    if (error != ENOENT) return {false, error ? reason(error) : kNotRegular};
    const Kind kind = kindOf(path, error);
    if (error) return {false, reason(error)};
    if (kind == Kind::Link) return {false, QStringLiteral("it is a link to a file that does not exist")};
    if (WriteResult refused = refuseOnDamaged(folderOf(absolute(path)), nameOf(path)); !refused)
        return {false, refused.error};
    if (!createEmpty(path, error)) return {false, reason(error)};
    return {};
}

}  // namespace kv
