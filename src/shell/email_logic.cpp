#include "shell/email_logic.h"

#include <QUrl>

#include "teamdata/state.h"
#include "teamdata/text.h"

namespace kv {

std::vector<EmailRow> emailRows(const TeamState& state) {
    std::vector<EmailRow> rows;
    // A row without a name says whose address it is; one with neither offers nothing to tick.
    const auto add = [&rows](const QString& name, const QString& address, const QString& who) {
        if (!trimBlanks(name).isEmpty())
            rows.push_back({name, address});
        else if (!address.isEmpty())
            rows.push_back({who + QStringLiteral(" (no name)"), address});
    };
    const TeamInfoRecord& team = state.TeamInfo(1);
    using T = TeamInfoRecord;
    add(team.shown(T::HeadCoach), team.shown(T::HeadCoachEmail), QStringLiteral("Head Coach"));
    add(team.shown(T::AssistCoach1), team.shown(T::AssistCoach1Email), QStringLiteral("Assist. Coach1"));
    add(team.shown(T::AssistCoach2), team.shown(T::AssistCoach2Email), QStringLiteral("Assist. Coach2"));
    for (const PlayerRecord& p : state.rosterRecords())
        add(playerDisplayName(p), p.shown(PlayerRecord::Email), QStringLiteral("Player"));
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
