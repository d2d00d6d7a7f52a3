#include "teamdata/change_record.h"

#include <QFile>
#include <QList>
#include <set>

#include "teamdata/file_io.h"

namespace kv {

namespace {

const QByteArray kHeader = "korvane change 3";
const QByteArray kOldHeader = "korvane change 2";
// A name's bytes with its temporary name's mark and letters ("." "korvane~" "XXXXXX" ".tmp")
// stay within the 255 bytes a file name may have.
constexpr int kMaxNameBytes = 255 - 19;

QByteArray encodeName(const QString& name) {
    return name.isEmpty() ? QByteArray("-") : io::native(name).toPercentEncoding();
}

QString decodeName(const QByteArray& field) {
    return field == "-" ? QString() : QFile::decodeName(QByteArray::fromPercentEncoding(field));
}

}  // namespace

bool isChangeFileName(const QString& name) {
    const QByteArray bytes = io::native(name);
    return name.size() > 4 && bytes.size() <= kMaxNameBytes && !name.startsWith(QLatin1Char('.')) &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) &&
           name.endsWith(QLatin1String(".dax"), Qt::CaseInsensitive);
}

qint64 maxChangeRecordBytes() {
    // Two letters, three names of 255 bytes each percent-encoded, a size, a checksum, the blanks.
    constexpr qint64 kLongestLine = 2 + 3 * (1 + 3 * 255) + 1 + 19 + 1 + 8 + 1;
    return kOldHeader.size() + 1 + kMaxFormat2Files * kLongestLine;
}

QByteArray recordText(const std::vector<ChangeLine>& lines) {
    QByteArray text = kHeader + '\n';
    for (const ChangeLine& l : lines) {
        text += l.removal ? 'R' : 'W';
        text += l.existed ? 'E' : 'N';
        text += ' ' + encodeName(l.name) + ' ' + encodeName(l.temp) + ' ' + encodeName(l.kept);
        if (l.removal)
            text += " - -\n";
        else
            text += ' ' + QByteArray::number(l.size) + ' ' + QByteArray::number(l.checksum, 16) + '\n';
    }
    return text;
}

std::optional<std::vector<ChangeLine>> parseRecord(QByteArrayView text) {
    if (text.size() > maxChangeRecordBytes() || !text.endsWith('\n')) return std::nullopt;
    const QList<QByteArray> rows = text.chopped(1).toByteArray().split('\n');
    const bool old = rows.front() == kOldHeader;
    if (rows.size() < 2 || (rows.front() != kHeader && !old) ||
        rows.size() - 1 > (old ? kMaxFormat2Files : kMaxChangeFiles))
        return std::nullopt;
    const auto ours = [old](const QString& temp, const QString& name) {
        return old ? io::isOldTempOf(temp, name) : io::isTempOf(temp, name);
    };
    std::vector<ChangeLine> lines;
    std::set<QString> names;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QList<QByteArray> f = rows[i].split(' ');
        if (f.size() != 6 || f[0].size() != 2 || !QByteArray("RW").contains(f[0][0]) ||
            !QByteArray("EN").contains(f[0][1]))
            return std::nullopt;
        ChangeLine l{decodeName(f[1]), decodeName(f[2]), decodeName(f[3]), f[0][0] == 'R', f[0][1] == 'E'};
        if (!isChangeFileName(l.name) || !names.insert(l.name).second) return std::nullopt;
        // A write has its new file, a removal none; every file that was there has its kept name.
        if (l.removal != l.temp.isEmpty() || l.existed == l.kept.isEmpty()) return std::nullopt;
        if (!l.temp.isEmpty() && !ours(l.temp, l.name)) return std::nullopt;
        if (!l.kept.isEmpty() && (!ours(l.kept, l.name) || l.kept == l.temp)) return std::nullopt;
        if (l.removal) {
            if (f[4] != "-" || f[5] != "-") return std::nullopt;
        } else {
            bool sizeOk = false, sumOk = false;
            l.size = f[4].toLongLong(&sizeOk);
            l.checksum = f[5].toUInt(&sumOk, 16);
            if (!sizeOk || !sumOk || l.size < 0) return std::nullopt;
        }
        lines.push_back(l);
    }
    return lines;
}

}  // namespace kv
