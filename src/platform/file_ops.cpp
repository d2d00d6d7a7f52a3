#include "platform/file_ops.h"

#include "teamdata/recordfile.h"

namespace kv {

bool LocalFileOps::copyFile(const QString& from, const QString& to) {
    const WriteResult copied = copyFileAtomic(from, to);
    if (!copied) lastError_ = copied.error;
    return copied.ok;
}

// Through the file layer's gate, as every write: nothing goes where a second name holds the place.
bool LocalFileOps::removeFile(const QString& path) {
    const WriteResult removed = io::removeFile(path);
    if (!removed) lastError_ = removed.error;
    return removed.ok;
}

bool LocalFileOps::removeEmptyFolder(const QString& path) {
    const WriteResult removed = io::removeEmptyFolder(path);
    if (!removed) lastError_ = removed.error;
    return removed.ok;
}

}  // namespace kv
