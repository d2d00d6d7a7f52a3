#pragma once
// A Team Manager on a small team folder, driven through its controls.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "roster/team_manager.h"
#include "support/app_fixture.h"
#include "support/team_folder.h"
#include "teamdata/teamfiles.h"

namespace kv::test {

inline PlayerRecord player(const QString& first, const QString& last, qint16 id) {
    PlayerRecord p;
    p.set(PlayerRecord::FirstName, first);
    p.set(PlayerRecord::LastName, last);
    p.set(PlayerRecord::PlayerId, id);
    return p;
}

inline TeamInfoRecord teamRecord(const QString& name, qint16 innings = 9, qint16 useFloat = 0) {
    TeamInfoRecord t;
    t.set(TeamInfoRecord::TeamName, name);
    t.set(TeamInfoRecord::InningsPerGame, innings);
    t.set(TeamInfoRecord::UseFloat, useFloat);
    return t;
}

template <class R>
QByteArray recordsBytes(const std::vector<R>& records) {
    QByteArray out;
    for (const R& r : records) out += bytesOf(r);
    return out;
}

class TeamManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.app->windows.add(QStringLiteral("frmTeam"), WindowKind::Child, [](App& a) { return new TeamManager(a); });
    }
    void TearDown() override { f.platform.verify(); }

    TeamState& s() { return f.app->state; }

    // A team folder "Team" with this admin record (none: an empty admin.dax), these players in
    // file order and this id counter, loaded as the program loads a team.
    void makeTeam(const TeamInfoRecord* team, const std::vector<PlayerRecord>& players, qint16 lastId,
                  qint16 counterReserved = 0) {
        folder = f.makeTeam(QStringLiteral("Team"));
        if (team) write(QStringLiteral("admin.dax"), bytesOf(*team));
        if (!players.empty()) write(QStringLiteral("teammem.dax"), recordsBytes(players));
        if (lastId != 0 || counterReserved != 0) {
            PlayerIdCounterRecord c;
            c.set(PlayerIdCounterRecord::LastPlayerId, lastId);
            c.set(PlayerIdCounterRecord::Reserved2, counterReserved);
            write(QStringLiteral("playercnt.dax"), bytesOf(c));
        }
        s().TeamFolder = folder;
        LoadTeamData(s(), f.platform.now());
    }
    void makeTeam(const QString& name, const std::vector<PlayerRecord>& players = {}) {
        const TeamInfoRecord t = teamRecord(name);
        makeTeam(&t, players, static_cast<qint16>(players.size()));
    }

    void write(const QString& name, const QByteArray& bytes) {
        QFile out(folder + name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    QByteArray read(const QString& name) {
        QFile in(folder + name);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    TeamManager& open() { return f.app->windows.reach<TeamManager>(QStringLiteral("frmTeam")); }
    void close() { f.app->windows.unload(QStringLiteral("frmTeam")); }

    template <class T = QWidget>
    T* ctl(const char* name) {
        T* c = f.app->windows.loaded(QStringLiteral("frmTeam"))->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QLineEdit* box(const char* name) { return ctl<QLineEdit>(name); }
    QPushButton* button(const char* name) { return ctl<QPushButton>(name); }
    QListWidget* list() { return ctl<QListWidget>("lstTeam"); }

    void click(const char* name) {
        QPushButton* b = button(name);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name << " cannot be clicked";
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void type(const char* name, const QString& text) {
        QLineEdit* b = box(name);
        b->selectAll();
        if (text.isEmpty())
            QTest::keyClick(b, Qt::Key_Delete);
        else
            QTest::keyClicks(b, text);
    }
    void clickRow(int row) {
        QListWidget* l = list();
        ASSERT_TRUE(l->isEnabled());
        const QRect r = l->visualItemRect(l->item(row));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
    }
    QStringList rows() {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i) out << list()->item(i)->text();
        return out;
    }
    QStringList storedLastNames() {
        QStringList out;
        const QByteArray b = read(QStringLiteral("teammem.dax"));
        for (qsizetype at = 0; at + 708 <= b.size(); at += 708) {
            PlayerRecord p;
            std::copy_n(b.constData() + at, 708, reinterpret_cast<char*>(p.bytes.data()));
            out << p.shown(PlayerRecord::LastName);
        }
        return out;
    }
    void expectSaveQuestion(MsgResult answer) { f.expectSaveQuestion(answer); }
    void expectAddAnother(MsgResult answer) {
        f.platform.expectMessage(answer)
            .withText(QStringLiteral("Would you like  to add another player?"))
            .withTitle(QStringLiteral("Korvane...Add Another"))
            .withButtons(MsgButtons::YesNo)
            .withIcon(MsgIcon::Question);
    }
    void expectDeleteQuestion(MsgResult answer) {
        f.platform.expectMessage(answer)
            .withText(QStringLiteral("Are you sure you want to Delete this player?"))
            .withTitle(QStringLiteral("Korvane...Delete a Player"))
            .withButtons(MsgButtons::OKCancel)
            .withIcon(MsgIcon::Question);
    }

    AppFixture f;
    QString folder;
};

}  // namespace kv::test
