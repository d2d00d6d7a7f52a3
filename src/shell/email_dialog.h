#pragma once
#include <QList>

#include "shell/window.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace kv {

// The e-mail dialog `email2`: one check box per coach and player with an address; Compose opens
// a mailto link (EmailMode 1) or hands a message with LastHtmlFile attached to the mail program.
// It closes after Compose and when another window of the program becomes active.
class EmailDialog : public Window {
    Q_OBJECT
public:
    // Shown under the names when not one of them has an address to mail.
    static constexpr const char* kNoAddressText =
        "No one here has an e-mail address. Enter the addresses in the Team Manager.";

    explicit EmailDialog(App& app);

    void Form_Load() override;

    void c1_Click(int index);
    void Command1_Click();  // Select All
    void Command2_Click();  // Deselect all
    void cmdPrint_Click();  // Compose
    void Command3_Click();  // Preview

    // Rows built at load (coaches, then players).
    int rowCount() const { return static_cast<int>(c1.size()) - 1; }

private:
    void setAllRows(bool ticked);

    // Index 0 holds the hidden templates; rows are 1..rowCount().
    QList<QCheckBox*> c1;
    QList<QLabel*> l1;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* Command3 = nullptr;
    QLabel* lblNoAddress = nullptr;  // only when no row has an address
    bool RowsLoading = false;
};

}  // namespace kv
