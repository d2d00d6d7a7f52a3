#include "shell/email_logic.h"

#include <QUrl>

#include "teamdata/state.h"
#include "teamdata/text.h"

namespace kv {

namespace {

// A stored field as shown: up to a never-written part (NUL), without outer blanks. A field
// nobody wrote is no name and no address.
template <class Rec, class Field>
QString shown(const Rec& rec, Field field) {
    QString text = rec.get(field);
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0) text.truncate(nul);
    return trimBlanks(text);
}

}  // namespace

std::vector<EmailRow> emailRows(const TeamState& state) {
    std::vector<EmailRow> rows;
    const TeamInfoRecord& team = state.TeamInfo(1);
    rows.push_back({shown(team, TeamInfoRecord::HeadCoach), shown(team, TeamInfoRecord::HeadCoachEmail)});
    rows.push_back({shown(team, TeamInfoRecord::AssistCoach1), shown(team, TeamInfoRecord::AssistCoach1Email)});
    rows.push_back({shown(team, TeamInfoRecord::AssistCoach2), shown(team, TeamInfoRecord::AssistCoach2Email)});
    for (const PlayerRecord& p : state.rosterRecords()) {
        rows.push_back({shown(p, PlayerRecord::FirstName) + QStringLiteral("  ") + shown(p, PlayerRecord::LastName),
                        shown(p, PlayerRecord::Email)});
    }
    return rows;
}

QString mailtoLink(const QStringList& addresses) {
    if (addresses.isEmpty()) return QString();
    QStringList encoded;
    // A "," or "?" inside one address must not split the list or start the header part.
    for (const QString& a : addresses) encoded << QString::fromLatin1(QUrl::toPercentEncoding(a, "@!$'()*+"));
    return QStringLiteral("mailto:") + encoded.join(QLatin1Char(','));
}

int emailDialogHeight(int rows) { return rows > 7 ? (rows + 2) * kEmailRowHeight : kEmailDesignHeight; }

}  // namespace kv
