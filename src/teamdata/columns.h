#pragma once
// A grid over one record's arrays: a row per array element, a column per array. The column
// table is declared once; the grid's model reads a cell's text from it and the store writes a
// typed value back through it, so the two never disagree on a column's field or pattern.
#include <QString>
#include <span>
#include <variant>

#include "teamdata/numbers.h"
#include "teamdata/record.h"

namespace kv {

struct GridColumn {
    QString header;
    std::variant<I16Array, F32Array> field;
    QString pattern;  // display pattern of the number ("##.00", "#0.000"); empty: the number as is
};

// A cell as the grid shows it: the stored number's own text (a float's within its 7 digits, so
// 5.2 shows as 5.2), or the number that text reads as, formatted by the pattern.
template <std::size_t N>
QString cellText(const Record<N>& r, const GridColumn& c, int row) {
    const QString plain = std::holds_alternative<F32Array>(c.field)
                              ? shortestFloatText(r.get(std::get<F32Array>(c.field), row))
                              : shortestNumberText(r.get(std::get<I16Array>(c.field), row));
    return c.pattern.isEmpty() ? plain : formatPattern(valOf(plain), c.pattern);
}

// A typed cell into the record: its leading number, rounded to the field's kind.
template <std::size_t N>
void storeCell(Record<N>& r, const GridColumn& c, int row, const QString& typed) {
    const double v = valOf(typed);
    if (const auto* f = std::get_if<I16Array>(&c.field))
        r.set(*f, row, toInt16HalfEven(v));
    else
        r.set(std::get<F32Array>(c.field), row, static_cast<float>(v));
}

// The column whose header is given, or nullptr.
inline const GridColumn* columnNamed(std::span<const GridColumn> columns, const QString& header) {
    for (const GridColumn& c : columns)
        if (c.header == header) return &c;
    return nullptr;
}

}  // namespace kv
