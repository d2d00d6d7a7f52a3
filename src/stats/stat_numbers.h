#pragma once
// Number helpers of the stats grid that the shared number rules do not cover: totals of whole
// figures that no cell content can make wrap, and the 32-bit value a cell keeps.
#include <QString>
#include <QtGlobal>

namespace kv {

// A total of figures, each taken to the nearest whole number (halves to the even neighbour) as it
// is added. Held in 64 bits, and past that as a double, so that no figure a cell can hold makes
// the total wrap or stop at a limit; a cell can hold "9e9", which no 16-bit total survives.
class WholeSum {
public:
    void add(double figure);
    // The total as a plain integer text ("0" when nothing was added).
    QString text() const;

private:
    qint64 whole_ = 0;
    bool wide_ = false;  // the total left the 64-bit range: wideTotal_ holds it
    double wideTotal_ = 0;
};

// A figure as a 32-bit float: beyond the float range it stops at the largest float rather than
// becoming infinite (which no cell could show), and NaN counts as 0.
float singleOf(double figure);

}  // namespace kv
