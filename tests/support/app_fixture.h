#pragma once
// A whole application for window tests: scripted platform, temporary program and config
// folders, every window registered. Nothing is shown on a real display.
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "app/catalog.h"
#include "shell/app.h"
#include "support/scripted_platform.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"
#include "teamdata/records.h"

namespace kv::test {

class AppFixture {
public:
    AppFixture() {
        app = std::make_unique<App>(platform, AppFolders{programDir_.path() + "/", configDir_.path() + "/"});
        registerWindows(*app);
    }
    ~AppFixture() {
        // Windows go without their handlers: no question may be asked after the test.
        app.reset();
    }

    QString programFolder() const { return programDir_.path() + "/"; }
    QString configFolder() const { return configDir_.path() + "/"; }

    // A team folder under the program folder holding an admin.dax with this team name
    // (a never-written record when name is empty). Returns the folder path ending in "/".
    QString makeTeam(const QString& folderName, const QString& teamName = QString()) const {
        QDir(programFolder()).mkpath(folderName);
        const QString folder = programFolder() + folderName + "/";
        QFile f(folder + "admin.dax");
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (!teamName.isNull()) {
            TeamInfoRecord r;
            r.set(TeamInfoRecord::TeamName, teamName);
            f.write(reinterpret_cast<const char*>(r.bytes.data()), TeamInfoRecord::Length);
        }
        return folder;
    }

    // The managers' unsaved-changes question, answered so.
    MessageExpectation& expectSaveQuestion(MsgResult answer) {
        return platform.expectMessage(answer)
            .withText(QStringLiteral("Changes have been made...Do you want to save Changes?"))
            .withTitle(QStringLiteral("Korvane....Save Warning"))
            .withButtons(MsgButtons::YesNo)
            .withIcon(MsgIcon::Question);
    }

    ScriptedPlatform platform;
    std::unique_ptr<App> app;

private:
    QTemporaryDir programDir_;
    QTemporaryDir configDir_;
};

}  // namespace kv::test
