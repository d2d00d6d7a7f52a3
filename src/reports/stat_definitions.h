#pragma once
// The stat definitions sheet: fixed text, the same for every team and game. Its two owners differ
// only in the title size and the blanks before "Save(S)" in the last line.
#include <QString>
#include <vector>

namespace kv {

enum class DefinitionsOwner { MainWindow, PrintStats };

struct DefinitionLine {
    double size = 9;  // points
    bool bold = false;
    QString text;  // empty: a blank line of this size
};

inline const QString StatDefinitionsTitle = QStringLiteral("STAT DEFINITIONS");

double StatDefinitionsTitleSize(DefinitionsOwner owner);

// The 68 body lines, top to bottom.
std::vector<DefinitionLine> StatDefinitionLines(DefinitionsOwner owner);

}  // namespace kv
