#pragma once
// Writes a chart as an image file in the format its extension names, in upper case: BMP, JPG,
// GIF or WMF. The picture is made in memory and written with writeFileAtomic: a failed export
// leaves the file as it was (an old picture whole, or none) and says why.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include "graphs/chart_model.h"

namespace kv {

struct ChartResult {
    bool ok = true;
    QString error;  // why not, for the user
};

ChartResult exportChart(const ChartModel& model, QSize size, const QString& path);

// A GIF89a of the image: its own colours when it has 256 or fewer, else quantised.
QByteArray gifBytes(const QImage& image, QString* error = nullptr);

}  // namespace kv
