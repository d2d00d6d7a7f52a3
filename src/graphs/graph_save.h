#pragma once
// Saving a graph window's chart as a picture: the save dialog in the reports folder, the picture
// type by the chosen name's extension, the export through the chart. The outcome is said: a name
// of another type and a failed write each get a message, and nothing is written in their place.
#include <QString>

namespace kv {

class App;
class ChartWidget;

enum class GraphSaved { Written, Cancelled, WrongType, Failed };

GraphSaved SaveGraphImage(App& app, ChartWidget& chart, const QString& proposedName);

}  // namespace kv
