#pragma once
// Open, save and folder dialogs. A cancelled dialog gives no file, and the caller does nothing.
#include <QString>
#include <QStringList>
#include <optional>

namespace kv {

// Flag bits with fixed values, so a number written as a whole (524802) keeps its meaning.
namespace FileDialogFlag {
enum : int {
    ReadOnly = 0x1,
    OverwritePrompt = 0x2,
    HideReadOnly = 0x4,
    NoChangeDir = 0x8,
    AllowMultiSelect = 0x200,
    PathMustExist = 0x800,
    FileMustExist = 0x1000,
    CreatePrompt = 0x2000,
    Explorer = 0x80000,
};
}

struct FileDialogRequest {
    QString title;
    // "Description|*.a;*.b|Description|*.c", the form every caller writes; a trailing "|" is fine.
    QString filter;
    int filterIndex = 1;  // 1-based
    QString initialDir;
    QString fileName;
    int flags = 0;       // FileDialogFlag bits
    QString defaultExt;  // appended by the save dialog when the typed name has none; empty: none
};

// Whether a file name ends in an extension: a point, not the name's first character, followed
// by letters and digits only ("notes.txt", "season.html"). "Jr. Tigers page" has none: what
// follows its point holds blanks.
bool hasExtension(const QString& fileName);

// The path with "." and the extension added when its file name has none; unchanged otherwise
// and when the extension is empty. The save dialog names its pick so.
QString withDefaultExtension(const QString& path, const QString& extension);

// The question asked before an existing file is replaced by a save.
QString replaceQuestion(const QString& path);

// A filter text as Qt name filters ("Text (*.txt)"). "*.*" becomes "*" so that files without
// a dot still show; a description without a pattern shows every file; empty entries are dropped.
QStringList toQtNameFilters(const QString& filter);

// Where a dialog asked to start in this folder opens: the folder, or its nearest parent that
// exists (a remembered folder may be gone, and a default one never made); empty when none does.
QString existingStartFolder(const QString& folder);

class FileDialogService {
public:
    virtual ~FileDialogService() = default;

    // Paths come back with "/" separators. With several files allowed, the first chosen one.
    // A save dialog gives the name as typed (a double quote is part of the name, never a list
    // of names), with the default extension added as withDefaultExtension does; with
    // OverwritePrompt it has asked about that file before replacing it.
    virtual std::optional<QString> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> pickFolder(const QString& title, const QString& startFolder) = 0;
};

}  // namespace kv
