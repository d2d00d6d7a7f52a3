#include "shell/email_logic.h"

#include <QUrl>

#include "teamdata/state.h"

namespace kv {

std::vector<EmailRow> emailRows(const TeamState& state) {
    std::vector<EmailRow> rows;
    const TeamInfoRecord& team = state.TeamInfo(1);
    rows.push_back({team.shown(TeamInfoRecord::HeadCoach), team.shown(TeamInfoRecord::HeadCoachEmail)});
    rows.push_back({team.shown(TeamInfoRecord::AssistCoach1), team.shown(TeamInfoRecord::AssistCoach1Email)});
    rows.push_back({team.shown(TeamInfoRecord::AssistCoach2), team.shown(TeamInfoRecord::AssistCoach2Email)});
    for (const PlayerRecord& p : state.rosterRecords()) {
        rows.push_back({playerDisplayName(p), p.shown(PlayerRecord::Email)});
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
