/*
 * Builds the strings of the team printouts from the team heads and each player's shown fields: the
 * page titles, the coach lines, the contact-list columns, the information sheet's lines, and the
 * notes split into print lines. Nothing here prints; the drawing code places these strings.
 */
#include "roster/player_sheet.h"

#include "teamdata/text.h"

namespace kv {

namespace {

QString field(const PlayerRecord& p, TextField f) { return p.shown(f); }

constexpr int kNotesLines = 4;
constexpr int kNotesLineMin = 76;
constexpr qsizetype kNotesLastPosition = 600;

}  // namespace

QString ContactListTitle(const QString& teamName) {
    // trimBlanks drops the blanks left by an empty name, so a blank team gives "Contact List for".
    return trimBlanks(QStringLiteral("Contact List for  ") + teamName);
}

QString PlayerInformationTitle(const QString& teamName) {
    return trimBlanks(QStringLiteral("Player Information for  ") + teamName);
}

std::array<QString, 3> CoachLines(const TeamSheetHeads& h) {
    // Four blanks separate each name from its phone, and both are trimmed first.
    const QString gap(4, QLatin1Char(' '));
    return {QStringLiteral("HEAD COACH:      ") + trimBlanks(h.headCoach) + gap + trimBlanks(h.headPhone),
            QStringLiteral("ASSISTANT COACH: ") + trimBlanks(h.assistant1) + gap + trimBlanks(h.assistant1Phone),
            QStringLiteral("ASSISTANT COACH: ") + trimBlanks(h.assistant2) + gap + trimBlanks(h.assistant2Phone)};
}

std::array<QString, 4> ContactColumns(const PlayerRecord& p) {
    using P = PlayerRecord;
    return {field(p, P::FirstName) + QStringLiteral("  ") + field(p, P::LastName), field(p, P::ContactName),
            field(p, P::Phone1), field(p, P::AltPhone)};
}

QString PlayerHeadLine(const PlayerRecord& p) {
    using P = PlayerRecord;
    return field(p, P::FirstName) + QStringLiteral("   ") + field(p, P::LastName) + QStringLiteral(" -- ") +
           field(p, P::Address) + QStringLiteral(", ") + field(p, P::City) + QStringLiteral(", ") +
           field(p, P::PostalCode) + QStringLiteral("          Jersey#  ") + field(p, P::JerseyNumber);
}

QString PlayerContactLine(const PlayerRecord& p) {
    using P = PlayerRecord;
    return QStringLiteral("Contact #1:  ") + field(p, P::ContactName) + QStringLiteral("  ") + field(p, P::Phone1) +
           QStringLiteral("   Contact #2:  ") + field(p, P::AltContact) + QStringLiteral("  ") + field(p, P::AltPhone) +
           QString(9, QLatin1Char(' ')) + field(p, P::Email);
}

QString PlayerBirthLine(const PlayerRecord& p) {
    using P = PlayerRecord;
    return QStringLiteral("Birthdate:  ") + field(p, P::BirthDate) + QStringLiteral("   Age:  ") + field(p, P::Age);
}

QString EquipmentLine(const PlayerRecord& p) {
    using P = PlayerRecord;
    struct Item {
        FlagField flag;
        const char* word;
    };
    // The words follow this table's order, not the order of the boxes on screen.
    static constexpr Item items[] = {{P::EquipBat, "  Pads"},     {P::EquipCap, "  Cap"},
                                     {P::EquipGlove, "  Gloves"}, {P::EquipJersey, "  Jersey"},
                                     {P::EquipPants, "  Pants"},  {P::EquipSocks, "  Socks"}};
    QString line = QStringLiteral("Equipment Issued:");
    for (const Item& i : items)
        if (p.get(i.flag)) line += QLatin1String(i.word);
    return line;
}

QStringList NotesLines(const QString& notes) {
    const QString t = trimBlanks(notes);
    QStringList out;
    qsizetype next = 0;  // 0-based position of the next character, across the lines
    for (int line = 0; line < kNotesLines; ++line) {
        QString buffer;
        int count = 0;
        while (true) {
            QChar c = next < t.size() ? t.at(next) : QChar();
            ++next;
            if (c == u'\r' || c == u'\n' || c == u'\b' || c == u'\t') c = QLatin1Char(' ');
            if (!c.isNull()) buffer += c;
            ++count;
            // A line ends only on a blank reached at its 76th character or later, and it keeps
            // that blank: with a blank at character 80, the line holds 80 characters.
            if (c == QLatin1Char(' ') && count >= kNotesLineMin) break;
            if (next >= kNotesLastPosition) break;
        }
        if (!trimBlanks(buffer).isEmpty()) out << buffer;
    }
    return out;
}

}  // namespace kv
