/*
 * Hands mail to the desktop. composeMailto checks that the link is a mailto URL and opens it
 * through the shell. sendWithAttachment checks the attachment file and starts xdg-email with
 * arguments from xdgEmailArguments. Both pass failed on to the shell's watched calls, and both
 * return false without starting anything when their check fails.
 */
#include "platform/mail.h"

#include <QFileInfo>
#include <QUrl>

#include "platform/shell.h"

namespace kv {

namespace {

// A recipient counts as a plain address only with an '@' and without a leading '-' or a "mailto:"
// prefix of its own; every other recipient goes after --to.
bool plainAddress(const QString& recipient) {
    return recipient.contains(QLatin1Char('@')) && !recipient.startsWith(QLatin1Char('-')) &&
           !recipient.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

}  // namespace

QStringList xdgEmailArguments(const QStringList& recipients, const QString& subject, const QString& body,
                              const QString& attachmentPath) {
    QStringList args;
    if (!subject.isEmpty()) args << QStringLiteral("--subject") << subject;
    if (!body.isEmpty()) args << QStringLiteral("--body") << body;
    // The attachment path is made absolute, so xdg-email is never handed a relative one.
    if (!attachmentPath.isEmpty()) args << QStringLiteral("--attach") << QFileInfo(attachmentPath).absoluteFilePath();
    for (const QString& r : recipients) {
        const QString recipient = r.trimmed();
        if (recipient.isEmpty()) continue;
        if (plainAddress(recipient))
            args << recipient;
        else
            args << QStringLiteral("--to") << recipient;
    }
    return args;
}

bool DesktopMailService::composeMailto(const QString& mailtoUrl, std::function<void()> failed) {
    const QUrl url(mailtoUrl, QUrl::TolerantMode);
    // TolerantMode accepts loosely written links, and the scheme comparison ignores case, so
    // "MAILTO:" passes.
    if (!url.isValid() || url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0) return false;
    return shell_.openUrlWatched(url, std::move(failed));
}

bool DesktopMailService::sendWithAttachment(const QStringList& recipients, const QString& subject, const QString& body,
                                            const QString& attachmentPath, std::function<void()> failed) {
    // An empty attachment path is allowed and means no attachment; a given path must name an
    // existing file.
    if (!attachmentPath.isEmpty() && !QFileInfo(attachmentPath).isFile()) return false;
    return shell_.startProgramWatched(QStringLiteral("xdg-email"),
                                      xdgEmailArguments(recipients, subject, body, attachmentPath), std::move(failed));
}

}  // namespace kv
