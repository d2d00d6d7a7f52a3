#include "teamdata/change_record.h"

#include <QFile>
#include <QList>
#include <algorithm>
#include <set>

#include "teamdata/atomic_write.h"
#include "teamdata/file_io.h"

namespace kv {

namespace {

const QByteArray kHeader = "korvane change 4 ";  // then the count of lines and their checksum
const QByteArray kFormat3Header = "korvane change 3";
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

// The header that vouches for the lines: their count and CRC-32.
QByteArray headerFor(QByteArrayView lines) {
    return kHeader + QByteArray::number(lines.count('\n')) + ' ' + QByteArray::number(io::checksumOf(lines), 16);
}

QByteArray sizeAndSum(qint64 size, quint32 checksum) {
    return QByteArray::number(size) + ' ' + QByteArray::number(checksum, 16);
}

// A size and a checksum as the record writes them; false when they are not.
bool readSizeAndSum(const QByteArray& sizeField, const QByteArray& sumField, qint64& size, quint32& checksum) {
    bool sizeOk = false, sumOk = false;
    size = sizeField.toLongLong(&sizeOk);
    checksum = sumField.toUInt(&sumOk, 16);
    return sizeOk && sumOk && size >= 0;
}

enum class Format { Two, Three, Four };

}  // namespace

bool isChangeFileName(const QString& name) {
    const QByteArray bytes = io::native(name);
    // No data file of ours has a control character (a line break) in its name: a record naming one
    // was written by no change of ours.
    const bool control =
        std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
    return name.size() > 4 && bytes.size() <= kMaxNameBytes && !name.startsWith(QLatin1Char('.')) &&
           !name.contains(QLatin1Char('/')) && !control && name.endsWith(QLatin1String(".dax"), Qt::CaseInsensitive);
}

qint64 maxChangeRecordBytes() {
    // Two letters, three names of 255 bytes each percent-encoded, a size, a checksum, the blanks.
    constexpr qint64 kLongestLine = 2 + 3 * (1 + 3 * 255) + 1 + 19 + 1 + 8 + 1;
    return kOldHeader.size() + 1 + kMaxFormat2Files * kLongestLine;  // format 4 holds far fewer lines
}

QByteArray recordText(const std::vector<ChangeLine>& lines) {
    QByteArray body;
    for (const ChangeLine& l : lines) {
        body += l.removal ? 'R' : 'W';
        body += !l.existed ? 'N' : l.oldIsLink ? 'L' : 'E';
        body += ' ' + encodeName(l.name) + ' ' + encodeName(l.temp) + ' ' + encodeName(l.kept);
        body += l.removal ? QByteArray(" - -") : ' ' + sizeAndSum(l.size, l.checksum);
        body += l.existed ? ' ' + sizeAndSum(l.oldSize, l.oldChecksum) : QByteArray(" - -");
        body += '\n';
    }
    return headerFor(body) + '\n' + body;
}

std::optional<std::vector<ChangeLine>> parseRecord(QByteArrayView text) {
    if (text.size() > maxChangeRecordBytes() || !text.endsWith('\n')) return std::nullopt;
    const qsizetype headerEnd = text.indexOf('\n');
    const QByteArrayView header = text.first(headerEnd), body = text.sliced(headerEnd + 1);
    Format format = Format::Four;
    if (header == kOldHeader)
        format = Format::Two;
    else if (header == kFormat3Header)
        format = Format::Three;
    else if (header != headerFor(body))
        return std::nullopt;  // another version's, or not whole: cut short or changed since
    const QList<QByteArray> rows = body.chopped(body.isEmpty() ? 0 : 1).toByteArray().split('\n');
    if (body.isEmpty() || rows.size() > (format == Format::Two ? kMaxFormat2Files : kMaxChangeFiles))
        return std::nullopt;
    const auto ours = [format](const QString& temp, const QString& name) {
        return format == Format::Two ? io::isOldTempOf(temp, name) : io::isTempOf(temp, name);
    };
    const QByteArray kinds = format == Format::Four ? "ELN" : "EN";
    std::vector<ChangeLine> lines;
    std::set<QString> names;
    for (const QByteArray& row : rows) {
        const QList<QByteArray> f = row.split(' ');
        if (f.size() != (format == Format::Four ? 8 : 6) || f[0].size() != 2 || !QByteArray("RW").contains(f[0][0]) ||
            !kinds.contains(f[0][1]))
            return std::nullopt;
        ChangeLine l{decodeName(f[1]), decodeName(f[2]), decodeName(f[3]), f[0][0] == 'R', f[0][1] != 'N'};
        l.oldIsLink = f[0][1] == 'L';
        if (!isChangeFileName(l.name) || !names.insert(l.name).second) return std::nullopt;
        // A write has its new file, a removal none; every file that was there has its kept name.
        if (l.removal != l.temp.isEmpty() || l.existed == l.kept.isEmpty()) return std::nullopt;
        if (!l.temp.isEmpty() && !ours(l.temp, l.name)) return std::nullopt;
        if (!l.kept.isEmpty() && (!ours(l.kept, l.name) || l.kept == l.temp)) return std::nullopt;
        if (l.removal) {
            if (f[4] != "-" || f[5] != "-") return std::nullopt;
        } else if (!readSizeAndSum(f[4], f[5], l.size, l.checksum)) {
            return std::nullopt;
        }
        if (format == Format::Four) {
            if (!l.existed) {
                if (f[6] != "-" || f[7] != "-") return std::nullopt;
            } else if (!readSizeAndSum(f[6], f[7], l.oldSize, l.oldChecksum)) {
                return std::nullopt;
            }
        }
        lines.push_back(l);
    }
    return lines;
}

bool isCheckedRecord(QByteArrayView text) { return text.startsWith(kHeader) && parseRecord(text); }

}  // namespace kv
