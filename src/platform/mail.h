#pragma once
// E-mail through the desktop's mail program: a mailto link, or a new message with an attachment
// handed to the mail program's own compose window.
#include <QString>
#include <QStringList>
#include <functional>

namespace kv {

class ShellService;

class MailService {
public:
    virtual ~MailService() = default;

    // Each is a watched open (platform/opening.h): `failed` runs later, at most once, when the
    // program started reports that no mail program took the message.
    // Opens a "mailto:" link. False when it is no mailto link or nothing could be started.
    virtual bool composeMailto(const QString& mailtoUrl, std::function<void()> failed) = 0;
    // False when the attachment is missing or the mail program could not be started.
    virtual bool sendWithAttachment(const QStringList& recipients, const QString& subject, const QString& body,
                                    const QString& attachmentPath, std::function<void()> failed) = 0;
};

// The xdg-email arguments for a message. Every value is its own argument; empty subject and body
// are left out (xdg-email refuses them); a recipient that xdg-email would not take as an address
// (no "@", a leading "-", a "mailto:" of its own) goes after --to.
QStringList xdgEmailArguments(const QStringList& recipients, const QString& subject, const QString& body,
                              const QString& attachmentPath);

// The desktop implementation, starting xdg-email and opening links through the given shell.
class DesktopMailService final : public MailService {
public:
    explicit DesktopMailService(ShellService& shell) : shell_(shell) {}
    bool composeMailto(const QString& mailtoUrl, std::function<void()> failed) override;
    bool sendWithAttachment(const QStringList& recipients, const QString& subject, const QString& body,
                            const QString& attachmentPath, std::function<void()> failed) override;

private:
    ShellService& shell_;
};

}  // namespace kv
