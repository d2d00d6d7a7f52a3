/*
 * Turns a chart into the bytes of a picture file and then writes them to the path in one call to
 * writeFileAtomic. exportChart picks the format from the path's suffix. WMF comes from
 * chartMetafile. GIF comes from chartImage passed through gifBytes. BMP and JPG come from
 * chartImage saved by Qt's own writers into an in-memory buffer. gifBytes first reduces the image
 * to an 8-bit palette with indexed, then drives giflib with a callback that appends each output
 * block to a QByteArray. An empty byte array from any of these counts as a failed export.
 */
#include "graphs/chart_export.h"

#include <gif_lib.h>

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <cstring>
#include <vector>

#include "graphs/chart_painter.h"
#include "graphs/wmf_writer.h"
#include "teamdata/recordfile.h"

namespace kv {

namespace {

// giflib's output callback: UserData is the QByteArray given to EGifOpen, and returning length
// tells giflib that the whole block was taken.
int appendBytes(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// The image in 256 colours or fewer: exact when it has that few, else Qt's quantising.
QImage indexed(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> seen;
    // Counts distinct colours row by row and stops both loops once a 257th appears; each colour's
    // value is the order it was first seen in, which becomes its palette index.
    for (int y = 0; y < rgb.height() && seen.size() <= 256; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (!seen.contains(line[x])) {
                seen.insert(line[x], static_cast<int>(seen.size()));
                if (seen.size() > 256) break;
            }
        }
    }
    // Past 256 colours, Qt's own conversion chooses the palette, and threshold dithering avoids
    // dither noise.
    if (seen.size() > 256) return rgb.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QList<QRgb> table(seen.size());
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) table[it.value()] = it.key() | 0xff000000u;
    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(table);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        // Every colour is in seen on this branch, so each pixel becomes its colour's first-seen
        // index.
        for (int x = 0; x < rgb.width(); ++x) dst[x] = static_cast<uchar>(seen.value(line[x]));
    }
    return out;
}

}  // namespace

QByteArray gifBytes(const QImage& image, QString* error) {
    // Reports giflib's text for the code when the caller asked for one, and returns the empty
    // array that exportChart reads as failure.
    auto fail = [&](int code) {
        if (error) *error = QString::fromUtf8(GifErrorString(code));
        return QByteArray();
    };
    const QImage pic = indexed(image);
    QByteArray out;
    int code = 0;
    GifFileType* gif = EGifOpen(&out, appendBytes, &code);
    if (!gif) return fail(code);
    // GIF colour tables have 2^bits entries, so bits is the smallest depth of at least 1 that
    // holds every colour; for example, 5 colours give bits 3 and an 8-entry map.
    int bits = 1;
    while ((1 << bits) < pic.colorCount()) ++bits;
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    if (!map) {
        EGifCloseFile(gif, &code);
        return fail(E_GIF_ERR_NOT_ENOUGH_MEM);
    }
    for (int i = 0; i < map->ColorCount; ++i) {
        // Entries beyond the image's own colours are padded with black.
        const QRgb c = i < pic.colorCount() ? pic.color(i) : 0;
        map->Colors[i] = GifColorType{static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                                      static_cast<GifByteType>(qBlue(c))};
    }
    // Asks giflib to write a GIF89a header.
    EGifSetGifVersion(gif, true);
    // One global colour map with background index 0; the image descriptor is not interlaced and
    // has no local map, so the global one applies.
    bool ok = EGifPutScreenDesc(gif, pic.width(), pic.height(), bits, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, pic.width(), pic.height(), false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(static_cast<std::size_t>(pic.width()));
    for (int y = 0; ok && y < pic.height(); ++y) {
        // Indexed8 rows hold one byte per pixel, so copying width bytes takes exactly the row,
        // without its padding.
        std::memcpy(row.data(), pic.constScanLine(y), row.size());
        ok = EGifPutLine(gif, row.data(), pic.width()) == GIF_OK;
    }
    // The error is read before EGifCloseFile frees gif.
    const int lastError = gif->Error;
    GifFreeMapObject(map);
    // A failed close is reported ahead of a failed line, because the close also writes the file's
    // last data into out.
    if (EGifCloseFile(gif, &code) != GIF_OK) return fail(code);
    if (!ok) return fail(lastError);
    return out;
}

ChartResult exportChart(const ChartModel& model, QSize size, const QString& path) {
    // The suffix is upper-cased, so .gif and .GIF are treated alike; other spellings such as JPEG
    // are refused.
    const QString type = QFileInfo(path).suffix().toUpper();
    QByteArray bytes;
    QString why;
    if (type == QLatin1String("WMF")) {
        bytes = chartMetafile(model, size.width(), size.height());
    } else if (type == QLatin1String("GIF")) {
        bytes = gifBytes(chartImage(model, size), &why);
    } else if (type == QLatin1String("BMP") || type == QLatin1String("JPG")) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The QBuffer writes into bytes; 90 is the JPEG quality.
        if (!chartImage(model, size).save(&buffer, type == QLatin1String("BMP") ? "BMP" : "JPG", 90)) {
            why = QStringLiteral("The picture could not be made.");
        }
    } else {
        // An unknown type returns before anything is made or any file is touched.
        return {false, QStringLiteral("No picture type is named by \"%1\".").arg(type)};
    }
    // Empty bytes without a reason, such as an empty metafile, still get a message for the user.
    if (bytes.isEmpty()) return {false, why.isEmpty() ? QStringLiteral("The picture could not be made.") : why};

    // The whole picture is made first; the one checked write then replaces the file or leaves it.
    const WriteResult written = writeFileAtomic(path, bytes);
    return {written.ok, written.error};
}

}  // namespace kv
