// Letters for captions that come from the data: each control one of its caption's own free
// characters, by a matching, so that one caption's first choice never leaves another without.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <vector>

#include "shell/letters.h"

namespace kv {
namespace {

TEST(GiveOwnLetters, EachCaptionTakesAFreeLetterOfItsOwnAsManyAsCan) {
    const struct Case {
        const char* what;
        QStringList captions;
        QString taken;
        QStringList lettered;
    } cases[] = {
        {"the first free letter", {"Ann Lee", "Bob Roy"}, "", {"&Ann Lee", "&Bob Roy"}},
        {"past the letters taken", {"Ann Lee", "Bob Roy"}, "ab", {"A&nn Lee", "B&ob Roy"}},
        {"the first gives way to the second", {"ab", "a"}, "", {"a&b", "&a"}},
        {"none left", {"Al", "La"}, "l", {"&Al", "La"}},
        {"a name's ampersand shows as one", {"Bo&Jo"}, "bo", {"Bo&&&Jo"}},
        {"letters and digits only", {"#7 Kim"}, "", {"#&7 Kim"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<QCheckBox>> boxes;
        QList<QAbstractButton*> buttons;
        for (qsizetype i = 0; i < c.captions.size(); ++i) {
            boxes.push_back(std::make_unique<QCheckBox>());
            buttons << boxes.back().get();
        }
        QSet<QChar> taken;
        for (const QChar k : c.taken) taken << k;
        giveOwnLetters(buttons, c.captions, taken);
        QStringList shown;
        for (QAbstractButton* b : buttons) shown << b->text();
        EXPECT_EQ(shown, c.lettered);
    }
}

// The letters a window's shown controls hold, a hidden one's and those about to be lettered anew
// left out.
TEST(GiveOwnLetters, TheLettersTakenAreThoseOfTheShownControls) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* save = new QPushButton(QStringLiteral("&Save"));
    auto* hidden = new QPushButton(QStringLiteral("&Hidden"));
    auto* caption = new QLabel(QStringLiteral("Dat&e"));
    auto* renamed = new QCheckBox(QStringLiteral("&Ann"));
    for (QWidget* w : std::initializer_list<QWidget*>{save, hidden, caption, renamed}) layout->addWidget(w);
    hidden->hide();
    EXPECT_EQ(lettersTaken(&window, {renamed}), (QSet<QChar>{u's', u'e'}));
}

}  // namespace
}  // namespace kv
