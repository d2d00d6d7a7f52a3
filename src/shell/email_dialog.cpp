/*
 * Builds the e-mail dialog: four buttons down the right edge and, at load, one check box per row
 * that emailRows returns, each paired with a hidden label holding its address. Index 0 of c1 and
 * l1 holds hidden templates, so rows run 1..rowCount(). Ticking a row enables or disables Compose,
 * and Select All and Deselect all tick only rows that have an address. Compose gathers the ticked
 * addresses into the shared state, then either opens a mailto link (Team mode) or hands the page
 * in LastHtmlFile to the mail service as an attachment, and unloads the dialog. Preview opens that
 * same page.
 */
#include "shell/email_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "platform/opening.h"
#include "shell/app.h"
#include "shell/busy_pointer.h"
#include "shell/email_logic.h"
#include "shell/letters.h"
#include "shell/report_viewer.h"

namespace kv {

namespace {

// Row k's top is kRowTop + (k - 1) * kEmailRowHeight.
constexpr int kRowTop = 7;  // row 1 starts this far below the top
constexpr int kRowWidth = 190;

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int top) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Each button is 104 px wide and ends 8 px short of the design width.
    b->setGeometry(kEmailDesignWidth - 112, top, 104, 28);
    return b;
}

}  // namespace

EmailDialog::EmailDialog(App& a) : Window(a, win::Email) {
    // Leaving the program for the mail program or the previewed page keeps it open.
    setCloseRule(CloseRule::CloseForOtherWindow);
    closeOnEscape();
    setWindowTitle(QStringLiteral("email"));
    resize(kEmailDesignWidth, kEmailDesignHeight);

    auto* templateBox = new QCheckBox(this);
    named(templateBox, QStringLiteral("c1"), 0);
    // The template takes index 0's place by the row formula: one row above row 1.
    templateBox->setGeometry(8, kRowTop - kEmailRowHeight, kRowWidth, kEmailRowHeight);
    templateBox->hide();
    auto* templateLabel = new QLabel(this);
    named(templateLabel, QStringLiteral("l1"), 0);
    templateLabel->hide();
    // With the templates at index 0, c1.size() is the next row's index at load.
    c1 << templateBox;
    l1 << templateLabel;

    Command1 = button(this, "Command1", QStringLiteral("&Select All"), 8);
    Command2 = button(this, "Command2", QStringLiteral("&Deselect all"), 42);
    cmdPrint = button(this, "cmdPrint", QStringLiteral("&Compose email"), 76);
    // Enabled only once a row is ticked, by c1_Click.
    cmdPrint->setEnabled(false);
    Command3 = button(this, "Command3", QStringLiteral("&Preview Schedule"), 110);
    Command3->hide();

    connect(Command1, &QPushButton::clicked, this, &EmailDialog::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &EmailDialog::Command2_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &EmailDialog::cmdPrint_Click);
    connect(Command3, &QPushButton::clicked, this, &EmailDialog::Command3_Click);
}

void EmailDialog::Form_Load() {
    // Any other mode keeps "&Compose email" and leaves Preview hidden.
    const qint16 mode = app.state.EmailMode;
    // Every mode's buttons keep an Alt letter of their own.
    if (mode == EmailTarget::Schedule) {
        cmdPrint->setText(QStringLiteral("&email Schedule"));
        Command3->setText(QStringLiteral("&Preview Schedule"));
        Command3->show();
    } else if (mode == EmailTarget::Stats) {
        cmdPrint->setText(QStringLiteral("&email Stats"));
        Command3->setText(QStringLiteral("&Preview Stats"));
        Command3->show();
    }

    // c1_Click returns at once while this is set.
    RowsLoading = true;
    const std::vector<EmailRow> rows = emailRows(app.state);
    for (const EmailRow& row : rows) {
        const int k = static_cast<int>(c1.size());
        auto* box = new QCheckBox(row.name, this);
        named(box, QStringLiteral("c1"), k);
        // Example: k = 1 gives top 7; k = 3 gives 7 + 2 * kEmailRowHeight.
        box->setGeometry(8, kRowTop + (k - 1) * kEmailRowHeight, kRowWidth, kEmailRowHeight);
        auto* label = new QLabel(row.address, this);
        named(label, QStringLiteral("l1"), k);
        label->hide();
        // A row with no address can never be ticked, so it never reaches the recipient list.
        box->setEnabled(!row.address.isEmpty());
        // Read by its caption; every row says where it mails.
        box->setAccessibleDescription(row.address);
        box->show();
        connect(box, &QCheckBox::toggled, this, [this, k] { c1_Click(k); });
        c1 << box;
        l1 << label;
    }
    RowsLoading = false;
    // Each name takes a letter of its own where the buttons leave one.
    QList<QAbstractButton*> names;
    QStringList captions;
    // Starts at 1 so the hidden template gets no letter.
    for (qsizetype k = 1; k < c1.size(); ++k) {
        names << c1[k];
        captions << c1[k]->text();
    }
    giveOwnLetters(names, captions, lettersTaken(this, names));
    // Design height up to 7 rows, then (rows + 2) * kEmailRowHeight; 10 rows give 12 rows' height.
    int height = emailDialogHeight(rowCount());
    // Every name greyed says nothing by itself: the dialog says why under the names.
    const bool anyAddress =
        std::any_of(rows.begin(), rows.end(), [](const EmailRow& row) { return !row.address.isEmpty(); });
    if (!anyAddress) {
        lblNoAddress = new QLabel(QString::fromLatin1(kNoAddressText), this);
        lblNoAddress->setObjectName(QStringLiteral("lblNoAddress"));
        lblNoAddress->setWordWrap(true);
        const int top = kRowTop + rowCount() * kEmailRowHeight + 4;
        // The notice sits 4 px below the last row, as tall as its wrapped text needs.
        lblNoAddress->setGeometry(8, top, kRowWidth, lblNoAddress->heightForWidth(kRowWidth));
        lblNoAddress->show();
        // The dialog grows to keep 8 px under the notice.
        height = std::max(height, lblNoAddress->geometry().bottom() + 8);
    }
    resize(width(), height);
}

// The row index is not used: Compose's state is worked out from every row.
void EmailDialog::c1_Click(int) {
    if (RowsLoading) return;
    bool any = false;
    for (int k = 1; k <= rowCount(); ++k) any = any || c1[k]->isChecked();
    cmdPrint->setEnabled(any);
}

void EmailDialog::setAllRows(bool ticked) {
    // Greyed rows keep their state, so Select All never ticks a row without an address.
    for (int k = 1; k <= rowCount(); ++k)
        if (c1[k]->isEnabled()) c1[k]->setChecked(ticked);
}

void EmailDialog::Command1_Click() { setAllRows(true); }

void EmailDialog::Command2_Click() { setAllRows(false); }

void EmailDialog::cmdPrint_Click() {
    QStringList addresses;
    {
        // The block ends the busy pointer before unloadSelf, and the early return below restores
        // the arrow too.
        AppBusyPointer busy;
        for (int k = 1; k <= rowCount(); ++k) {
            const QString address = l1[k]->text();
            if (c1[k]->isChecked() && !address.isEmpty()) addresses << address;
        }
        if (addresses.isEmpty()) return;
        TeamState& s = app.state;
        // Recipients are stored comma-joined in the shared state.
        s.EmailRecipients = addresses.join(QLatin1Char(','));
        MailService& mail = app.platform.mail();
        const bool team = s.EmailMode == EmailTarget::Team;
        const QString page = s.LastHtmlFile;
        // The text shown when the mail program cannot be opened: what failed, what it needs, the
        // recipients or the page's path, and this window's title.
        const NotOpened said{QStringLiteral("the e-mail"), QStringLiteral("It needs an e-mail program."),
                             team ? QStringLiteral("The message was to %1").arg(addresses.join(QStringLiteral(", ")))
                                  : QStringLiteral("The page it would send is %1").arg(QDir::toNativeSeparators(page)),
                             windowTitle()};
        openSaying(app.messages(), said, [&](std::function<void()> failed) {
            return team ? mail.composeMailto(mailtoLink(addresses), std::move(failed))
                        : mail.sendWithAttachment(addresses, s.EmailSubject, QString(), page, std::move(failed));
        });
    }
    // Reached only when at least one address was gathered.
    unloadSelf();
}

void EmailDialog::Command3_Click() {
    // The whole program shows the hourglass while the page opens.
    AppBusyPointer busy;
    OpenReportPage(app, app.state.LastHtmlFile, windowTitle());
}

}  // namespace kv
