#include "graphs/stat_buttons.h"

#include <QHBoxLayout>
#include <cstring>

#include "shell/letters.h"
#include "shell/window.h"

namespace kv {

namespace {

// The stat buttons from left to right; c1(13) is never shown.
constexpr std::array<int, 19> kButtonRow{19, 0, 1, 2, 3, 4, 5, 6, 18, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17};

// Each caption's letter is its own in both graph windows, beside their other buttons' letters.
// The short captions hold too few letters for all: ab, bo, sb and oba in the batting view and
// asi, bb, er and era in the fielding view take what their window leaves (letterTheRest).
struct StatCaption {
    const char* batting;   // nullptr: hidden
    const char* fielding;  // nullptr: hidden
};
constexpr std::array<StatCaption, 20> kCatalogue{{
    {"Ba&vg", nullptr}, {"ab", nullptr},  {"hi&t", "&po"},   {"&so", "asi"},     {"&oo", "e&rr"},
    {"sa&c", "&chs"},   {"&bb", "fl&da"}, {"bo", nullptr},   {"&1b", "&Ip"},     {"&2b", "&hits"},
    {"&3b", "bb"},      {"h&r", "s&o"},   {"sb", "er"},      {nullptr, nullptr}, {"r&uns", "era"},
    {"rb&i", "&W"},     {"s&lg", "&L"},   {"oba", "&S"},     {"&hp", nullptr},   {"&pa", nullptr},
}};

}  // namespace

QSet<QChar> StatButtons::letters() {
    QSet<QChar> taken{u'p'};  // &PA
    for (const StatCaption& c : kCatalogue)
        for (const char* caption : {c.batting, c.fielding})
            if (caption)
                if (const char* at = std::strchr(caption, '&'); at && at[1])
                    taken << QChar::fromLatin1(at[1]).toLower();
    return taken;
}

void StatButtons::letterTheRest() {
    QList<QAbstractButton*> bare;
    QStringList captions;
    for (QPushButton* b : c1)
        if (!b->isHidden() && !b->text().contains(u'&')) {
            bare << b;
            captions << b->text();
        }
    if (!bare.isEmpty()) giveOwnLetters(bare, captions, lettersTaken(bare.constFirst()->window(), bare));
}

void StatButtons::create(QWidget* parent, QHBoxLayout* row) {
    row->setSpacing(2);
    for (int i = 0; i < 20; ++i) {
        c1[static_cast<std::size_t>(i)] = named(new QPushButton(parent), QStringLiteral("c1"), i);
        c1[static_cast<std::size_t>(i)]->setMinimumWidth(36);
    }
    c1[19]->setText(QStringLiteral("&PA"));
    c1[13]->hide();
    for (int i : kButtonRow) row->addWidget(c1[static_cast<std::size_t>(i)]);
}

void StatButtons::fieldingSetUp() {
    for (int i = 0; i < 20; ++i) {
        QPushButton* b = c1[static_cast<std::size_t>(i)];
        const char* caption = kCatalogue[static_cast<std::size_t>(i)].fielding;
        if (caption) {
            b->setText(QString::fromLatin1(caption));
            b->show();
        } else {
            b->hide();
        }
    }
}

void StatButtons::battingSetUp(bool atLoad, bool plateAppearances) {
    for (int i = 0; i < 20; ++i) {
        if (i == 13 || (i == 19 && !atLoad && !plateAppearances)) continue;
        c1[static_cast<std::size_t>(i)]->setText(QString::fromLatin1(kCatalogue[static_cast<std::size_t>(i)].batting));
    }
    if (!atLoad) {
        for (int i : {15, 16, 17, 18, 7, 0, 1, 19}) c1[static_cast<std::size_t>(i)]->show();
    }
}

}  // namespace kv
