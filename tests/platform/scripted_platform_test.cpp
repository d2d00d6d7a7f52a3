// The scripted platform is what every window test leans on: it must answer in order, record
// exactly what was shown, and fail the test loudly when the code shows something unexpected.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/scripted_platform.h"

namespace kv::test {
namespace {

TEST(ScriptedMessages, AnswersInOrderAndRecordsEveryBox) {
    ScriptedPlatform p;
    // Expectations are consumed in the order they are queued. Each with* call adds one thing the
    // matching box must show, and anything left unset, as on the next line, matches whatever is
    // shown.
    p.expectMessage(MsgResult::No).withText("Save changes?").withTitle("Korvane....Save Warning");
    p.expectMessage(MsgResult::OK);
    // Going through the Platform base reference exercises the same interface the windows call.
    Platform& platform = p;

    // A beep needs no expectation; it is only counted and logged.
    platform.messages().beep();
    EXPECT_EQ(
        platform.messages().message("Save changes?", "Korvane....Save Warning", MsgButtons::YesNo, MsgIcon::Question),
        MsgResult::No);
    // msgBox with text alone offers an OK button and has no title, which the second record shows.
    EXPECT_EQ(platform.messages().msgBox("Please set printer to High Resolution."), MsgResult::OK);

    ASSERT_EQ(p.shownMessages().size(), 2u);
    const ShownMessage& first = p.shownMessages()[0];
    EXPECT_EQ(first.text, "Save changes?");
    EXPECT_EQ(first.buttons, MsgButtons::YesNo);
    EXPECT_EQ(first.icon, MsgIcon::Question);
    EXPECT_EQ(first.answer, MsgResult::No);
    EXPECT_TRUE(first.expected);
    EXPECT_EQ(p.shownMessages()[1].title, "");  // no title of its own
    EXPECT_EQ(p.beeps(), 1);
    // The log keeps beeps and boxes interleaved in call order, each box by its text.
    EXPECT_EQ(p.log(),
              QStringList({"beep", "message: Save changes?", "message: Please set printer to High Resolution."}));
}

TEST(ScriptedMessages, TheOldStyleValueArrivesSplitUp) {
    ScriptedPlatform p;
    // The expectation names the parts, so the combined style value passed below must be split into
    // YesNo buttons, a Critical icon and the second button as default for the call to pass.
    p.expectMessage(MsgResult::No)
        .withButtons(MsgButtons::YesNo)
        .withIcon(MsgIcon::Critical)
        .withDefaultButton(2)
        .withTitle("Korvane Restore Utility");
    EXPECT_EQ(
        p.messages().msgBox("Are you sure you want to restore from /media", 4 + 16 + 256, "Korvane Restore Utility"),
        MsgResult::No);
}

// A question before a delete has the answer that keeps as its default, whatever the set; the
// platform records it, and a box whose Return would answer otherwise fails the expectation.
TEST(ScriptedMessages, AQuestionBeforeADeleteKeepsByDefault) {
    // defaultButton counts buttons from 1; keeps is the answer that does not delete.
    struct Case {
        MsgButtons buttons;
        int defaultButton;
        MsgResult keeps;
    };
    // In each set the keeping answer is the last button, or the only one for OK.
    const Case cases[] = {{MsgButtons::OKCancel, 2, MsgResult::Cancel},
                          {MsgButtons::YesNo, 2, MsgResult::No},
                          {MsgButtons::YesNoCancel, 3, MsgResult::Cancel},
                          {MsgButtons::OK, 1, MsgResult::OK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(c.buttons).toStdString());
        ScriptedPlatform p;
        // The scripted answer is the first button's, and the call returns it unchanged, while the
        // recorded default must still be the keeping answer: askBeforeDeleting fixes the default,
        // not the answer.
        p.expectMessage(buttonAnswer(c.buttons, 1)).withDefaultButton(c.defaultButton).withDefaultAnswer(c.keeps);
        EXPECT_EQ(p.messages().askBeforeDeleting("Delete Tigers?", "Delete Team", c.buttons, MsgIcon::Question),
                  buttonAnswer(c.buttons, 1));
        ASSERT_EQ(p.shownMessages().size(), 1u);
        EXPECT_EQ(p.shownMessages()[0].defaultAnswer, c.keeps);
    }
    ScriptedPlatform p;
    // A plain message() with OKCancel and no default-button argument defaults to OK, so an
    // expectation of a Cancel default fails with that wording.
    p.expectMessage(MsgResult::OK).withDefaultAnswer(MsgResult::Cancel);
    EXPECT_NONFATAL_FAILURE(p.messages().message("Delete Tigers?", "Delete Team", MsgButtons::OKCancel, MsgIcon::Question),
                            "answers OK by default, expected Cancel");
}

TEST(ScriptedMessages, AnUnexpectedBoxFailsWithItsTextAndIsAnsweredCancelNoOrOK) {
    struct Case {
        MsgButtons buttons;
        MsgResult answer;
    };
    // With no expectation queued, the box gets the least committing answer it offers: Cancel if
    // present, otherwise No, otherwise OK.
    const Case cases[] = {{MsgButtons::YesNo, MsgResult::No},
                          {MsgButtons::YesNoCancel, MsgResult::Cancel},
                          {MsgButtons::OKCancel, MsgResult::Cancel},
                          {MsgButtons::OK, MsgResult::OK}};
    for (const auto& c : cases) {
        ScriptedPlatform p;
        // Filled by the call inside the macro so the answer can be checked after the failure is
        // caught.
        MsgResult answer{};
        EXPECT_NONFATAL_FAILURE(answer = p.messages().message("Delete this player?", "Korvane...Delete a Player",
                                                              c.buttons, MsgIcon::Question),
                                "Unexpected message box: \"Delete this player?\"");
        EXPECT_EQ(answer, c.answer);
        ASSERT_EQ(p.shownMessages().size(), 1u);
        // The unexpected box is still recorded, marked as not expected.
        EXPECT_FALSE(p.shownMessages()[0].expected);
    }
}

TEST(ScriptedMessages, AMismatchedBoxOrAnImpossibleAnswerFails) {
    ScriptedPlatform p;
    p.expectMessage(MsgResult::OK).withText("No Data Found..");
    EXPECT_NONFATAL_FAILURE(p.messages().msgBox("Operation Failed"), "expected \"No Data Found..\"");

    // The trailing blank makes this fail: titles are compared exactly, not trimmed.
    p.expectMessage(MsgResult::OK).withTitle("Registration ");
    EXPECT_NONFATAL_FAILURE(p.messages().msgBox("No Data Found..", 32, "Registration"), "title");

    // An answer must be one of the shown buttons, and msgBox with text alone offers only OK.
    p.expectMessage(MsgResult::Yes);
    EXPECT_NONFATAL_FAILURE(p.messages().msgBox("Done."), "cannot answer Yes");
}

TEST(ScriptedMessages, AnAnswerNobodyAskedForFailsTheTest) {
    // Each platform lives in its own block so that its destructor, which reports expectations
    // still pending, runs inside the macro.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPlatform p;
            p.expectMessage(MsgResult::Yes).withText("Add another player?");
        },
        "never shown: \"Add another player?\"");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPlatform p;
            p.expectPrintDialog();
        },
        "print dialog was never shown");
}

TEST(ScriptedMessages, WhileABoxIsUpTheDialogStateSaysSo) {
    ScriptedPlatform p;
    bool seenUp = false;
    // onShow runs while the box is up, which is the only time showing() is true.
    p.expectMessage(MsgResult::OK).onShow([&] { seenUp = p.dialogs().showing(); });
    EXPECT_FALSE(p.dialogs().showing());
    p.messages().msgBox("x");
    EXPECT_TRUE(seenUp);
    EXPECT_FALSE(p.dialogs().showing());
}

TEST(ScriptedFileDialogs, AnswersInOrderAndAWrongKindFails) {
    ScriptedPlatform p;
    p.expectOpenFile(QString("/data/reports/Team.htm")).withTitle("View htm");
    // nullopt scripts a cancelled dialog.
    p.expectSaveFile(std::nullopt);  // the user cancels
    p.expectFolder(QString("/media/backup"));

    FileDialogRequest open;
    open.title = "View htm";
    open.filter = "Report Files (*.htm)|*.htm";
    open.initialDir = "/data/reports";
    EXPECT_EQ(p.fileDialogs().openFile(open), std::optional<QString>("/data/reports/Team.htm"));
    // An empty request is enough, since this expectation set no condition on it.
    EXPECT_EQ(p.fileDialogs().saveFile({}), std::nullopt);
    // pickFolder's start folder is recorded as the request's initialDir, and its kind as Folder.
    EXPECT_EQ(p.fileDialogs().pickFolder("Backup to", "/home"), std::optional<QString>("/media/backup"));

    ASSERT_EQ(p.fileDialogCalls().size(), 3u);
    EXPECT_EQ(p.fileDialogCalls()[0].request.filter, "Report Files (*.htm)|*.htm");
    EXPECT_EQ(p.fileDialogCalls()[0].request.initialDir, "/data/reports");
    EXPECT_EQ(p.fileDialogCalls()[2].kind, FileDialogKind::Folder);
    EXPECT_EQ(p.fileDialogCalls()[2].request.initialDir, "/home");

    p.expectOpenFile(QString("/x.htm"));
    std::optional<QString> answer = QString("not cancelled");
    // A save call meeting a queued open expectation fails and returns nullopt, as a cancel would.
    EXPECT_NONFATAL_FAILURE(answer = p.fileDialogs().saveFile({}), "Unexpected save dialog");
    EXPECT_EQ(answer, std::nullopt);
    // The mismatch used up the open expectation, so this open call finds nothing queued.
    EXPECT_NONFATAL_FAILURE(answer = p.fileDialogs().openFile({}), "Unexpected open dialog");
}

TEST(ScriptedPrinting, AnAcceptedDialogGivesARecordThatOutlivesTheSurface) {
    ScriptedPlatform p;
    // One accepted dialog with three copies entered, then one cancelled.
    p.expectPrintDialog().withCopies(3);
    p.expectPrintDialog().cancel();
    {
        // The surface is dropped at the end of this block, but its record stays on the platform.
        auto surface = p.printing().begin({"Contact List"});
        ASSERT_NE(surface, nullptr);
        surface->setFontSize(12);
        surface->print("Contact List for Tigers");
        surface->endDoc();
    }
    // The cancelled dialog gives no surface.
    EXPECT_EQ(p.printing().begin({"second"}), nullptr);

    // Both dialogs count, but only the accepted one leaves a printout.
    EXPECT_EQ(p.printDialogs(), 2);
    ASSERT_EQ(p.printouts().size(), 1u);
    const PrintRecord* record = p.lastPrintout();
    EXPECT_EQ(record->documentName, "Contact List");
    EXPECT_EQ(record->copiesEntered, 3);
    EXPECT_TRUE(record->ended);
    EXPECT_EQ(record->pageLines(1), QStringList({"Contact List for Tigers"}));

    std::unique_ptr<PrintSurface> none;
    // With nothing left queued the dialog is unexpected, and begin returns nullptr.
    EXPECT_NONFATAL_FAILURE(none = p.printing().begin({"third"}), "Unexpected print dialog");
    EXPECT_EQ(none, nullptr);
}

TEST(ScriptedPrinting, AScriptedPrinterFailureShowsInTheSurface) {
    ScriptedPlatform p;
    // The printer accepts one print call and fails from the second on, so only "one" is recorded
    // and endDoc reports the failure.
    p.expectPrintDialog().failingAfter(1);
    auto surface = p.printing().begin({});
    surface->print("one");
    surface->print("two");
    EXPECT_TRUE(surface->failed());
    EXPECT_FALSE(surface->endDoc());
    EXPECT_EQ(p.lastPrintout()->texts.size(), 1u);
}

TEST(ScriptedDesktop, ShellMailHelpAndClockAreRecordedNotRun) {
    ScriptedPlatform p;
    Platform& platform = p;
    // Each call succeeds by default and is only recorded; nothing is opened, started or sent.
    EXPECT_TRUE(platform.shell().openFile("/data/Tigers-Schedule.htm"));
    EXPECT_TRUE(platform.shell().openUrl(QUrl("https://example.org")));
    EXPECT_TRUE(platform.shell().startProgram("xdg-open", {"a b"}));
    EXPECT_TRUE(platform.mail().composeMailto("mailto:a@b.org", {}));
    EXPECT_TRUE(platform.mail().sendWithAttachment({"a@b.org"}, "", "", "/data/page.htm", {}));
    EXPECT_TRUE(platform.help().showHelp(410));
    // Later calls return false yet are still recorded, as the lists below show with "/x" and the
    // second mailto link.
    p.setShellResult(false);
    p.setMailResult(false);
    EXPECT_FALSE(platform.shell().openFile("/x"));
    EXPECT_FALSE(platform.mail().composeMailto("mailto:c@d.org", {}));

    EXPECT_EQ(p.openedFiles(), QStringList({"/data/Tigers-Schedule.htm", "/x"}));
    EXPECT_EQ(p.openedUrls().at(0), QUrl("https://example.org"));
    EXPECT_EQ(p.startedPrograms().at(0).arguments, QStringList({"a b"}));
    EXPECT_EQ(p.mailtoLinks(), QStringList({"mailto:a@b.org", "mailto:c@d.org"}));
    ASSERT_EQ(p.sentMails().size(), 1u);
    EXPECT_EQ(p.sentMails()[0].attachment, "/data/page.htm");
    EXPECT_EQ(p.helpContexts(), std::vector<int>({410}));

    // The clock starts at a fixed time and changes only through setNow.
    EXPECT_EQ(platform.clock().now(), QDateTime(QDate(2001, 5, 15), QTime(14, 30)));
    p.setNow(QDateTime(QDate(2015, 8, 1), QTime(9, 0)));
    EXPECT_EQ(platform.clock().now().date(), QDate(2015, 8, 1));
}

TEST(ScriptedFileOps, RemovesAndCopiesForRealUnlessAFailureIsScheduled) {
    QTemporaryDir root;
    // Creates two real files whose content is their own name.
    for (const char* name : {"a.dax", "b.dax"}) {
        QFile f(root.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    ScriptedPlatform p;
    // Remove and copy are refused only for these paths; every other call acts on the disk.
    p.failRemoveOf(root.filePath("a.dax"));
    p.failCopyTo(root.filePath("c.dax"));

    // The doubled slash still matches the scheduled a.dax.
    EXPECT_FALSE(p.files().removeFile(root.path() + "//a.dax"));  // the same file, however spelled
    EXPECT_TRUE(QFile::exists(root.filePath("a.dax")));
    EXPECT_TRUE(p.files().removeFile(root.filePath("b.dax")));
    EXPECT_FALSE(QFile::exists(root.filePath("b.dax")));
    // Refused by its destination, c.dax.
    EXPECT_FALSE(p.files().copyFile(root.filePath("a.dax"), root.filePath("c.dax")));
    EXPECT_FALSE(QFile::exists(root.filePath("c.dax")));
    EXPECT_TRUE(p.files().copyFile(root.filePath("a.dax"), root.filePath("d.dax")));
    EXPECT_TRUE(QFile::exists(root.filePath("d.dax")));
    // The refused remove and the refused copy give the two failed entries.
    EXPECT_EQ(p.log().filter("(failed)").size(), 2);
}

}  // namespace
}  // namespace kv::test
