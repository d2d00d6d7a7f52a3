#pragma once
// Writes a chart as an image file in the format its extension names, in upper case: BMP, JPG,
// GIF or WMF. The file is written beside its place under a temporary name and renamed when
// complete, so a failed export leaves nothing behind and never a half-written file.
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
