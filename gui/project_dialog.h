#pragma once
// Edits the project data (name, pump tag, client, engineer, date, note): shows one record and reads one back.
// It checks nothing and saves nothing; the main window decides what a changed record means.
#include <QDialog>

#include <string>
#include <string_view>
#include <vector>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

namespace kavitar::core {
struct ProjectMeta;
}

// Outside the program's namespace: its class name is the translation context of its form.
class ProjectDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProjectDialog(const kavitar::core::ProjectMeta &meta, QWidget *parent = nullptr);

    // The record of the fields as they are now: texts trimmed at both ends, the date as "YYYY-MM-DD".
    kavitar::core::ProjectMeta meta() const;

private:
    struct TextField {
        std::string_view key;
        std::string kavitar::core::ProjectMeta::*member;
        QLineEdit *edit;
    };
    std::vector<TextField> edits_;
    QDateEdit *date_edit_ = nullptr;
    QPlainTextEdit *edit_note_ = nullptr;
};
