#include "schedule/season_record.h"

#include <cmath>

#include "teamdata/numbers.h"

namespace kv {

void SeasonRecord::add(GameResult r) {
    switch (r) {
        case GameResult::Win: ++wins; break;
        case GameResult::Loss: ++losses; break;
        case GameResult::Tie: ++ties; break;
        case GameResult::None: break;
    }
}

GameResult EntryResult(const ScheduleEntry& e) {
    if (e.get(ScheduleEntry::DefaultWin) == 1) return GameResult::Win;
    if (e.get(ScheduleEntry::DefaultLoss) == 1) return GameResult::Loss;
    if (e.get(ScheduleEntry::GameType) == GameType::Practice) return GameResult::None;
    const int ours = e.get(ScheduleEntry::TeamScore);
    if (ours == ScheduleEntry::NoScore) return GameResult::None;
    const int d = ours - e.get(ScheduleEntry::OpponentScore);
    if (d >= 1) return GameResult::Win;
    if (d == 0) return GameResult::Tie;
    return GameResult::Loss;
}

QString ResultWord(GameResult r) {
    switch (r) {
        case GameResult::Win: return QStringLiteral("WIN");
        case GameResult::Loss: return QStringLiteral("LOSS");
        case GameResult::Tie: return QStringLiteral("TIE");
        case GameResult::None: break;
    }
    return QString();
}

namespace {

// The whole part of p x 10000, with p read to 15 significant digits and the product taken in
// decimal: 0.1425 is 1425 ten-thousandths, where a binary multiplication gives 1424.99...
double wholeTenThousandths(double p) {
    if (!std::isfinite(p)) return 0;
    // "d.dddddddddddddde±x": the 15 digits as one integer, and the power of ten of the first.
    const QString sci = QString::number(p, 'e', 14);
    const qsizetype e = sci.indexOf(u'e');
    QString digits = sci.left(e);
    const bool negative = digits.startsWith(u'-');
    digits.remove(u'-').remove(u'.');
    const qint64 mantissa = digits.toLongLong();
    const int exponent = sci.mid(e + 1).toInt();
    // p x 10000 = mantissa x 10^(exponent - 10).
    qint64 t = mantissa;
    bool exact = true;
    for (int k = exponent - 10; k < 0; ++k) {
        if (t % 10 != 0) exact = false;
        t /= 10;
    }
    for (int k = 0; k < exponent - 10 && t < (qint64{1} << 58); ++k) t *= 10;
    if (negative) return -static_cast<double>(t) - (exact ? 0 : 1);
    return static_cast<double>(t);
}

}  // namespace

QString WinPercentText(const QString& wins, const QString& losses, const QString& ties) {
    const double w = valOf(wins);
    const double n = w + valOf(losses) + valOf(ties);
    if (!(n > 0)) return QString();
    const double t = wholeTenThousandths(w / n);
    const double tenths = std::fmod(t, 10.0);
    const double shown = (t - tenths) / 10.0 + (tenths >= 5 ? 1 : 0);
    return formatPattern(shown, QStringLiteral("000"));
}

}  // namespace kv
