#pragma once
// The whole program for tests, on a scripted platform and temporary folders that outlive it, so
// that it can be closed and started again on what it left:
//
//   Journey j;
//   j.start();                          // through the splash, as the running program starts
//   j.ui().menu("Window/Team Manager");
//   j.expect(kSaveQuestion, MsgResult::Yes);
//   j.ui().menu("File/Exit Korvane");
//   j.restart();
//
// A window test loads the program without starting it (AppFixture) and registers stand-ins or
// reaches the window it tests. Nothing is shown on a real display.
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "shell/app.h"
#include "support/scripted_platform.h"
#include "support/window_driver.h"

namespace kv::test {

// A message box as the program shows it; the answer is the test's.
struct Question {
    QString text, title;
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    // What Return answers; unset, the first button's answer.
    std::optional<MsgResult> defaultAnswer = std::nullopt;
};

// The boxes of the managers.
inline const Question kSaveQuestion{QStringLiteral("Changes have been made...Do you want to save Changes?"),
                                    QStringLiteral("Korvane....Save Warning"), MsgButtons::YesNo, MsgIcon::Question,
                                    MsgResult::Yes};
inline const Question kAddAnotherPlayer{QStringLiteral("Would you like  to add another player?"),
                                        QStringLiteral("Korvane...Add Another"), MsgButtons::YesNo, MsgIcon::Question,
                                        MsgResult::Yes};
// A delete keeps by default.
inline const Question kDeletePlayer{QStringLiteral("Are you sure you want to Delete this player?"),
                                    QStringLiteral("Korvane...Delete a Player"), MsgButtons::OKCancel,
                                    MsgIcon::Question, MsgResult::Cancel};
inline const Question kAddAnotherGame{QStringLiteral("Would you like  to add another game/practice?"),
                                      QStringLiteral("Korvane...Add Another"), MsgButtons::YesNo, MsgIcon::Question,
                                      MsgResult::Yes};
inline const Question kDeleteGame{QStringLiteral("Are you sure you want to Delete this Game/Practice?"),
                                  QStringLiteral("Korvane...Delete a Game/Practice"), MsgButtons::OKCancel,
                                  MsgIcon::Critical, MsgResult::Cancel};

class Journey {
public:
    Journey();
    // The program goes first (its windows without their handlers: no question may come after
    // the test), then the folders.
    ~Journey();
    Journey(const Journey&) = delete;
    Journey& operator=(const Journey&) = delete;

    // The program folder ends in "/" and sits alone in the outside folder, so that a name
    // leading out of it lands in a folder of ours.
    QString programFolder() const { return outsideFolder() + QStringLiteral("program/"); }
    QString outsideFolder() const { return base_.path() + QLatin1Char('/'); }
    // The user's documents folder, beside the program folder; nothing makes it.
    QString documentsFolder() const { return outsideFolder() + QStringLiteral("Documents"); }
    // Where bare settings-file names (pelmora.ini) live.
    QString configFolder() const { return config_.path() + QLatin1Char('/'); }
    // A team folder under the program folder holding an admin.dax with this team name (an empty
    // file when the name is null). Returns the folder, ending in "/".
    QString makeTeam(const QString& folderName, const QString& teamName = QString()) const;

    // The program on the kept folders with every window registered; nothing is shown yet.
    void load();
    // Loads, then fires the splash's two timers in the order the running program does.
    void start();
    // Ends the program; the folders stay.
    void stop();
    void restart();

    TeamState& state() { return app->state; }
    // A driver of one window (the main window by default), good across restarts.
    WindowDriver ui(const QString& window = QString());
    // The box will come next and be answered so.
    MessageExpectation& expect(const Question& box, MsgResult answer);
    // The box will come next and get Escape (ScriptedPlatform::expectEscape).
    MessageExpectation& expectEscape(const Question& box);

    ScriptedPlatform platform;
    std::unique_ptr<App> app;
    // How often the main window ended the program.
    int quits = 0;

private:
    QTemporaryDir base_;
    QTemporaryDir config_;
};

// The program loaded and not started, for tests of single windows.
class AppFixture : public Journey {
public:
    AppFixture() { load(); }
};

}  // namespace kv::test
