#include "shell/startup.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSysInfo>
#include <QTimer>
#include <QtMath>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/file_ops.h"
#include "shell/app.h"
#include "shell/report_viewer.h"
#include "shell/teams_logic.h"
#include "teamdata/ini.h"
#include "teamdata/new_folder.h"
#include "teamdata/recordfile.h"
#include "teamdata/teamfiles.h"
#include "teamdata/text.h"

namespace kv {
namespace {

const QString kCaptionStart = text::CaptionStart;
constexpr int kPictureWidth = 443;
constexpr int kPictureHeight = 237;

void emptyTeamInfo(TeamState& s) {
    s.TeamInfo.clear();
    s.TeamInfo.resize(2);
    s.TeamInfoIndex = 0;
}

// Never replaces anything already in the team folder: a team of the same name keeps its
// data, and the file in the program folder stays where it was.
bool copyOldFile(FileOps& files, const QString& from, const QString& to) {
    if (QFileInfo::exists(to)) return false;
    return files.copyFile(from, to);
}

void drawBall(QPainter& p, const QPointF& centre, qreal r) {
    p.setPen(QPen(QColor(120, 120, 120), 1.5));
    p.setBrush(QColor(250, 250, 245));
    p.drawEllipse(centre, r, r);
    p.setBrush(Qt::NoBrush);
    QPainterPath ball;
    ball.addEllipse(centre, r - 1, r - 1);
    p.save();
    p.setClipPath(ball);
    // Two seams, each an arc bowing in from one side, with their stitches.
    const qreal rx = 0.8 * r;
    for (const qreal side : {-1.0, 1.0}) {
        const QPointF c(centre.x() + side * rx * 1.3, centre.y());
        p.setPen(QPen(QColor(200, 30, 40), 2.0));
        const QRectF box(c.x() - rx, c.y() - r, 2 * rx, 2 * r);
        p.drawArc(box, side < 0 ? -50 * 16 : 130 * 16, 100 * 16);
        p.setPen(QPen(QColor(200, 30, 40), 1.2));
        for (int deg = -42; deg <= 42; deg += 12) {
            const qreal a = qDegreesToRadians(side < 0 ? qreal(deg) : qreal(180 - deg));
            const QPointF on(c.x() + rx * std::cos(a), c.y() - r * std::sin(a));
            const QPointF out(std::cos(a) * 4, -std::sin(a) * 4);
            p.drawLine(on - out + QPointF(0, 2), on + out - QPointF(0, 2));
        }
    }
    p.restore();
}

bool processRuns(qint64 pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// Why a lock file cannot be made in the folder, in the system's words: found by making a file of
// a lock file's size there, synced, and removing it again.
QString folderWriteProblem(const QString& folder) {
    const auto why = [](int error) { return QString::fromLocal8Bit(std::strerror(error)); };
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0) return why(errno);
    if (!S_ISDIR(st.st_mode)) return why(ENOTDIR);
    const int error = io::probeWrite(folder, 128);
    return error ? why(error) : QStringLiteral("The lock file cannot be made there.");
}

}  // namespace

SingleCopyLock acquireSingleCopyLock(const QString& programFolder) {
    SingleCopyLock result;
    const QString path = QDir(programFolder).filePath(QStringLiteral("korvane.lock"));
    const QString shownPath = QDir::toNativeSeparators(path);
    const QString cannot = QStringLiteral(
                               "Korvane cannot start: the lock that keeps a second copy from running "
                               "cannot be taken in the folder %1.\n")
                               .arg(QDir::toNativeSeparators(programFolder));
    // Twice: the copy holding it may end between the try and the look at its lock file.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto lock = std::make_unique<QLockFile>(path);
        // A lock left by a copy that crashed is taken over (its process is gone); a running copy's
        // lock is never taken, however old.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            result.lock = std::move(lock);
            return result;
        }
        if (lock->error() != QLockFile::LockFailedError) {
            result.problem = cannot + folderWriteProblem(programFolder);
            return result;
        }
        qint64 pid = 0;
        QString host, appName;
        if (!lock->getLockInfo(&pid, &host, &appName)) {
            if (!QFileInfo::exists(path)) continue;
            result.problem = cannot + QStringLiteral(
                                          "The lock file %1 is empty or cannot be read. Remove it if no "
                                          "other copy of Korvane is running.")
                                          .arg(shownPath);
            return result;
        }
        if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
            result.problem = cannot + QStringLiteral(
                                          "The lock file %1 was written on the computer \"%2\". Remove it "
                                          "if no copy of Korvane runs there.")
                                          .arg(shownPath, host);
            return result;
        }
        if (processRuns(pid)) {
            result.heldByRunningCopy = true;
            return result;
        }
        // Left by a copy that has ended, yet it could not be taken over.
        result.problem = cannot + folderWriteProblem(programFolder);
        return result;
    }
    result.problem = cannot + QStringLiteral("The lock file %1 keeps changing.").arg(shownPath);
    return result;
}

bool isPlainFolderName(const QString& name) {
    const QString t = trimBlanks(name);
    if (t.isEmpty() || t == QLatin1String(".") || t == QLatin1String("..")) return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) return false;
    }
    return true;
}

std::optional<QString> teamFolderNameOf(const QString& storedTeamName) {
    const QString t = trimBlanks(storedTeamName);
    if (t.size() < 3 || !t.startsWith(QLatin1Char('\\')) || !t.endsWith(QLatin1Char('\\'))) return std::nullopt;
    const QString inner = t.mid(1, t.size() - 2);
    if (!isPlainFolderName(inner)) return std::nullopt;
    return inner;
}

QPixmap splashPicture(SplashStatus status) {
    QPixmap pm(kPictureWidth, kPictureHeight);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, kPictureHeight);
    sky.setColorAt(0, QColor(18, 60, 32));
    sky.setColorAt(1, QColor(46, 122, 58));
    p.fillRect(pm.rect(), sky);

    // The infield, seen from behind home plate.
    QPainterPath diamond;
    diamond.moveTo(340, 220);
    diamond.lineTo(410, 152);
    diamond.lineTo(340, 84);
    diamond.lineTo(270, 152);
    diamond.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(176, 128, 76));
    p.drawPath(diamond);
    p.setBrush(QColor(60, 140, 66));
    p.drawEllipse(QPointF(340, 152), 33, 30);
    p.setBrush(Qt::white);
    for (const QPointF& base : {QPointF(340, 214), QPointF(404, 152), QPointF(340, 90), QPointF(276, 152)})
        p.drawRect(QRectF(base.x() - 5, base.y() - 5, 10, 10));
    p.setPen(QPen(QColor(240, 240, 230), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(diamond);

    drawBall(p, QPointF(62, 66), 36);

    p.setPen(Qt::white);
    QFont title(QStringLiteral("Arial"), 30, QFont::Bold);
    p.setFont(title);
    p.drawText(QRectF(110, 30, 300, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Korvane"));
    QFont sub(QStringLiteral("Arial"), 12);
    p.setFont(sub);
    p.drawText(QRectF(112, 78, 300, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Baseball team statistics"));
    QFont small(QStringLiteral("Arial"), 10);
    p.setFont(small);
    p.setPen(QColor(225, 235, 225));
    p.drawText(QRectF(20, 150, 220, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Version 5.08"));
    if (status == SplashStatus::Loading)
        p.drawText(QRectF(20, 200, 220, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Loading team data..."));

    p.setPen(QPen(QColor(10, 40, 20), 2));
    p.drawRect(QRectF(1, 1, kPictureWidth - 2, kPictureHeight - 2));
    return pm;
}

StartupSplash::StartupSplash(App& a) : Window(a, win::Splash) {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    // A splash is no window the program ends with by default: a message box of the start closing
    // while it shows would then end the program, before the main window ever came.
    setAttribute(Qt::WA_QuitOnClose);
    setWindowTitle(QStringLiteral("Korvane"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(splashPicture(SplashStatus::Loading));
    Image1->setAccessibleName(QStringLiteral("Korvane: Loading team data..."));
    Image1->setGeometry(0, 0, kPictureWidth, kPictureHeight);
    setFixedSize(kPictureWidth, kPictureHeight);

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &StartupSplash::Timer2_Timer);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(ctl::CloseOthersTimer);
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, &StartupSplash::Timer1_Timer);

    // Working lists of the single-team layout's move; never shown.
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->hide();
    filelist = new QListWidget(this);
    filelist->setObjectName(QStringLiteral("filelist"));
    filelist->hide();
}

void StartupSplash::Form_Load() {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Timer2->start();
    Timer1->start();
}

void StartupSplash::Timer2_Timer() {
    Timer2->stop();
    if (workStarted_) return;
    workStarted_ = true;
    TeamState& s = app.state;
    const QString& program = app.folders.program;

    // Pages and pictures are saved where the user finds them, not in the hidden data folder.
    if (ReadIniValue(app.settingsIni(), QStringLiteral("vUDAR"), QStringLiteral("ddir")) == kIniMissing)
        RememberReportsFolder(app, DocumentsFolder(app));

    show();

    QString t = ReadIniValue(app.teamsIni(), QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"));
    if (t == kIniMissing) t.clear();
    // Only a folder directly under the program folder can be a team: anything else would
    // open, and create files in, a folder the program does not own.
    const std::optional<QString> folderName = teamFolderNameOf(t);
    if (!folderName) s.TeamSelectRequired = 1;
    s.TeamFolder = folderName ? program + *folderName + QLatin1Char('/') : QString();

    // The hidden folders of imports a stop cut short; a folder found under two names is held
    // before anything is written in the program folder.
    std::optional<io::SecondName> second;
    removeNewFolderLeftovers(program, &second);
    if (second) {
        app.messages().message(second->words(), QString(), MsgButtons::OK, MsgIcon::Exclamation);
        OfferSecondNameRemoval(app, *second);
    }
    moveOldLayout();

    const QDateTime now = app.platform.clock().now();
    s.CalendarDate = now;
    if (s.TeamSelectRequired == 1) {
        s.TeamFolder.clear();
    } else {
        const QString folder = s.TeamFolder;
        TeamLoadResult loaded = LoadTeamData(s, now);
        if (loaded.secondName == second) loaded.secondName.reset();  // said and asked above
        if (const QString problem = teamLoadProblem(folder, loaded); !problem.isEmpty())
            app.messages().message(problem, QString(), MsgButtons::OK, MsgIcon::Exclamation);
        if (loaded.secondName) OfferSecondNameRemoval(app, *loaded.secondName);
        // The caption names the team only when its folder could be opened.
        if (!s.TeamFolder.isEmpty()) app.windows.reach(win::Main).setWindowTitle(kCaptionStart + t);
    }
    workDone_ = true;
}

void StartupSplash::Timer1_Timer() {
    Timer1->stop();
    if (!workDone_) {
        if (workStarted_) {  // still working (an event loop inside it): hand over later
            Timer1->start();
            return;
        }
        Timer2_Timer();
    }
    app.windows.show(win::Main);
    unloadSelf();
}

void StartupSplash::ListDataFiles() {
    filelist->clear();
    File1->clear();
    const QStringList files = QDir(app.folders.program).entryList(QDir::Files, QDir::Name);
    File1->addItems(files);
    for (const QString& name : files)
        if (name.endsWith(QLatin1String("dax"), Qt::CaseSensitive)) filelist->addItem(name);
}

// An earlier layout kept one team's files directly in the program folder. They move into a
// folder named after the team, which the user then picks in the Teams dialog. It runs once the
// start's cleanup has judged the program folder: every step goes through the file layer's gate,
// so nothing is made, copied or removed through a name a second name may share.
void StartupSplash::moveOldLayout() {
    TeamState& s = app.state;
    const QString& here = app.folders.program;
    const QString admin = here + TeamFile::TeamInfo;
    const QFileInfo info(admin);
    if (!info.isFile()) return;
    FileOps& files = app.platform.files();
    if (info.size() == 0) {
        files.removeFile(admin);
        return;
    }

    ListDataFiles();
    emptyTeamInfo(s);
    if (auto recs = readRecords<TeamInfoRecord>(admin, CountRule::Whole, 2)) {
        for (std::size_t i = 0; i < recs->size(); ++i) s.TeamInfo(static_cast<int>(i) + 1) = (*recs)[i];
        s.TeamInfoIndex = static_cast<qint16>(recs->size());
    }
    s.MigrationTeamName = s.TeamInfo(1).get(TeamInfoRecord::TeamName);

    // A name that is no plain folder name (never written, "..", a path) leaves the files where
    // they are rather than scatter them outside the program folder.
    const QString name = trimBlanks(s.MigrationTeamName);
    if (isPlainFolderName(name)) {
        const QString target = here + name + QLatin1Char('/');
        // The folder's name is on the disk before any original goes: a power cut after a removal
        // never takes the folder, and the copies in it, away with it. Where it cannot be made,
        // every file stays where it is.
        if (!makeFolder(here + name)) {
            emptyTeamInfo(s);
            return;
        }
        for (int i = 0; i < filelist->count(); ++i) {
            const QString file = filelist->item(i)->text();
            // The original goes only once its copy is safely in place.
            if (copyOldFile(files, here + file, target + file)) files.removeFile(here + file);
        }
    }
    emptyTeamInfo(s);
}

}  // namespace kv
